// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/animation.h"
#include "display/letters.h"
#include "display/picture.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

namespace testing {

// Picture n has the dot of column n in the top row on, and no other, so a
// picture read back tells which frame it came from.
inline display::Picture PictureNumber(int n) {
    display::Picture picture;
    picture.SetDot(n, 0, true);
    return picture;
}

// A frame of picture `picture` lasting `ms`, with letters or none.
inline display::Frame F(int picture, int ms, std::optional<QString> letters = std::nullopt) {
    display::Frame frame;
    frame.picture = PictureNumber(picture);
    frame.duration = std::chrono::milliseconds(ms);
    if (letters) {
        frame.letters = display::Letters(*letters);
    }
    return frame;
}

// The frames as "3/500/HI" (picture 3, the top row's rightmost dot that is
// on, -1 for none; 500 ms; letters HI) or "3/500" without letters, apart
// by spaces.
inline QString Written(const display::Animation& animation) {
    QStringList items;
    for (const display::Frame& frame : animation.frames) {
        int picture = -1;
        for (int column = 0; column < display::kColumns; ++column) {
            if (frame.picture.Dot(column, 0)) {
                picture = column;
            }
        }
        QString item = QStringLiteral("%1/%2").arg(picture).arg(frame.duration.count());
        if (frame.letters) {
            item += u'/' + frame.letters->Text();
        }
        items << item;
    }
    return items.join(u' ');
}

} // namespace testing
