// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/gs_display.h"

namespace display {

namespace {

// The dot display's blocks: their first column and how many they hold.
struct Block {
    int firstColumn;
    int columns;
};
constexpr std::array<Block, 4> kBlocks{{{0, 5}, {5, 5}, {10, 5}, {15, 1}}};
constexpr int kLeftColumnBit = 4;
constexpr std::uint8_t kBlank = 0x20;

bool IsDisplayByte(std::uint8_t byte) {
    return byte >= 0x20 && byte <= 0x7E;
}

} // namespace

Picture UnpackGsDots(const GsDotData& data) {
    Picture picture;
    for (std::size_t block = 0; block < kBlocks.size(); ++block) {
        for (int row = 0; row < kRows; ++row) {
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
    return static_cast<std::uint8_t>((128 - sum % 128) % 128);
}

DecodedLetters DecodeGsLetters(xg::ByteView characters) {
    QString text;
    DecodedLetters decoded;
    decoded.cells.fill(kBlank);
    std::size_t place = 0;
    for (const std::uint8_t byte : characters) {
        const bool shown = IsDisplayByte(byte);
        if (shown) {
            text += QChar(byte);
        }
        if (place < decoded.cells.size()) {
            decoded.cells[place++] = shown ? byte : kBlank;
        }
    }
    // At most 32 characters, each taking one place: the text always fits.
    decoded.letters = Letters(text);
    return decoded;
}

} // namespace display
