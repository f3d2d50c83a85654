/*
 * Reads XG parameter changes back into what the display shows. A bitmap message becomes the 256
 * dots, and a letters message becomes text plus a row of fixed cells. Both pass through
 * DisplayData, which accepts only a parameter change to the given address whose data bytes are all
 * below 80. UnpackDots undoes PackDots bit for bit.
 */
#include "midi/display_decoding.h"

#include "midi/sysex.h"

#include <algorithm>

namespace xg {

namespace {

constexpr XgAddress kBitmapAddress{0x07, 0x00, 0x00};
constexpr XgAddress kLettersAddress{0x06, 0x00, 0x00};
constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kBlank = 0x20;

// Printable ASCII from blank to tilde; other bytes are dropped from the text and become blanks in
// the cells.
bool IsDisplayByte(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x7E;
}

// The data of an XG parameter change to the address whose data bytes are
// all below 80; nothing for any other message.
std::optional<ByteView> DisplayData(ByteView message, XgAddress address) {
    const std::optional<ByteView> data = XgParameterChangeData(message, address);
    if (!data ||
        !std::all_of(data->begin(), data->end(), [](std::uint8_t byte) { return byte < 0x80; })) {
        return std::nullopt;
    }
    return data;
}

} // namespace

// In strip 2 only bits 5 and 6 of each byte count; bit 7 and any other bits are ignored.
Dots UnpackDots(const PackedDots& packed) {
    Dots dots{};
    for (int strip = 0; strip < 2; ++strip) {
        for (int row = 0; row < kBitmapRows; ++row) {
            const int byte = packed[static_cast<std::size_t>(16 * strip + row + 1)];
            for (int k = 0; k < 7; ++k) {
                dots[static_cast<std::size_t>(112 * strip + 7 * row + 1 + k)] =
                    static_cast<std::int16_t>((byte >> k) & 1);
            }
        }
    }
    for (int row = 0; row < kBitmapRows; ++row) {
        const int byte = packed[static_cast<std::size_t>(33 + row)];
        dots[static_cast<std::size_t>(225 + 2 * row)] = static_cast<std::int16_t>((byte >> 5) & 1);
        dots[static_cast<std::size_t>(226 + 2 * row)] = static_cast<std::int16_t>((byte >> 6) & 1);
    }
    return dots;
}

std::optional<Dots> DecodeBitmapMessage(ByteView message) {
    const std::optional<ByteView> data = DisplayData(message, kBitmapAddress);
    // Exactly 56 bytes: the 7-byte header, 48 data bytes and F7. The copy below then fills bytes 1
    // to 48 exactly.
    if (!data || message.size() != static_cast<std::size_t>(kBitmapMessageLength)) {
        return std::nullopt;
    }
    PackedDots packed{};
    std::copy(data->begin(), data->end(), packed.begin() + 1);
    return UnpackDots(packed);
}

std::optional<DecodedLetters> DecodeDisplayLettersMessage(ByteView message) {
    const std::optional<ByteView> found = DisplayData(message, kLettersAddress);
    // More data bytes than the display has places refuses the whole message.
    if (!found || found->size() > static_cast<std::size_t>(kDisplayPlaces)) {
        return std::nullopt;
    }
    const ByteView data = *found;
    const auto isLineBreak = [&data](std::size_t i) {
        return data[i] == kCarriageReturn && i + 1 < data.size() && data[i + 1] == kLineFeed;
    };

    DecodedLetters letters;
    // The text ends at the first 00 byte. Only CR followed by LF becomes a line break; a lone CR
    // is dropped.
    for (std::size_t i = 0; i < data.size() && data[i] != 0x00; ++i) {
        if (isLineBreak(i)) {
            letters.text += u'\n';
            ++i;
        } else if (IsDisplayByte(data[i])) {
            letters.text += QChar(data[i]);
        }
    }

    letters.cells.fill(kBlank);
    std::size_t place = 0;
    bool onSecondLine = false;
    // Unlike the text, the cells do not stop at 00: such bytes fill places with blanks until the
    // data or the cells run out.
    for (std::size_t i = 0; i < data.size() && place < letters.cells.size(); ++i) {
        // Only the first line break counts, and only while the first line
        // has not run over into the second.
        if (isLineBreak(i) && !onSecondLine && place <= kDisplayLineLength) {
            // The second line always starts at kDisplayLineLength; places skipped before it keep
            // the blank they were filled with.
            place = kDisplayLineLength;
            onSecondLine = true;
            ++i;
            continue;
        }
        letters.cells[place] = IsDisplayByte(data[i]) ? data[i] : kBlank;
        ++place;
    }
    return letters;
}

} // namespace xg
