#pragma once

#include "midi/bytes.h"

#include <cstdint>

namespace xg {

// The bytes that frame every system exclusive message.
inline constexpr std::uint8_t kSysEx = 0xF0;
inline constexpr std::uint8_t kEndOfSysEx = 0xF7;

// The three address bytes of an XG parameter.
struct XgAddress {
    std::uint8_t high;
    std::uint8_t mid;
    std::uint8_t low;
};

// F0 43 10 4C, the address, the data, F7: an XG parameter change for
// device number 0, the frame of every XG message this program sends.
Bytes XgParameterChange(XgAddress address, ByteView data);

// The length of an XG parameter change carrying `dataLength` data bytes.
constexpr std::size_t XgParameterChangeLength(std::size_t dataLength) {
    return 8 + dataLength;
}

} // namespace xg
