// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/pacing.h"

#include <functional>
#include <memory>

class QTimer;

namespace xg {

// The time and the wake-up that the transmitter paces its messages by. The
// program uses SteadyPacingClock; a test gives one whose time it moves on
// itself.
class PacingClock {
public:
    using Wake = std::function<void()>;

    virtual ~PacingClock() = default;

    // The time now, from an epoch of the clock's own.
    virtual PacingTime Now() const = 0;
    // Calls `wake` once, from the event loop, at `at` or as soon after as it
    // can; replaces a wake-up asked for before and not yet called.
    virtual void WakeAt(PacingTime at, Wake wake) = 0;
    // Forgets the wake-up asked for, if any.
    virtual void CancelWake() = 0;
    // Waits until `done` holds, calling the wake-ups as they fall due; stops
    // early when `done` does not hold and no wake-up is asked for.
    virtual void RunUntil(const std::function<bool()>& done) = 0;
};

// std::chrono::steady_clock, and a precise QTimer for the wake-ups (made
// at the first one, so a program that never waits needs no event loop).
// RunUntil sleeps to each wake-up and calls it itself: it is for a run
// without a window, where nothing else has to run meanwhile.
class SteadyPacingClock final : public PacingClock {
public:
    SteadyPacingClock();
    ~SteadyPacingClock() override;

    SteadyPacingClock(const SteadyPacingClock&) = delete;
    SteadyPacingClock& operator=(const SteadyPacingClock&) = delete;

    PacingTime Now() const override;
    void WakeAt(PacingTime at, Wake wake) override;
    void CancelWake() override;
    void RunUntil(const std::function<bool()>& done) override;

private:
    void Fire();

    std::unique_ptr<QTimer> timer_;
    Wake wake_;
    PacingTime at_{0};
};

} // namespace xg
