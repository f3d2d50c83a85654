// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/window_place.h"

#include <algorithm>
#include <array>
#include <limits>

namespace ui {

namespace {

// The rectangle moved as little as it takes to lie within `room`; one larger
// than the room keeps its top left corner in it.
QRect PulledInto(QRect rect, QRect room) {
    rect.moveLeft(std::max(room.left(), std::min(rect.left(), room.right() - rect.width() + 1)));
    rect.moveTop(std::max(room.top(), std::min(rect.top(), room.bottom() - rect.height() + 1)));
    return rect;
}

qint64 Area(QRect rect) {
    return rect.isEmpty() ? 0 : qint64{rect.width()} * rect.height();
}

qint64 Covered(QRect place, QRect owner, const QList<QRect>& taken) {
    qint64 covered = Area(place.intersected(owner));
    for (const QRect& other : taken) {
        covered += Area(place.intersected(other));
    }
    return covered;
}

enum class Side { Right, Below, Left, Above };
constexpr std::array<Side, 4> kSides{Side::Right, Side::Below, Side::Left, Side::Above};

// The window of `size` on the side, before it is pulled into the room.
QRect OnSide(Side side, QRect owner, QSize size) {
    switch (side) {
    case Side::Right:
        return {QPoint(owner.right() + 1 + kWindowGap, owner.top()), size};
    case Side::Below:
        return {QPoint(owner.left(), owner.bottom() + 1 + kWindowGap), size};
    case Side::Left:
        return {QPoint(owner.left() - kWindowGap - size.width(), owner.top()), size};
    case Side::Above:
        return {QPoint(owner.left(), owner.top() - kWindowGap - size.height()), size};
    }
    return {};
}

// The room on the side of the owner, the gap left out.
QRect RoomOnSide(Side side, QRect owner, QRect room) {
    QRect part = room;
    switch (side) {
    case Side::Right:
        part.setLeft(owner.right() + 1 + kWindowGap);
        break;
    case Side::Below:
        part.setTop(owner.bottom() + 1 + kWindowGap);
        break;
    case Side::Left:
        part.setRight(owner.left() - 1 - kWindowGap);
        break;
    case Side::Above:
        part.setBottom(owner.top() - 1 - kWindowGap);
        break;
    }
    return part;
}

} // namespace

QRect PlaceBeside(QRect owner, QSize size, QSize minimum, QRect room, const QList<QRect>& taken) {
    for (const Side side : kSides) {
        const QRect place = PulledInto(OnSide(side, owner, size), room);
        if (Covered(place, owner, taken) == 0) {
            return place;
        }
    }
    QRect best;
    for (const Side side : kSides) {
        const QRect part = RoomOnSide(side, owner, room);
        const QSize smaller = size.boundedTo(part.size());
        if (smaller.width() < minimum.width() || smaller.height() < minimum.height()) {
            continue;
        }
        const QRect place = PulledInto(OnSide(side, owner, smaller), part);
        if (Covered(place, owner, taken) == 0 && Area(place) > Area(best)) {
            best = place;
        }
    }
    if (!best.isEmpty()) {
        return best;
    }
    // Whole again, on a side without moving towards the owner: over the
    // other windows beside it if need be, and as little past the room's
    // edge as can be (at most half of it), its top edge in the room.
    qint64 leastOutside = std::numeric_limits<qint64>::max();
    for (const Side side : kSides) {
        QRect place = OnSide(side, owner, size);
        const QRect pulled = PulledInto(place, room);
        if (side == Side::Right || side == Side::Left) {
            place.moveTop(pulled.top());
        } else {
            place.moveLeft(pulled.left());
        }
        const qint64 outside = Area(place) - Area(place.intersected(room));
        if (place.top() >= room.top() && place.top() + kGripHeight <= room.bottom() + 1 &&
            2 * outside <= Area(place) && Covered(place, owner, {}) == 0 &&
            outside < leastOutside) {
            leastOutside = outside;
            best = place;
        }
    }
    if (!best.isEmpty()) {
        return best;
    }
    qint64 leastCovered = std::numeric_limits<qint64>::max();
    for (const Side side : kSides) {
        const QRect place = PulledInto(OnSide(side, owner, size), room);
        if (const qint64 covered = Covered(place, owner, taken); covered < leastCovered) {
            leastCovered = covered;
            best = place;
        }
    }
    return best;
}

bool ReachableOnScreens(QPoint place, QSize size, const QList<QRect>& rooms) {
    const QRect top(place, QSize(size.width(), kGripHeight));
    return std::any_of(rooms.begin(), rooms.end(), [&top](QRect room) {
        const QRect shown = top.intersected(room);
        return shown.width() >= kGripWidth && shown.height() >= kGripHeight;
    });
}

} // namespace ui
