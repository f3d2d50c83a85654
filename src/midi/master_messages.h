// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"

#include <QString>

#include <cstdint>

namespace xg {

// Master volume and master tuning: the two messages and the texts that show
// the tuning. Both bars read upside down: position 0 is at the top and stands
// for the largest value.

// The bars' lowest positions (at the bottom), and where the tuning bar
// starts: no detune.
inline constexpr int kVolumeBarMaximum = 127;
inline constexpr int kTuneBarMaximum = 2047;
inline constexpr int kTuneBarStart = 1024;

// The volume at a position of the volume bar (0 to 127): 127 - position.
int VolumeFromPosition(int position);

// F0 7F 7F 04 01 11 vv F7: universal real-time master volume, vv being the
// volume at the bar position (0 to 127). The low seven bits always go out
// as 11.
Bytes MasterVolume(int position);

// The master tune value at a position of the tuning bar (0 to 2047):
// 2048 - position, so 1 to 2048, 1024 meaning no detune.
std::int16_t TuneWordFromPosition(int position);

// F0 43 10 4C 00 00 00 00 n n n F7: XG master tune, the tune value (1 to
// 2048) split into its three low nibbles, most significant first.
Bytes MasterTune(std::int16_t tuneWord);

// The whole steps of the hertz display at a position of the tuning bar:
// 102.5 - position / 10, rounded to the nearest whole number, an exact half
// to the even one (-102 to 102).
int TuningSteps(int position);

// The tuning in cents: tuneWord / 10 - 102.4, always signed, at least three
// integer digits and one decimal ("+000.0", "-000.1", "+102.4").
QString CentsText(std::int16_t tuneWord);

// The tuning in hertz: 440 x 1.000564244^steps, at least one integer digit
// and three decimals ("440.000", "466.059").
QString HertzText(int steps);

} // namespace xg
