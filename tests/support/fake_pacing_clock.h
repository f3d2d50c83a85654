// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/pacing_clock.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace testing {

// A clock whose time moves only when the test moves it. A wake-up falls
// due as the time passes it, and is called then, as the event loop would.
class FakePacingClock final : public xg::PacingClock {
public:
    xg::PacingTime Now() const override { return now_; }

    void WakeAt(xg::PacingTime at, Wake wake) override {
        at_ = at;
        wake_ = std::move(wake);
    }
    void CancelWake() override { wake_ = {}; }

    // Moves the time on to each wake-up in turn until `done` holds.
    void RunUntil(const std::function<bool()>& done) override {
        while (!done() && wake_) {
            now_ = std::max(now_, at_ + late);
            Fire();
        }
    }

    // Moves the time on by `step`, calling every wake-up that falls due on
    // the way at its own time.
    void Advance(xg::PacingTime step) {
        const xg::PacingTime end = now_ + step;
        while (wake_ && at_ + late <= end) {
            now_ = std::max(now_, at_ + late);
            Fire();
        }
        now_ = end;
    }

    // How late every wake-up comes, as an event loop busy elsewhere makes it.
    xg::PacingTime late{0};

    // When the wake-up asked for is due; nothing when none is.
    std::optional<xg::PacingTime> WakeTime() const {
        return wake_ ? std::optional(at_) : std::nullopt;
    }

private:
    void Fire() {
        const Wake wake = std::exchange(wake_, {});
        wake();
    }

    xg::PacingTime now_{1'000'000}; // any epoch: not 0, so nothing is special about it
    xg::PacingTime at_{0};
    Wake wake_;
};

} // namespace testing
