// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/pacing_clock.h"

#include <QTimer>

#include <algorithm>
#include <thread>
#include <utility>

namespace xg {

SteadyPacingClock::SteadyPacingClock() = default;
SteadyPacingClock::~SteadyPacingClock() = default;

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
    timer_->start(std::chrono::ceil<std::chrono::milliseconds>(wait));
}

void SteadyPacingClock::CancelWake() {
    wake_ = {};
    if (timer_) {
        timer_->stop();
    }
}

void SteadyPacingClock::RunUntil(const std::function<bool()>& done) {
    while (!done() && wake_) {
        std::this_thread::sleep_until(
            std::chrono::time_point<std::chrono::steady_clock, PacingTime>(at_));
        Fire();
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
