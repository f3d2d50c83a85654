// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/letters.h"
#include "display/picture.h"
#include "display/xg_display.h"
#include "midi/bytes.h"

#include <array>
#include <cstdint>

namespace display {

// The display messages of a GS module: Data Set messages (command 12) to
// model 45, address 10 01 00 for the dots and 10 00 00 for the letters.
// Like the XG ones in xg_display.h, each piece is a free function named
// after its format.
//
// The dot display: four blocks of columns 0-4, 5-9, 10-14 and 15; 16 bytes
// a block, one byte a row from the top (bytes 0-15 the first block, 16-31
// the second, 32-47 the third, 48-63 the last). Within a byte the block's
// left column is bit 4 and each column to its right one bit lower; the last
// block uses bit 4 only.
inline constexpr int kGsDotDataLength = 64;
// F0 41 dd 45 12, the address, the 64 bytes, the checksum, F7.
inline constexpr int kGsDotMessageLength = 74;
// The letters: 1 to 32 characters; the module shows 16 at a time and
// scrolls a longer text.
inline constexpr int kGsLettersMaxLength = 32;
using GsDotData = std::array<std::uint8_t, kGsDotDataLength>;

// The picture of the 64 dot bytes. Bits no column uses (bits 5-7, and
// bits 0-3 of the last block) are ignored.
Picture UnpackGsDots(const GsDotData& data);

// The checksum a Data Set message ends with: the address and data bytes
// and the checksum add up to a multiple of 128, so it is 128 less their sum
// modulo 128, and 00 (never 80) when the sum is a multiple of 128.
std::uint8_t GsChecksum(xg::ByteView addressAndData);

// The letters of a GS letter message's characters (checksum left out): the
// display characters in order, the others (controls, 00) left out of the
// letter box text and shown as empty places. The places hold the first 32
// characters from the first place on, as the module shows a text that long
// in two turns of 16.
DecodedLetters DecodeGsLetters(xg::ByteView characters);

// F0 41 10 45 12 10 01 00, the picture's 64 dot bytes, the checksum, F7: the
// picture on a GS module's dot display (device 10, as a GS module is set
// when new).
xg::Bytes GsDotMessage(const Picture& picture);
GsDotData PackGsDots(const Picture& picture);

// F0 41 10 45 12 10 00 00, the characters, the checksum, F7: the letters on a
// GS module. The module scrolls one line of up to 32 characters, where a
// line break means nothing, so each line break goes out as one space,
// which keeps the words of two lines apart and never makes the text
// longer than its places. Empty letters go out as one space, as the
// message needs at least one character: that clears the letters shown.
xg::Bytes GsLettersMessage(const Letters& letters);

} // namespace display
