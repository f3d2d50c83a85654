/*
 * Turns the display's 256 dots into 48 seven-bit bytes and sends them as one XG parameter change.
 * PackDots fills bytes 1-32 from strips 0 and 1, one byte a row, and bytes 33-48 from strip 2.
 * BitmapPacket wraps them in the message, and both send functions build a fresh packet for each
 * send.
 */
#include "midi/bitmap_message.h"

#include "midi/sysex.h"
#include "midi/transmitter.h"

namespace xg {

PackedDots PackDots(const Dots& dots) {
    PackedDots packed{};
    for (int strip = 0; strip < 2; ++strip) {
        for (int row = 0; row < kBitmapRows; ++row) {
            int sum = 0;
            for (int k = 0; k < 7; ++k) {
                // Dot 112·strip + 7·row + 1 + k becomes bit k: strip 1, row 2, k 3 reads dot 130
                // into byte 19.
                sum += dots[static_cast<std::size_t>(112 * strip + 7 * row + 1 + k)] << k;
            }
            packed[static_cast<std::size_t>(16 * strip + row + 1)] = static_cast<std::uint8_t>(sum);
        }
    }
    for (int row = 0; row < kBitmapRows; ++row) {
        // Row 0 puts dot 225 (column 15) in bit 5 and dot 226 (column 14) in bit 6 of byte 33.
        const int sum = (dots[static_cast<std::size_t>(225 + 2 * row)] << 5) +
                        (dots[static_cast<std::size_t>(226 + 2 * row)] << 6);
        packed[static_cast<std::size_t>(33 + row)] = static_cast<std::uint8_t>(sum);
    }
    return packed;
}

// subspan(1) skips the unused byte 0, so exactly 48 data bytes go out.
Bytes BitmapPacket(const PackedDots& packed) {
    // Address 07 00 00: the display bitmap.
    return XgParameterChange({0x07, 0x00, 0x00}, ByteView(packed).subspan(1));
}

void SendBitmap(Transmitter& transmitter, const Dots& dots) {
    SendBitmapPacket(transmitter, PackDots(dots));
}

void SendBitmapPacket(Transmitter& transmitter, const PackedDots& packed) {
    // Each send builds its own packet; one still on its way is never touched.
    const Bytes packet = BitmapPacket(packed);
    transmitter.SendBytes(packet);
}

} // namespace xg
