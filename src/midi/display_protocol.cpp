// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/display_protocol.h"

#include "midi/sysex.h"

#include <algorithm>
#include <array>

namespace xg {

namespace {

// Only the first and last bytes are checked; what lies between is left to the callers.
bool Framed(ByteView message) {
    return message.size() >= 2 && message.front() == kSysEx && message.back() == kEndOfSysEx;
}

// Both are negative, so they can never equal a real byte in the int tables.
constexpr int kXgDevice = -1;  // 10-1F: XG device numbers 0-15
constexpr int kAnyDevice = -2; // 00-7F

bool ByteMatches(int want, std::uint8_t got) {
    switch (want) {
    case kXgDevice:
        // Any byte 10-1F matches: 13 (device 3) does, 20 does not.
        return (got & 0xF0) == kXgParameterChange;
    case kAnyDevice:
        return got < 0x80;
    default:
        return got == want;
    }
}

// Whether `message` starts with `head`, where kXgDevice and kAnyDevice
// stand for a device number byte.
template <std::size_t N> bool StartsWith(ByteView message, const std::array<int, N>& head) {
    return message.size() >= N &&
           std::equal(head.begin(), head.end(), message.begin(), ByteMatches);
}

// The heads of the display messages, the one table of them.
struct DisplayHeadRow {
    DisplayKind kind;
    // DisplayHeadLength(kind) bytes; kXgDevice and kAnyDevice stand for a
    // device number byte.
    std::array<int, kGsDisplayHeadLength> head;
};

// The XG rows give seven bytes, so their eighth entry is 0; it is never compared, because only
// DisplayHeadLength(kind) bytes are matched.
constexpr std::array<DisplayHeadRow, 4> kDisplayHeads{{
    {DisplayKind::XgBitmap, {kSysEx, kXgMaker, kXgDevice, kXgModel, 0x07, 0x00, 0x00}},
    {DisplayKind::XgLetters, {kSysEx, kXgMaker, kXgDevice, kXgModel, 0x06, 0x00, 0x00}},
    {DisplayKind::GsDots,
     {kSysEx, kGsMaker, kAnyDevice, kGsDisplayModel, kGsDataSet, 0x10, 0x01, 0x00}},
    {DisplayKind::GsLetters,
     {kSysEx, kGsMaker, kAnyDevice, kGsDisplayModel, kGsDataSet, 0x10, 0x00, 0x00}},
}};

} // namespace

DisplayKind DisplayHead(ByteView message) {
    for (const DisplayHeadRow& row : kDisplayHeads) {
        const auto length = static_cast<std::ptrdiff_t>(DisplayHeadLength(row.kind));
        if (message.size() >= DisplayHeadLength(row.kind) &&
            std::equal(row.head.begin(), row.head.begin() + length, message.begin(), ByteMatches)) {
            return row.kind;
        }
    }
    return DisplayKind::None;
}

bool DisplayLengthFits(DisplayKind kind, std::size_t length) {
    switch (kind) {
    case DisplayKind::None:
        return false;
    case DisplayKind::XgBitmap:
        return length == kXgBitmapBytes;
    case DisplayKind::XgLetters:
        return length <= kXgLettersMostBytes;
    case DisplayKind::GsDots:
        // The GS data is followed by its checksum. Dots need 64 + 1 = 65 bytes, and letters need 1
        // to 32 bytes plus the checksum, which gives 2 to 33.
        return length == kGsDotBytes + 1;
    case DisplayKind::GsLetters:
        return length >= 2 && length <= kGsLettersMostBytes + 1;
    }
    return false;
}

DisplayKind ClassifyDisplay(ByteView message) {
    if (!Framed(message)) {
        return DisplayKind::None;
    }
    const DisplayKind kind = DisplayHead(message);
    // The size check keeps the unsigned subtraction from wrapping. For a 56-byte XG bitmap
    // message, 56 - 7 - 1 = 48 passes.
    if (kind == DisplayKind::None || message.size() < DisplayHeadLength(kind) + 1 ||
        !DisplayLengthFits(kind, message.size() - DisplayHeadLength(kind) - 1)) {
        return DisplayKind::None;
    }
    return kind;
}

bool IsReset(ByteView message) {
    if (!Framed(message)) {
        return false;
    }
    // Each reset is matched at its exact length, so a reset with extra bytes before F7 is not
    // taken as a reset.
    const std::array<int, 9> xgOn{kSysEx, kXgMaker, kXgDevice, kXgModel,   0x00,
                                  0x00,   0x7E,     0x00,      kEndOfSysEx};
    const std::array<int, 6> gmOn{kSysEx, 0x7E, kAnyDevice, 0x09, 0x01, kEndOfSysEx};
    const std::array<int, 11> gsReset{kSysEx, kGsMaker, kAnyDevice, kGsModel, kGsDataSet, 0x40,
                                      0x00,   0x7F,     0x00,       0x41,     kEndOfSysEx};
    return (message.size() == xgOn.size() && StartsWith(message, xgOn)) ||
           (message.size() == gmOn.size() && StartsWith(message, gmOn)) ||
           (message.size() == gsReset.size() && StartsWith(message, gsReset));
}

// Only the maker and the command byte are checked, so a Data Set to any model or device counts.
bool IsGsDataSet(ByteView message) {
    return Framed(message) && message.size() >= 6 && message[1] == kGsMaker &&
           message[4] == kGsDataSet;
}

} // namespace xg
