#pragma once

#include "midi/bitmap_message.h"
#include "midi/bytes.h"
#include "midi/display_letters.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

namespace xg {

// The dots of packed bitmap bytes: the inverse of PackDots. Bits that
// PackDots never sets (bit 7, and bits 0-4 of the third strip) are ignored.
Dots UnpackDots(const PackedDots& packed);

// The dots of a display bitmap message: exactly 56 bytes, F0 43 10 4C 07 00
// 00, 48 data bytes each below 80, F7. Anything else is not a bitmap
// message and gives nothing.
std::optional<Dots> DecodeBitmapMessage(ByteView message);

// The 32 places of the display, two lines of 16, as the module shows them.
// Each place holds a byte 20-7E; a place the module leaves empty holds 20.
// Byte 5C is kept as it is: the module's character set shows it as a yen
// sign, and the one who draws the places has to do the same.
using DisplayCells = std::array<std::uint8_t, kDisplayPlaces>;
inline constexpr int kDisplayLineLength = 16;

// What a display letter message holds.
struct DecodedLetters {
    // The text for the letter box: the display characters up to the first
    // 00, with '\n' for each 0D 0A. Other bytes (a lone 0D or 0A, controls)
    // cannot be typed into the letter box and are left out.
    QString text;
    // The display as the module shows it: the bytes fill the places from the
    // first on; the first 0D 0A, when it comes before the first line has
    // run over, moves on to the second line and takes no place; every byte
    // outside 20-7E (00 and any later 0D 0A included) is an empty
    // place; bytes beyond the 32nd place are not shown.
    DisplayCells cells{};
};

// The letters of a display letter message: F0 43 10 4C 06 00 00, at most 32
// data bytes each below 80, F7. Anything else is not a letter message and
// gives nothing.
std::optional<DecodedLetters> DecodeDisplayLettersMessage(ByteView message);

} // namespace xg
