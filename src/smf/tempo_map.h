// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace smf {

// A tempo from a tick on: microseconds a quarter note.
struct TempoChange {
    std::int64_t tick = 0;
    std::uint32_t microsecondsPerQuarter = 500'000;

    bool operator==(const TempoChange& other) const = default;
};

// A time signature from a tick on, as the meta event gives it:
// numerator / 2^denominatorPower, MIDI clocks a metronome click, 32nd
// notes a quarter note.
struct TimeSignature {
    std::int64_t tick = 0;
    int numerator = 4;
    int denominatorPower = 2;
    int clocksPerClick = 24;
    int thirtySecondsPerQuarter = 8;

    bool operator==(const TimeSignature& other) const = default;
};

// Ticks to time and back through a song's tempo changes; 500,000
// microseconds a quarter note (120 a minute) until the first one.
class TempoMap {
public:
    // `division` ticks a quarter note (1 or more); `changes` in tick order,
    // a later one at the same tick replacing an earlier one.
    explicit TempoMap(int division = 480, const std::vector<TempoChange>& changes = {});

    // The time of a tick from the song's start, in microseconds (not
    // rounded), at most kLongest.
    double MicrosecondsAt(std::int64_t tick) const;
    // The same, to the millisecond.
    std::chrono::milliseconds TimeAt(std::int64_t tick) const;
    // The tick nearest to a time from the song's start.
    std::int64_t TickAt(std::chrono::microseconds time) const;

    int Division() const { return division_; }
    // The changes as they take effect: one a tick, in tick order.
    const std::vector<TempoChange>& Changes() const { return changes_; }

    // Times beyond about 30 years are taken as that.
    static constexpr double kLongest = 1e15;

private:
    int division_;
    std::vector<TempoChange> changes_;
    // The time at which each change takes effect, in microseconds.
    std::vector<double> startTimes_;
};

} // namespace smf
