// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"
#include "midi/device_choice.h"
#include "midi/output_port.h"

#include <QString>

#include <deque>
#include <functional>
#include <utility>

namespace xg {

// The one road by which every message reaches the output device.
//
// Each send opens the device named by DeviceId, sends the whole buffer,
// lets pending window events run once, closes the device and then writes
// the echo. A device chosen by name is looked up among the devices listed
// at that moment; when none has the name, nothing is sent to any device.
// A send asked for while another is inside that sequence (from a handler
// that ran during the pause) is queued with a copy of its bytes and the
// DeviceId in force at that moment, and runs, with its own echo, right
// after the running send has closed its device.
// What became of one call of SendBytes.
enum class SendResult {
    Sent,   // handed on whole and echoed
    Failed, // nothing (or not all) went out; one line went to the diagnostic sink
    Queued, // another send is under way; this one follows it
};

class Transmitter {
public:
    using TextSink = std::function<void(const QString&)>;
    using EventPump = std::function<void()>;
    using SentSink = std::function<void(ByteView)>;

    explicit Transmitter(OutputPort& port);

    Transmitter(const Transmitter&) = delete;
    Transmitter& operator=(const Transmitter&) = delete;

    // The output device of every send from now on: a number (-1 the MIDI
    // Mapper, 0 and up the numbered devices) or a device known by its name.
    void SetDevice(DeviceChoice device) { DeviceId = std::move(device); }
    const DeviceChoice& Device() const { return DeviceId; }

    // Sends the buffer (at least one byte) and echoes it. Returns when the
    // device is closed again and the echo written, or at once when queued.
    // A send that fails (a named device is not connected, the device does
    // not open or does not take the bytes) leaves the echo as it was and
    // reports one diagnostic line.
    SendResult SendBytes(ByteView buffer);

    // Receives the echo text of every send that opened its device.
    void SetEchoSink(TextSink sink) { echo_ = std::move(sink); }
    // Runs the pending window events once; called while the device is open.
    void SetEventPump(EventPump pump) { pump_ = std::move(pump); }
    // Receives one line for every send that failed. By default the line
    // goes to standard error.
    void SetDiagnosticSink(TextSink sink) { diagnostic_ = std::move(sink); }
    // Receives the bytes of every send that went out whole, after the echo.
    void SetSentSink(SentSink sink) { sent_ = std::move(sink); }

    OutputPort& Port() { return port_; }

private:
    struct Pending {
        Bytes bytes;
        DeviceChoice device;
    };

    bool RunDeviceSequence(const Bytes& bytes, const DeviceChoice& device);
    void Report(const QString& what) const;

    OutputPort& port_;
    DeviceChoice DeviceId = 0; // the output device, as the design names it
    TextSink echo_;
    EventPump pump_;
    TextSink diagnostic_;
    SentSink sent_;
    bool busy_ = false;
    std::deque<Pending> pending_;
};

} // namespace xg
