// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/pacing_clock.h"

#include <QTimer>

#include <algorithm>
#include <thread>
#include <utility>

namespace xg {

SteadyPacingClock::SteadyPacingClock() : SteadyPacingClock(std::make_shared<Group>()) {}

// Each clock is pushed into the group it shares with its companions, so that RunUntil of any one
// of them sees this clock's wake-up; the destructor erases it again, so the group never holds a
// destroyed clock.
SteadyPacingClock::SteadyPacingClock(std::shared_ptr<Group> group) : group_(std::move(group)) {
    group_->clocks.push_back(this);
}

SteadyPacingClock::~SteadyPacingClock() {
    std::erase(group_->clocks, this);
}

// The new clock shares this clock's group, so its wake-ups take part in this clock's RunUntil, and
// this clock's in its own.
std::unique_ptr<PacingClock> SteadyPacingClock::Companion() {
    return std::unique_ptr<PacingClock>(new SteadyPacingClock(group_));
}

// Every clock of a group reads the same steady_clock, so their times compare directly, and
// RunUntil can sleep until them.
PacingTime SteadyPacingClock::Now() const {
    return std::chrono::duration_cast<PacingTime>(
        std::chrono::steady_clock::now().time_since_epoch());
}

void SteadyPacingClock::WakeAt(PacingTime at, Wake wake) {
    wake_ = std::move(wake);
    at_ = at;
    if (!timer_) {
        timer_ = std::make_unique<QTimer>();
        timer_->setSingleShot(true);
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_.get(), &QTimer::timeout, [this] { Fire(); });
    }
    // Whole milliseconds, rounded up: never before the time.
    const PacingTime wait = std::max(at - Now(), PacingTime{0});
    // A time already past gives a wait of zero, and the timer fires on the event loop's next pass;
    // a wait of 1.2 ms becomes 2 ms.
    timer_->start(std::chrono::ceil<std::chrono::milliseconds>(wait));
}

void SteadyPacingClock::CancelWake() {
    wake_ = {};
    if (timer_) {
        timer_->stop();
    }
}

void SteadyPacingClock::RunUntil(const std::function<bool()>& done) {
    while (!done()) {
        SteadyPacingClock* next = nullptr;
        for (SteadyPacingClock* clock : group_->clocks) {
            // The strict `<` means that, of two wake-ups at the same time, the clock registered
            // first in the group is called first.
            if (clock->wake_ && (!next || clock->at_ < next->at_)) {
                next = clock;
            }
        }
        if (!next) {
            break;
        }
        std::this_thread::sleep_until(
            std::chrono::time_point<std::chrono::steady_clock, PacingTime>(next->at_));
        // Fire also stops that clock's QTimer, so a wake-up that RunUntil called is not called a
        // second time when the timer later runs out.
        next->Fire();
    }
}

void SteadyPacingClock::Fire() {
    if (timer_) {
        timer_->stop();
    }
    if (!wake_) {
        return;
    }
    // The wake-up may ask for the next one.
    const Wake wake = std::exchange(wake_, {});
    wake();
}

} // namespace xg
