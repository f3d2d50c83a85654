// SPDX-License-Identifier: GPL-3.0-or-later
#include "smf/tempo_map.h"

#include <algorithm>
#include <cmath>

namespace smf {

// The division is raised to at least 1 so that no step below divides by zero. changes_ starts with
// the default tempo at tick 0. A change at the same tick as the last kept one replaces it, so a
// change at tick 0 replaces the default. A change at an earlier tick is dropped.
TempoMap::TempoMap(int division, const std::vector<TempoChange>& changes)
    : division_(std::max(division, 1)) {
    changes_.reserve(changes.size() + 1);
    changes_.push_back(TempoChange{});
    for (const TempoChange& change : changes) {
        if (change.tick == changes_.back().tick) {
            changes_.back() = change;
        } else if (change.tick > changes_.back().tick) {
            changes_.push_back(change);
        }
    }
    // Each start time adds the ticks since the previous change at the previous tempo. At division
    // 480, a change at tick 960 starts at 960 × 500,000 / 480 = 1,000,000 µs. Every value is
    // capped at kLongest.
    startTimes_.reserve(changes_.size());
    double time = 0;
    for (std::size_t i = 0; i < changes_.size(); ++i) {
        if (i > 0) {
            time += static_cast<double>(changes_[i].tick - changes_[i - 1].tick) *
                    changes_[i - 1].microsecondsPerQuarter / division_;
        }
        startTimes_.push_back(std::min(time, kLongest));
    }
}

// A negative tick is taken as 0. Since the first change is at tick 0, upper_bound is never at the
// beginning, and the index one before it is valid.
double TempoMap::MicrosecondsAt(std::int64_t tick) const {
    tick = std::max<std::int64_t>(tick, 0);
    // The last change at or before the tick (the first is at tick 0).
    const auto after =
        std::upper_bound(changes_.begin(), changes_.end(), tick,
                         [](std::int64_t t, const TempoChange& change) { return t < change.tick; });
    const auto i = static_cast<std::size_t>(after - changes_.begin() - 1);
    const double time = startTimes_[i] + static_cast<double>(tick - changes_[i].tick) *
                                             changes_[i].microsecondsPerQuarter / division_;
    return std::min(time, kLongest);
}

std::chrono::milliseconds TempoMap::TimeAt(std::int64_t tick) const {
    return std::chrono::milliseconds(std::llround(MicrosecondsAt(tick) / 1000.0));
}

// startTimes_[0] is 0 and `us` is at least 0, so the index is valid; when capped start times are
// equal, the last of them is taken. A tempo of 0 is divided as 1. For example, 1,250,000 µs after
// a change at tick 960 starting at 1,000,000 µs with 500,000 µs a quarter gives 960 + 240 = 1200
// ticks.
std::int64_t TempoMap::TickAt(std::chrono::microseconds time) const {
    const double us = std::clamp(static_cast<double>(time.count()), 0.0, kLongest);
    // The last change that takes effect at or before the time.
    const auto after = std::upper_bound(startTimes_.begin(), startTimes_.end(), us);
    const auto i = static_cast<std::size_t>(after - startTimes_.begin() - 1);
    const double ticks = (us - startTimes_[i]) * division_ /
                         std::max<std::uint32_t>(changes_[i].microsecondsPerQuarter, 1);
    return changes_[i].tick + std::llround(ticks);
}

} // namespace smf
