#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace xg {

// One MIDI message as it goes out: any bytes, sent whole and in order.
using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// The output device number: -1 is the MIDI Mapper, 0 and up the numbered
// output devices of the MIDI system.
using DeviceNumber = std::int16_t;
inline constexpr DeviceNumber kMidiMapper = -1;

} // namespace xg
