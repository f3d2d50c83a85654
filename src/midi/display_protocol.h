// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"

#include <cstddef>
#include <cstdint>

// The system exclusive messages this program knows by their bytes: the
// maker and model numbers, the resets, and the display messages of both
// formats, told apart in one place. Pacing (which waits after resets and
// lets a live display message replace a waiting one), the song reader, the
// preview and the player all ask here.
namespace xg {

// The maker numbers.
inline constexpr std::uint8_t kXgMaker = 0x43;
inline constexpr std::uint8_t kGsMaker = 0x41;
// XG: the device byte of a parameter change is 1n (n the device number,
// 0-15), the model number 4C.
inline constexpr std::uint8_t kXgParameterChange = 0x10;
inline constexpr std::uint8_t kXgModel = 0x4C;
// GS: the model numbers of the sound module (its reset) and of its display,
// and the command that sets data.
inline constexpr std::uint8_t kGsModel = 0x42;
inline constexpr std::uint8_t kGsDisplayModel = 0x45;
inline constexpr std::uint8_t kGsDataSet = 0x12;
// The device number GS messages of this program go to.
inline constexpr std::uint8_t kGsDevice = 0x10;

// The display messages, by what they carry.
enum class DisplayKind {
    None,
    XgBitmap,  // F0 43 1n 4C 07 00 00, 48 bytes, F7
    XgLetters, // F0 43 1n 4C 06 00 00, 0-32 bytes, F7
    GsDots,    // F0 41 dd 45 12 10 01 00, 64 bytes, checksum, F7
    GsLetters, // F0 41 dd 45 12 10 00 00, 1-32 bytes, checksum, F7
};

// The data lengths of the display messages.
inline constexpr std::size_t kXgBitmapBytes = 48;
inline constexpr std::size_t kXgLettersMostBytes = 32;
inline constexpr std::size_t kGsDotBytes = 64;
inline constexpr std::size_t kGsLettersMostBytes = 32;
// The length of a display message's head, before its data: 7 for XG, 8
// for GS (whose address, 10 0x 00, from byte 5 on, the checksum covers).
inline constexpr std::size_t kXgDisplayHeadLength = 7;
inline constexpr std::size_t kGsDisplayHeadLength = 8;
inline constexpr std::size_t kGsAddressStart = 5;

constexpr bool IsGsDisplay(DisplayKind kind) {
    return kind == DisplayKind::GsDots || kind == DisplayKind::GsLetters;
}
constexpr std::size_t DisplayHeadLength(DisplayKind kind) {
    return IsGsDisplay(kind) ? kGsDisplayHeadLength : kXgDisplayHeadLength;
}

// The kind of display message `message` starts as, by its head alone (any
// device number): what follows the head is not looked at.
DisplayKind DisplayHead(ByteView message);

// Whether a kind's message may carry `length` bytes between its head and
// its F7 (for GS the checksum among them).
bool DisplayLengthFits(DisplayKind kind, std::size_t length);

// The kind of display message `message` is, with its head, F0 ... F7 and a
// length its kind may have; None for any other message (what its data
// holds is not checked: display::ReadDisplayMessage reads that).
DisplayKind ClassifyDisplay(ByteView message);

// XG System On (F0 43 1n 4C 00 00 7E 00 F7), GM System On (F0 7E dd 09 01
// F7) or GS Reset (F0 41 dd 42 12 40 00 7F 00 41 F7), for any device
// number.
bool IsReset(ByteView message);

// A GS Data Set: F0 41, any device and model, command 12, ... F7.
bool IsGsDataSet(ByteView message);

} // namespace xg
