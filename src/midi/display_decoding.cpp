#include "midi/display_decoding.h"

#include "midi/sysex.h"

#include <algorithm>

namespace xg {

namespace {

constexpr std::uint8_t kBitmapAddressHigh = 0x07;
constexpr std::uint8_t kLettersAddressHigh = 0x06;
constexpr std::size_t kHeaderLength = 7;
constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr std::uint8_t kBlank = 0x20;

bool IsDisplayByte(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x7E;
}

// F0 43 10 4C, the address high byte, 00 00, data bytes below 80, F7.
bool IsDisplayParameterChange(ByteView message, std::uint8_t addressHigh) {
    if (message.size() < kHeaderLength + 1) {
        return false;
    }
    const std::uint8_t header[kHeaderLength] = {
        kSysEx, kYamaha, kParameterChangeDevice0, kXgModel, addressHigh, 0x00, 0x00};
    if (!std::equal(std::begin(header), std::end(header), message.begin())) {
        return false;
    }
    if (message.back() != kEndOfSysEx) {
        return false;
    }
    const ByteView data = message.subspan(kHeaderLength, message.size() - kHeaderLength - 1);
    return std::all_of(data.begin(), data.end(), [](std::uint8_t byte) { return byte < 0x80; });
}

} // namespace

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
    if (message.size() != static_cast<std::size_t>(kBitmapMessageLength) ||
        !IsDisplayParameterChange(message, kBitmapAddressHigh)) {
        return std::nullopt;
    }
    PackedDots packed{};
    for (std::size_t i = 1; i <= 48; ++i) {
        packed[i] = message[kHeaderLength - 1 + i];
    }
    return UnpackDots(packed);
}

std::optional<DecodedLetters> DecodeDisplayLettersMessage(ByteView message) {
    if (message.size() > kHeaderLength + kDisplayPlaces + 1 ||
        !IsDisplayParameterChange(message, kLettersAddressHigh)) {
        return std::nullopt;
    }
    const ByteView data = message.subspan(kHeaderLength, message.size() - kHeaderLength - 1);
    const auto isLineBreak = [&data](std::size_t i) {
        return data[i] == kCarriageReturn && i + 1 < data.size() && data[i + 1] == kLineFeed;
    };

    DecodedLetters letters;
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
    for (std::size_t i = 0; i < data.size() && place < letters.cells.size(); ++i) {
        // Only the first line break counts, and only while the first line
        // has not run over into the second.
        if (isLineBreak(i) && !onSecondLine && place <= kDisplayLineLength) {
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
