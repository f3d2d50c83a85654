// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/gs_display.h"

#include "midi/display_protocol.h"
#include "midi/sysex.h"

#include <algorithm>

namespace display {

namespace {

// The dot display's blocks: their first column and how many they hold.
struct Block {
    int firstColumn;
    int columns;
};
// Sixteen columns in all; the last block holds only column 15.
constexpr std::array<Block, 4> kBlocks{{{0, 5}, {5, 5}, {10, 5}, {15, 1}}};
// Column k of a block sits at bit 4 − k, so a block's five columns take bits 4 down to 0.
constexpr int kLeftColumnBit = 4;
constexpr std::uint8_t kBlank = 0x20;
constexpr std::array<std::uint8_t, 3> kGsDotAddress{0x10, 0x01, 0x00};
constexpr std::array<std::uint8_t, 3> kGsLettersAddress{0x10, 0x00, 0x00};

// F0 41 10 45 12, the address, the data, the checksum of both, F7.
xg::Bytes GsDataSet(const std::array<std::uint8_t, 3>& address, xg::ByteView data) {
    constexpr std::array<std::uint8_t, 5> kHead{xg::kSysEx, xg::kGsMaker, xg::kGsDevice,
                                                xg::kGsDisplayModel, xg::kGsDataSet};
    // Two bytes more than head, address and data: the checksum and the closing F7.
    xg::Bytes message(kHead.size() + address.size() + data.size() + 2);
    auto out = std::copy(kHead.begin(), kHead.end(), message.begin());
    // The checksum is taken over the address and data only, from here up to the byte before it.
    const auto addressStart = out;
    out = std::copy(address.begin(), address.end(), out);
    out = std::copy(data.begin(), data.end(), out);
    const std::uint8_t checksum =
        GsChecksum(xg::ByteView(&*addressStart, static_cast<std::size_t>(out - addressStart)));
    *out++ = checksum;
    *out = xg::kEndOfSysEx;
    return message;
}

bool IsDisplayByte(std::uint8_t byte) {
    // Printable ASCII, from space to tilde; anything else is not shown as a character.
    return byte >= 0x20 && byte <= 0x7E;
}

} // namespace

Picture UnpackGsDots(const GsDotData& data) {
    Picture picture;
    for (std::size_t block = 0; block < kBlocks.size(); ++block) {
        for (int row = 0; row < kRows; ++row) {
            // The bytes of one block follow each other, one for each row from the top.
            const int byte = data[block * kRows + static_cast<std::size_t>(row)];
            for (int k = 0; k < kBlocks[block].columns; ++k) {
                picture.SetDot(kBlocks[block].firstColumn + k, row,
                               ((byte >> (kLeftColumnBit - k)) & 1) != 0);
            }
        }
    }
    return picture;
}

std::uint8_t GsChecksum(xg::ByteView addressAndData) {
    unsigned sum = 0;
    for (const std::uint8_t byte : addressAndData) {
        sum += byte;
    }
    // A sum of 300 leaves 44 modulo 128, so the checksum is 84; a sum of 256 leaves 0, and the
    // outer modulo turns 128 into 00.
    return static_cast<std::uint8_t>((128 - sum % 128) % 128);
}

DecodedLetters DecodeGsLetters(xg::ByteView characters) {
    QString text;
    DecodedLetters decoded;
    // Places not reached by the characters stay empty.
    decoded.cells.fill(kBlank);
    std::size_t place = 0;
    for (const std::uint8_t byte : characters) {
        // A byte that is not shown still takes its place, as a blank, so the later characters keep
        // the places the module gives them.
        const bool shown = IsDisplayByte(byte);
        if (shown) {
            text += QChar(byte);
        }
        // Characters past the 32nd place still count toward the text but get no place.
        if (place < decoded.cells.size()) {
            decoded.cells[place++] = shown ? byte : kBlank;
        }
    }
    // At most 32 characters, each taking one place: the text always fits.
    decoded.letters = Letters(text);
    return decoded;
}

GsDotData PackGsDots(const Picture& picture) {
    GsDotData data{};
    for (std::size_t block = 0; block < kBlocks.size(); ++block) {
        for (int row = 0; row < kRows; ++row) {
            int byte = 0;
            for (int k = 0; k < kBlocks[block].columns; ++k) {
                if (picture.Dot(kBlocks[block].firstColumn + k, row)) {
                    // The exact reverse of UnpackGsDots: the same byte index and the same bit for
                    // each column.
                    byte |= 1 << (kLeftColumnBit - k);
                }
            }
            data[block * kRows + static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(byte);
        }
    }
    return data;
}

xg::Bytes GsDotMessage(const Picture& picture) {
    return GsDataSet(kGsDotAddress, PackGsDots(picture));
}

xg::Bytes GsLettersMessage(const Letters& letters) {
    xg::Bytes characters;
    for (const QChar c : letters.Text()) {
        // Letters hold display characters and line breaks only.
        characters.push_back(c == u'\n' ? kBlank : static_cast<std::uint8_t>(c.unicode()));
    }
    // A message needs at least one character, so empty letters send one space, which clears what
    // is shown.
    if (characters.empty()) {
        characters.push_back(kBlank);
    }
    return GsDataSet(kGsLettersAddress, characters);
}

} // namespace display
