// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"

#include <algorithm>

namespace testing {

// What the display letters message must be, written out independently of
// the code under test: F0 43 10 4C 06 00 00, the letter bytes, 00 up to 32
// places, F7.
inline xg::Bytes LettersMessage(const xg::Bytes& letters) {
    xg::Bytes bytes(40, 0x00);
    const xg::Bytes header{0xF0, 0x43, 0x10, 0x4C, 0x06, 0x00, 0x00};
    std::copy(header.begin(), header.end(), bytes.begin());
    std::copy(letters.begin(), letters.end(), bytes.begin() + 7);
    bytes.back() = 0xF7;
    return bytes;
}

} // namespace testing
