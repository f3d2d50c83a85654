#pragma once

#include "midi/bytes.h"

#include <array>
#include <cstdint>

namespace xg {

class Transmitter;

// The 16 x 16 dots of the module's display, numbered 1 to 256 (0 unused):
// three vertical strips of columns 0-6, 7-13 and 14-15, each numbered row
// by row from the top and, within a row, from the strip's right column to
// its left. A dot is 1 (on) or 0 (off).
using Dots = std::array<std::int16_t, 257>;

// The 48 data bytes of the display bitmap, numbered 1 to 48 (0 unused):
// 1-16 strip 0, 17-32 strip 1, 33-48 strip 2, one byte a row.
using PackedDots = std::array<std::uint8_t, 49>;

inline constexpr int kBitmapRows = 16;
inline constexpr int kBitmapColumns = 16;
inline constexpr int kBitmapMessageLength = 56;

// The number of the dot at row and column (both from 0 at the top left).
constexpr int DotNumber(int row, int column) {
    if (column <= 6) {
        return 7 * row + 7 - column;
    }
    if (column <= 13) {
        return 112 + 7 * row + 14 - column;
    }
    return 224 + 2 * row + 16 - column;
}

// Packs the dots: in strips 0 and 1 dot k (0-6) of a row is bit k, so bit
// 6 is the strip's left column; in strip 2 the left column is bit 6, the
// right one bit 5. Bit 7 is always 0.
PackedDots PackDots(const Dots& dots);

// F0 43 10 4C 07 00 00, the 48 packed bytes, F7: the XG parameter change
// that puts a picture on the display.
Bytes BitmapPacket(const PackedDots& packed);

// Packs the dots and sends the picture; the same as SendBitmapPacket of
// the packed bytes.
void SendBitmap(Transmitter& transmitter, const Dots& dots);
// Sends the picture through the transmitter, echo included.
void SendBitmapPacket(Transmitter& transmitter, const PackedDots& packed);

} // namespace xg
