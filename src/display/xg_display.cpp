// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/xg_display.h"

#include "midi/sysex.h"

#include <algorithm>

namespace display {

namespace {

// The address of the bitmap parameter change (07 00 00).
constexpr xg::XgAddress kBitmapAddress{0x07, 0x00, 0x00};
// The address of the letter parameter change (06 00 00).
constexpr xg::XgAddress kLettersAddress{0x06, 0x00, 0x00};
constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;
// A blank place, as the module shows an empty place.
constexpr std::uint8_t kBlank = 0x20;

// The bitmap's strips: their first column and how many columns they hold.
struct Strip {
    int firstColumn;
    int columns;
};
// The strips cover 7 + 7 + 2 = 16 columns. Their bytes lie strip after strip, at strip * 16 + row.
constexpr std::array<Strip, 3> kStrips{{{0, 7}, {7, 7}, {14, 2}}};
// Column firstColumn + k sits at bit 6 - k, which keeps bit 7 clear.
constexpr int kLeftColumnBit = 6;

// This is the same range as IsDisplayCharacter, tested on raw bytes.
bool IsDisplayByte(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x7E;
}

// The data of an XG parameter change to the address whose data bytes are
// all below 80; nothing for any other message.
std::optional<xg::ByteView> DisplayData(xg::ByteView message, xg::XgAddress address) {
    // Data holding any byte of 80 or more is turned down as well, not only a wrong address.
    const std::optional<xg::ByteView> data = xg::XgParameterChangeData(message, address);
    if (!data ||
        !std::all_of(data->begin(), data->end(), [](std::uint8_t byte) { return byte < 0x80; })) {
        return std::nullopt;
    }
    return data;
}

} // namespace

XgBitmapData PackXgBitmap(const Picture& picture) {
    XgBitmapData data{};
    for (std::size_t strip = 0; strip < kStrips.size(); ++strip) {
        for (int row = 0; row < kRows; ++row) {
            // Columns 0 and 2 of the first strip give bits 6 and 4, so the byte is 0x50. Column 15
            // is k = 1 of the third strip, so it gives bit 5, 0x20.
            int byte = 0;
            for (int k = 0; k < kStrips[strip].columns; ++k) {
                if (picture.Dot(kStrips[strip].firstColumn + k, row)) {
                    byte |= 1 << (kLeftColumnBit - k);
                }
            }
            // Bytes 0-15 hold the first strip's rows 0-15, bytes 16-31 the second strip and bytes
            // 32-47 the third.
            data[strip * kRows + static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(byte);
        }
    }
    return data;
}

Picture UnpackXgBitmap(const XgBitmapData& data) {
    Picture picture;
    for (std::size_t strip = 0; strip < kStrips.size(); ++strip) {
        for (int row = 0; row < kRows; ++row) {
            // This reads the same index PackXgBitmap writes. Bits beyond a strip's columns are
            // never looked at.
            const int byte = data[strip * kRows + static_cast<std::size_t>(row)];
            for (int k = 0; k < kStrips[strip].columns; ++k) {
                // Every dot is set, on or off, from the data alone.
                picture.SetDot(kStrips[strip].firstColumn + k, row,
                               ((byte >> (kLeftColumnBit - k)) & 1) != 0);
            }
        }
    }
    return picture;
}

xg::Bytes XgBitmapMessage(const Picture& picture) {
    return xg::XgParameterChange(kBitmapAddress, PackXgBitmap(picture));
}

std::optional<Picture> DecodeXgBitmapMessage(xg::ByteView message) {
    const std::optional<xg::ByteView> data = DisplayData(message, kBitmapAddress);
    // A 56-byte message holds 7 header bytes, 48 data bytes and F7, so the copy fills `packed`
    // exactly.
    if (!data || message.size() != static_cast<std::size_t>(kXgBitmapMessageLength)) {
        return std::nullopt;
    }
    XgBitmapData packed{};
    std::copy(data->begin(), data->end(), packed.begin());
    return UnpackXgBitmap(packed);
}

xg::Bytes XgLettersMessage(const Letters& letters) {
    // Places() always gives 32 bytes, ending in 00 after the text.
    return xg::XgParameterChange(kLettersAddress, letters.Places());
}

xg::Bytes XgEmptyLettersMessage() {
    // The message carries no data bytes at all.
    return xg::XgParameterChange(kLettersAddress, {});
}

std::optional<DecodedLetters> DecodeXgLettersMessage(xg::ByteView message) {
    const std::optional<xg::ByteView> found = DisplayData(message, kLettersAddress);
    // Data of more than 32 bytes is turned down; any shorter length, none included, is read.
    if (!found || found->size() > static_cast<std::size_t>(kLetterPlaces)) {
        return std::nullopt;
    }
    return DecodeXgLetters(*found);
}

DecodedLetters DecodeXgLetters(xg::ByteView data) {
    const auto isLineBreak = [&data](std::size_t i) {
        // A 0D counts as a break only when a 0A follows it. The length test comes before data[i +
        // 1] is read.
        return data[i] == kCarriageReturn && i + 1 < data.size() && data[i + 1] == kLineFeed;
    };

    QString text;
    // Reading ends at the first 00. The ++i below steps over the 0A of a break.
    for (std::size_t i = 0; i < data.size() && data[i] != 0x00; ++i) {
        if (isLineBreak(i)) {
            text += u'\n';
            ++i;
        } else if (IsDisplayByte(data[i])) {
            // Any other byte, such as a lone 0D or 0A, is dropped.
            text += QChar(data[i]);
        }
    }

    DecodedLetters decoded;
    // At most 32 data bytes, a line break two of them: the text always fits
    // (longer data is cut to its first 32 places by Letters).
    decoded.letters = Letters(text);
    // Places past the end of the data stay blank.
    decoded.cells.fill(kBlank);
    std::size_t place = 0;
    bool onSecondLine = false;
    // Unlike the text, this pass goes on past a 00 and shows it as a blank.
    for (std::size_t i = 0; i < data.size() && place < decoded.cells.size(); ++i) {
        // Only the first line break counts, and only while the first line
        // has not run over into the second.
        if (isLineBreak(i) && !onSecondLine && place <= kLineLength) {
            place = kLineLength;
            onSecondLine = true;
            ++i;
            continue;
        }
        // Bytes outside 20-7E, including 00 and any later 0D 0A, show as blanks.
        decoded.cells[place] = IsDisplayByte(data[i]) ? data[i] : kBlank;
        ++place;
    }
    return decoded;
}

bool IsXgDisplayMessage(xg::ByteView message) {
    // The bitmap reading is tried first, and the letter reading only when it fails.
    return DecodeXgBitmapMessage(message).has_value() ||
           DecodeXgLettersMessage(message).has_value();
}

} // namespace display
