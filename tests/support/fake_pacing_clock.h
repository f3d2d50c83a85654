// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/pacing_clock.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace testing {

// A clock whose time moves only when the test moves it. A wake-up falls
// due as the time passes it, and is called then, as the event loop would.
//
// Companion() (FakeCompanion()) gives another clock on the same time with a wake-up of its
// own, as two timers of one event loop: moving either moves both, and the
// wake-ups of all of them are called in the order of their times.
class FakePacingClock final : public xg::PacingClock {
    struct SharedTime;
    // First: `late` refers to it.
    std::shared_ptr<SharedTime> time_;

public:
    FakePacingClock() : time_(std::make_shared<SharedTime>()) { time_->clocks.push_back(this); }
    ~FakePacingClock() override { std::erase(time_->clocks, this); }
    FakePacingClock(const FakePacingClock&) = delete;
    FakePacingClock& operator=(const FakePacingClock&) = delete;

    // Another clock on this one's time.
    std::unique_ptr<xg::PacingClock> Companion() override { return FakeCompanion(); }
    std::unique_ptr<FakePacingClock> FakeCompanion() {
        return std::unique_ptr<FakePacingClock>(new FakePacingClock(time_));
    }

    xg::PacingTime Now() const override { return time_->now; }

    void WakeAt(xg::PacingTime at, Wake wake) override {
        at_ = at;
        wake_ = std::move(wake);
    }
    void CancelWake() override { wake_ = {}; }

    // Moves the time on to each wake-up in turn until `done` holds.
    void RunUntil(const std::function<bool()>& done) override {
        while (!done()) {
            FakePacingClock* next = time_->Earliest();
            if (!next) {
                break;
            }
            time_->now = std::max(time_->now, next->Due());
            next->Fire();
        }
    }

    // Moves the time on by `step`, calling every wake-up that falls due on
    // the way at its own time.
    void Advance(xg::PacingTime step) { AdvanceTo(time_->now + step); }
    // The same, up to the time `end`.
    void AdvanceTo(xg::PacingTime end) {
        for (FakePacingClock* next = time_->Earliest(); next && next->Due() <= end;
             next = time_->Earliest()) {
            time_->now = std::max(time_->now, next->Due());
            next->Fire();
        }
        time_->now = std::max(time_->now, end);
    }

    // How late every wake-up of this clock and its companions comes, as an
    // event loop busy elsewhere makes it.
    xg::PacingTime& late = time_->late;

    // When the wake-up asked for is due; nothing when none is.
    std::optional<xg::PacingTime> WakeTime() const {
        return wake_ ? std::optional(at_) : std::nullopt;
    }

private:
    struct SharedTime {
        xg::PacingTime now{1'000'000}; // any epoch: not 0, so nothing is special about it
        xg::PacingTime late{0};
        std::vector<FakePacingClock*> clocks;

        // The clock whose wake-up comes first (the first made, of two at
        // one time); null when none has one.
        FakePacingClock* Earliest() const {
            FakePacingClock* earliest = nullptr;
            for (FakePacingClock* clock : clocks) {
                if (clock->wake_ && (!earliest || clock->Due() < earliest->Due())) {
                    earliest = clock;
                }
            }
            return earliest;
        }
    };

    explicit FakePacingClock(std::shared_ptr<SharedTime> time) : time_(std::move(time)) {
        time_->clocks.push_back(this);
    }

    xg::PacingTime Due() const { return at_ + late; }

    void Fire() {
        const Wake wake = std::exchange(wake_, {});
        wake();
    }

    xg::PacingTime at_{0};
    Wake wake_;
};

} // namespace testing
