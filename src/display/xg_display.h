// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/letters.h"
#include "display/picture.h"
#include "midi/bytes.h"

#include <array>
#include <cstdint>
#include <optional>

namespace display {

// The display messages of an XG module: each format's encoders and decoders
// are free functions named after it, so that another format sits beside
// these in a file of its own.
//
// The bitmap: three strips of columns 0-6, 7-13 and 14-15, 16 bytes a strip,
// one byte a row from the top. Within a byte the strip's left column is
// bit 6 and each column to its right one bit lower (the last strip uses
// bits 6 and 5); bit 7 is always 0.
inline constexpr int kXgBitmapDataLength = 48;
inline constexpr int kXgBitmapMessageLength = 56;
using XgBitmapData = std::array<std::uint8_t, kXgBitmapDataLength>;

XgBitmapData PackXgBitmap(const Picture& picture);
// The inverse of PackXgBitmap. Bits it never sets (bit 7, and bits 0-4 of
// the third strip) are ignored.
Picture UnpackXgBitmap(const XgBitmapData& data);

// F0 43 10 4C 07 00 00, the 48 packed bytes, F7: the XG parameter change
// that puts a picture on the display.
xg::Bytes XgBitmapMessage(const Picture& picture);

// The picture of a bitmap message: exactly 56 bytes, F0 43 10 4C 07 00 00,
// 48 data bytes each below 80, F7. Anything else is not a bitmap message
// and gives nothing.
std::optional<Picture> DecodeXgBitmapMessage(xg::ByteView message);

// F0 43 10 4C 06 00 00, the 32 places (Letters::Places), F7: the XG
// display letter message.
xg::Bytes XgLettersMessage(const Letters& letters);
// F0 43 10 4C 06 00 00 F7: the letter message with no letters.
xg::Bytes XgEmptyLettersMessage();

// What a display letter message holds.
struct DecodedLetters {
    // The letters for the letter box: the display characters up to the
    // first 00, with '\n' for each 0D 0A. Other bytes (a lone 0D or 0A,
    // controls) cannot be typed and are left out.
    Letters letters;
    // The display as the module shows it: the bytes fill the places from
    // the first on; the first 0D 0A, when it comes before the first line
    // has run over, moves on to the second line and takes no place; every
    // byte outside 20-7E (00 and any later 0D 0A included) is an empty
    // place, 20; bytes beyond the 32nd place are not shown. Byte 5C is kept
    // as it is: the module's character set shows it as a yen sign, and the
    // one who draws the places has to do the same.
    Cells cells{};
};

// The letters of a display letter message: F0 43 10 4C 06 00 00, at most 32
// data bytes each below 80, F7. Anything else is not a letter message and
// gives nothing.
std::optional<DecodedLetters> DecodeXgLettersMessage(xg::ByteView message);
// The letters of a letter message's data bytes (at most 32), read as
// DecodeXgLettersMessage reads them.
DecodedLetters DecodeXgLetters(xg::ByteView data);

// Whether the message is an XG bitmap or letter message.
bool IsXgDisplayMessage(xg::ByteView message);

} // namespace display
