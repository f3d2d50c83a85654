#pragma once

#include "midi/bytes.h"
#include "midi/output_port.h"

#include <QString>

#include <deque>
#include <functional>

namespace xg {

// The one road by which every message reaches the output device.
//
// Each send opens the device named by DeviceId, sends the whole buffer,
// lets pending window events run once, closes the device and then writes
// the echo. A send asked for while another is inside that sequence (from
// a handler that ran during the pause) is queued with a copy of its bytes
// and the DeviceId in force at that moment, and runs, with its own echo,
// right after the running send has closed its device.
class Transmitter {
public:
    using TextSink = std::function<void(const QString&)>;
    using EventPump = std::function<void()>;

    explicit Transmitter(OutputPort& port);

    Transmitter(const Transmitter&) = delete;
    Transmitter& operator=(const Transmitter&) = delete;

    // The output device of every send: -1 the MIDI Mapper, 0 and up the
    // numbered devices.
    DeviceNumber DeviceId = 0;

    // Sends the buffer (at least one byte) and echoes it. Returns when the
    // device is closed again and the echo written, or at once when queued.
    void SendBytes(ByteView buffer);

    // Receives the echo text of every send that opened its device.
    void SetEchoSink(TextSink sink) { echo_ = std::move(sink); }
    // Runs the pending window events once; called while the device is open.
    void SetEventPump(EventPump pump) { pump_ = std::move(pump); }
    // Receives one line for every device that could not be opened.
    // By default the line goes to standard error.
    void SetDiagnosticSink(TextSink sink) { diagnostic_ = std::move(sink); }

    OutputPort& Port() { return port_; }

private:
    struct Pending {
        Bytes bytes;
        DeviceNumber device;
    };

    void RunDeviceSequence(const Bytes& bytes, DeviceNumber device);

    OutputPort& port_;
    TextSink echo_;
    EventPump pump_;
    TextSink diagnostic_;
    bool busy_ = false;
    std::deque<Pending> pending_;
};

} // namespace xg
