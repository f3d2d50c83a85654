// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/pacing.h"

#include <functional>
#include <memory>
#include <vector>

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

    // Another clock on the same time with a wake-up of its own, as a second
    // timer of the same event loop: for one who paces his own work on the
    // transmitter's time. RunUntil of either calls the wake-ups of both, in
    // the order of their times. It may not outlive this clock.
    virtual std::unique_ptr<PacingClock> Companion() = 0;
};

// std::chrono::steady_clock, and a precise QTimer for the wake-ups (made
// at the first one, so a program that never waits needs no event loop).
// RunUntil sleeps to each wake-up (of this clock and its companions) and
// calls it itself: it is for a run without a window, where nothing else
// has to run meanwhile. Its times are those an output port takes for a
// timed send (PortTime).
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
    std::unique_ptr<PacingClock> Companion() override;

private:
    // A clock and its companions.
    struct Group {
        std::vector<SteadyPacingClock*> clocks;
    };

    explicit SteadyPacingClock(std::shared_ptr<Group> group);
    void Fire();

    std::shared_ptr<Group> group_;
    std::unique_ptr<QTimer> timer_;
    Wake wake_;
    PacingTime at_{0};
};

} // namespace xg
