// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"

#include <cstdint>

namespace xg {

// System real-time bytes that drive a sequencer listening to the output.
inline constexpr std::uint8_t kStart = 0xFA;
inline constexpr std::uint8_t kContinue = 0xFB;
inline constexpr std::uint8_t kStop = 0xFC;

// Back to the start of the song: while playing, stop and start again from
// the top (FC FA); while stopped, go to the top and stay stopped (FA FC).
Bytes ToStartOfSong(bool playing);
Bytes StopSong();
Bytes PlaySong();

} // namespace xg
