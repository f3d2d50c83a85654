// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/output_port.h"
#include "midi/pacing_clock.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace testing {

// An output port that records every call in order, for tests. Devices
// 0 to n - 1 are the names given; a device in `failing` (or any number
// outside the list) cannot be opened.
class RecordingPort final : public xg::OutputPort {
public:
    struct Call {
        enum class Kind { Open, Send, Close, Drain } kind;
        xg::DeviceNumber device; // for Open
        xg::Bytes bytes;         // for Send
        // For a timed send (SendAt), the time it is to leave.
        std::optional<xg::PortTime> at = std::nullopt;
        // The clock's time of the call, when the port has a clock.
        std::optional<xg::PacingTime> when = std::nullopt;
    };

    QStringList names = {QStringLiteral("Synth A"), QStringLiteral("Synth B")};
    QString mapper = QStringLiteral("Zunovar:MIDI Mapper");
    bool mapperWorks = true;
    std::vector<xg::DeviceNumber> failing;
    // While set, every Send is recorded but reports a failure: sendError.
    bool sendFails = false;
    xg::PortError sendError{xg::PortError::Kind::NotTaken,
                            QStringLiteral("the message was not taken")};
    // Runs inside Send, after the bytes have been recorded.
    std::function<void()> onSend;
    // How a listed name becomes a stable one; unset, it stays as it is.
    std::function<QString(const QString&)> stableName;
    // While set, Drain is recorded but reports a time-out.
    bool drainFails = false;
    // While false, there is no MIDI system: every open fails.
    bool midiSystem = true;
    // What the mapper is connected to; unset, the port cannot tell.
    std::optional<QStringList> mapperConnections;
    // What ScheduleLead() says: above zero, the port holds a timed send
    // until its time as JACK and ALSA do; zero, it sends it when handed
    // over.
    std::chrono::microseconds scheduleLead{0};
    // When set, every call records the clock's time.
    const xg::PacingClock* clock = nullptr;

    std::vector<Call> calls;

    QStringList DeviceNames() override { return names; }
    QString MapperName() const override { return mapper; }
    QString StableName(const QString& listed) const override {
        return stableName ? stableName(listed) : listed;
    }
    bool Open(xg::DeviceNumber device) override;
    bool Send(xg::ByteView bytes) override;
    // Recorded as a Send with its time; it fails when Send would.
    bool SendAt(xg::ByteView bytes, xg::PortTime at) override;
    std::chrono::microseconds ScheduleLead() override { return scheduleLead; }
    void Close() override;
    bool Drain() override;
    bool HasMidiSystem() override { return midiSystem; }
    std::optional<QStringList> MapperConnections() override { return mapperConnections; }
    xg::PortError LastError() const override { return error_; }

    // The bytes of every Send and SendAt, in order.
    std::vector<xg::Bytes> Sent() const;
    // "open 0", "send F0 ... F7", "close", "drain": the calls as text, for
    // compact checks.
    QStringList Trace() const;

private:
    void Record(Call call);
    bool SendRecorded();

    xg::PortError error_;
};

} // namespace testing
