// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/display_keep_alive.h"

#include "diagnostic.h"
#include "display/display_message.h"

#include <algorithm>

namespace display {

DisplayKeepAlive::DisplayKeepAlive(SendFunction send, Permission mayResend, QObject* parent)
    : QObject(parent), send_(std::move(send)), mayResend_(std::move(mayResend)),
      diagnostic_(program::WriteDiagnostic) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kInterval);
    connect(&timer_, &QTimer::timeout, this, &DisplayKeepAlive::Resend);
}

void DisplayKeepAlive::SetInterval(std::chrono::milliseconds interval) {
    timer_.setInterval(interval);
}

std::chrono::milliseconds DisplayKeepAlive::Interval() const {
    return timer_.intervalAsDuration();
}

void DisplayKeepAlive::Observe(xg::ByteView sent) {
    if (!IsDisplayMessage(sent)) {
        return;
    }
    last_.assign(sent.begin(), sent.end());
    // Whatever display message went out, the module has been refreshed; a
    // resend still waiting (or replaced by this one) no longer matters.
    waitingResend_.clear();
    if (enabled_) {
        // The module has just been refreshed: the next resend is due an
        // interval from now.
        timer_.start();
    }
}

void DisplayKeepAlive::SetEnabled(bool on) {
    if (on == enabled_) {
        return;
    }
    enabled_ = on;
    if (!on) {
        timer_.stop();
        waitingResend_.clear();
        return;
    }
    timer_.start();
    Resend();
}

void DisplayKeepAlive::Resend() {
    // A resend still under way (its device open, its events being told) is
    // not joined by another one.
    if (!enabled_ || last_.empty() || resending_) {
        return;
    }
    if (mayResend_ && !mayResend_()) {
        return;
    }
    resending_ = true;
    // A copy: the send reports back through Observe, which replaces last_.
    const xg::Bytes message = last_;
    const xg::SendResult result = send_(message);
    resending_ = false;
    // Switched off by the user while the send ran: nothing more to do.
    if (!enabled_) {
        return;
    }
    if (result == xg::SendResult::Queued) {
        waitingResend_ = message;
    } else if (result == xg::SendResult::Failed) {
        StopByFailure();
    }
}

void DisplayKeepAlive::ObserveFailure(xg::ByteView failed) {
    if (!enabled_ || waitingResend_.empty() ||
        !std::equal(failed.begin(), failed.end(), waitingResend_.begin(), waitingResend_.end())) {
        return;
    }
    StopByFailure();
}

void DisplayKeepAlive::ObserveEvent(const xg::SendEvent& event) {
    if (event.state == xg::SendEvent::State::Sent) {
        Observe(event.bytes);
    } else if (event.state == xg::SendEvent::State::Failed) {
        ObserveFailure(event.bytes);
    }
}

void DisplayKeepAlive::StopByFailure() {
    waitingResend_.clear();
    enabled_ = false;
    timer_.stop();
    if (diagnostic_) {
        diagnostic_(QStringLiteral("keeping the display up is switched off: the last display "
                                   "message could not be sent again"));
    }
    emit StoppedByFailure();
}

} // namespace display
