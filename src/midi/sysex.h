#pragma once

#include <cstdint>

namespace xg {

// The bytes that frame the system exclusive messages this program sends.
inline constexpr std::uint8_t kSysEx = 0xF0;
inline constexpr std::uint8_t kEndOfSysEx = 0xF7;

// An XG parameter change: F0 43 10 4C, then the three address bytes.
inline constexpr std::uint8_t kYamaha = 0x43;
inline constexpr std::uint8_t kParameterChangeDevice0 = 0x10;
inline constexpr std::uint8_t kXgModel = 0x4C;

} // namespace xg
