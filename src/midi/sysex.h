// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"

#include <cstdint>
#include <optional>

namespace xg {

// The bytes that frame every system exclusive message.
inline constexpr std::uint8_t kSysEx = 0xF0;
inline constexpr std::uint8_t kEndOfSysEx = 0xF7;
// The device number of a universal system exclusive message meant for every
// device.
inline constexpr std::uint8_t kAllDevices = 0x7F;

// The three address bytes of an XG parameter.
struct XgAddress {
    std::uint8_t high;
    std::uint8_t mid;
    std::uint8_t low;
};

// F0 43 10 4C, the address, the data, F7: an XG parameter change for
// device number 0, the frame of every XG message this program sends.
Bytes XgParameterChange(XgAddress address, ByteView data);

// The data bytes of `message` when it is an XG parameter change for device
// number 0 to `address` (the frame XgParameterChange() builds); nothing
// otherwise. The data may hold any byte but F7.
std::optional<ByteView> XgParameterChangeData(ByteView message, XgAddress address);

// The length of an XG parameter change carrying `dataLength` data bytes.
constexpr std::size_t XgParameterChangeLength(std::size_t dataLength) {
    return 8 + dataLength;
}

} // namespace xg
