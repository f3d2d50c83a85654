// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace ui {

// Pixels between a window and the one it is put beside.
inline constexpr int kWindowGap = 8;

// Where a window of `size` goes beside `owner` (its frame, in the screen's
// coordinates) within `room` (the screen's room for windows), and how large
// it is there. The sides are tried in turn: to the right of the owner with
// the tops level, below it with the left edges level, to its left, above
// it, each pulled back into the room where it would stick out.
//
// The first side where the whole window covers neither the owner nor any
// of `taken` (windows already beside it) wins. Failing that, the window is
// made smaller, down to `minimum`, to fit the room beside the owner: of
// the sides where it then covers nothing, the one where it keeps the most
// of its area. Failing that, it keeps its size on the side where the least
// of it lies past the room's edge (at most half), moved only along the
// owner's edge and its top edge in the room, whatever of `taken` it covers. Failing that
// too, it keeps its size where it covers the least (the first such side).
QRect PlaceBeside(QRect owner, QSize size, QSize minimum, QRect room,
                  const QList<QRect>& taken = {});

// Whether a window of `size` whose corner is at `place` can be taken by its
// top edge on one of the screens whose room for windows is `rooms`: at
// least kGripWidth x kGripHeight of its top kGripHeight rows show there.
inline constexpr int kGripWidth = 48;
inline constexpr int kGripHeight = 16;
bool ReachableOnScreens(QPoint place, QSize size, const QList<QRect>& rooms);

} // namespace ui
