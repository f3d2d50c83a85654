// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/animation.h"
#include "display/letters.h"
#include "display/picture.h"

#include <QString>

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

} // namespace testing
