// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"
#include "midi/send_event.h"
#include "midi/transmitter.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>

namespace display {

// Keeps a picture or a text up on the module's display, which drops either
// after about three seconds: while on, the last display message that went
// out (a bitmap or a letter message, whichever was later) goes out again
// every interval. Other messages sent in between change nothing.
//
// It sees what went out through ObserveEvent() (the transmitter's signal)
// and sends through the function it was given, so a resend takes the
// same road as any other send. A resend that fails switches it off.
class DisplayKeepAlive : public QObject {
    Q_OBJECT

public:
    using SendFunction = std::function<xg::SendResult(xg::ByteView)>;
    // Whether a resend may go out now (none while a modal dialog is open).
    using Permission = std::function<bool()>;
    using TextSink = std::function<void(const QString&)>;

    static constexpr std::chrono::milliseconds kInterval{2500};

    DisplayKeepAlive(SendFunction send, Permission mayResend, QObject* parent = nullptr);

    // The time from one resend (or from the last display message sent) to
    // the next.
    void SetInterval(std::chrono::milliseconds interval);
    std::chrono::milliseconds Interval() const;
    // Receives the one line written when a failed resend switched this off;
    // standard error by default.
    void SetDiagnosticSink(TextSink sink) { diagnostic_ = std::move(sink); }

    // Every message that went out whole. A display message becomes the one
    // to keep up, and the next resend is an interval after it.
    void Observe(xg::ByteView sent);

    // A message that did not go out after waiting for the cable. When it is
    // a resend of this one still waiting, the keep-alive switches off as if
    // the resend had failed at once.
    void ObserveFailure(xg::ByteView failed);

    // A step of a message, as the transmitter tells it (Transmitter::Event):
    // Observe for one sent, ObserveFailure for one that failed.
    void ObserveEvent(const xg::SendEvent& event);

    // Switching on sends the last display message at once, when there is
    // one, and then every interval. Switching off stops the resends.
    void SetEnabled(bool on);
    bool IsEnabled() const { return enabled_; }

    // The message kept up; empty until a display message went out.
    const xg::Bytes& LastDisplayMessage() const { return last_; }

signals:
    // A resend failed and switched this off (not emitted by SetEnabled).
    void StoppedByFailure();

private:
    void Resend();
    void StopByFailure();

    SendFunction send_;
    Permission mayResend_;
    TextSink diagnostic_;
    QTimer timer_;
    xg::Bytes last_;
    // A resend that waits for the cable; empty when none does.
    xg::Bytes waitingResend_;
    bool enabled_ = false;
    bool resending_ = false;
};

} // namespace display
