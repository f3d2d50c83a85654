// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"
#include "midi/device_choice.h"
#include "midi/output_port.h"
#include "midi/pacing.h"
#include "midi/pacing_clock.h"
#include "midi/send_event.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <utility>

namespace xg {

// The one road by which every message reaches the output device.
//
// Each send opens the device named by DeviceId, sends the whole buffer and
// closes the device; then the signal Event tells that it was sent (the
// echo, the send log, the preview and the keep-alive follow it). A device
// chosen by name is looked up among the devices listed at that moment; when
// none has the name, nothing is sent to any device. The transmitter never
// runs an event loop of its own: what a send reports is told by the signal,
// and nothing else runs while a device is open.
//
// Every message waits until its device may take it (see pacing.h: the
// cable's speed, the pause after a reset, the gap between GS Data Sets,
// the user's interval between system exclusive messages). A message that
// may leave at once goes out inside SendBytes. One that must wait is kept,
// with a copy of its bytes and the DeviceId in force at that moment, and
// goes out when it is due, from the clock's wake-up; the caller does not
// wait. A send asked for while another is inside its device sequence (from
// a receiver of Event, or from the port itself) waits the same way and
// runs, when due, after the running send has closed its device.
//
// The wake-ups come from a timer of the thread's event loop, which a busy
// window holds up. So that a busy window does not make messages late, every
// message whose time is known (a timed send, and a waiting message that
// no newer one may replace, which leaves when the pacing lets it) is handed
// to a port that holds timed sends (JACK, the ALSA sequencer's queue) ahead
// of that time, by ScheduleLead(): the MIDI system then puts it out on
// time whatever the window does meanwhile. A live send from the editor
// stays in the queue until its time, where a newer one may still replace
// it.

// What became of one call of SendBytes.
enum class SendResult {
    Sent,   // handed on whole (and the Sent event told)
    Failed, // nothing (or not all) went out; a Failed event tells why
    Queued, // it waits for its turn; it goes out (or reports its failure) later
};

// Whether a message still waiting may be replaced by a newer one.
enum class Replace {
    Never,           // it leaves, whatever follows
    SameDisplayKind, // a live send from the editor: a newer display message of
                     // the same kind for the same device replaces it (pacing.h)
};

// What the settings (or the command line) give the transmitter: the output
// device and the pacing (settings/transmitter_state.h makes it).
struct TransmitterState {
    DeviceChoice device;
    PacingSettings pacing;
};

class Transmitter : public QObject {
    Q_OBJECT

public:
    // Paced by a steady clock and a precise timer of the event loop.
    explicit Transmitter(OutputPort& port);
    // With these pacing settings from the start.
    Transmitter(OutputPort& port, const PacingSettings& pacing);
    // Paced by `clock`, which outlives the transmitter.
    Transmitter(OutputPort& port, PacingClock& clock);
    ~Transmitter() override;

    Transmitter(const Transmitter&) = delete;
    Transmitter& operator=(const Transmitter&) = delete;

    // The output device of every send from now on: a number (-1 the MIDI
    // Mapper, 0 and up the numbered devices) or a device known by its name.
    void SetDevice(DeviceChoice device) { DeviceId = std::move(device); }
    const DeviceChoice& Device() const { return DeviceId; }
    // The device and the pacing at once, as the settings give them.
    void Apply(const TransmitterState& state);

    // Sends the buffer (at least one byte). Returns when the device is
    // closed again and the Sent event told, or at once when the message
    // has to wait (Waiting told). A send that fails (a named device is not
    // connected, the device does not open or does not take the bytes) is
    // told as a Failed event with the reason.
    SendResult SendBytes(ByteView buffer);
    SendResult SendBytes(ByteView buffer, Replace replace);
    // A timed send: the buffer leaves at `at`, a time of the transmitter's
    // clock, or later when its device may not take it yet (the pacing
    // above); never earlier. It is handed to the port with its time, as
    // much ahead as the port asks (OutputPort::ScheduleLead), so that a port
    // that can hold it puts it out exactly then; the Sent event comes when
    // it is handed over. Asked for sooner than that, it
    // waits as any other message does, and the messages asked after it for
    // its device wait behind it. It never replaces nor is replaced.
    SendResult SendBytesAt(ByteView buffer, PacingTime at);
    // How long before its time a timed send has to be asked for, at the
    // least, to leave exactly then, and how long before it the transmitter
    // hands it to a port that holds timed sends: the port's lead and
    // kLateWakeUpAllowance; 0 for a port that cannot hold them.
    PacingTime ScheduleLead();
    // How much later than asked a wake-up of the transmitter may come (a
    // window busy for 200 ms, a machine with both processors loaded) and a
    // message still reach a port that holds timed sends by the port's lead.
    // What is handed over stays handed over: a player that stops leaves at
    // most this and the port's lead of messages still to go out.
    static constexpr PacingTime kLateWakeUpAllowance = std::chrono::milliseconds(300);

    // Cable pacing and the interval between system exclusive messages; they
    // apply to messages that leave from now on. Cable pacing is on and the
    // interval 0 at first.
    void SetPacing(const PacingSettings& pacing);
    const PacingSettings& Pacing() const { return queue_.Settings(); }

    // How many messages wait.
    std::size_t Waiting() const { return queue_.Waiting(); }
    // Waits, without an event loop of its own, until no message waits and
    // none is under way (every one has been handed over); for a run without
    // a window. False when a message that had to wait failed meanwhile.
    bool WaitUntilEmpty();
    // How many messages that had to wait have failed since the transmitter
    // was made (each also told as a Failed event).
    std::size_t LaterFailures() const { return laterFailures_; }

    OutputPort& Port() { return port_; }
    // The clock the messages are paced by; timed sends are in its time.
    PacingClock& Clock() { return clock_; }

signals:
    // Every step of every message: waiting, sent (and whether it reached
    // anyone), failed and why, replaced. Receivers run inside the send and
    // may send in turn: such a send waits its turn (see above).
    void Event(const xg::SendEvent& event);

private:
    // What the queue does not keep of a waiting message.
    struct Ticket {
        DeviceChoice device;
        // A copy of a replaceable message, for the Replaced event.
        Bytes replaceable;
        PacingTime asked;
        // Asked for with a time (SendBytesAt); not one handed over ahead.
        bool timed = false;
    };

    SendResult Ask(ByteView buffer, Replace replace, std::optional<PacingTime> at);
    // Sends every message that is due, in turn; the result of `watched`
    // when it was one of them.
    std::optional<bool> RunDue(std::optional<PacingQueue::Id> watched);
    void ScheduleWake();
    // `handedOver`: when the bytes went to the device, once it had opened.
    // `leaves`: the time a timed message is to leave.
    // `timed`: it goes with its time (SendAt) even when that has come.
    bool RunDeviceSequence(PacingQueue::Id id, const Bytes& bytes, const DeviceChoice& device,
                           std::optional<PacingTime> leaves, bool timed, PacingTime& handedOver);
    void Fail(PacingQueue::Id id, ByteView bytes, const DeviceChoice& device, SendFailure failure);

    OutputPort& port_;
    std::unique_ptr<PacingClock> ownClock_;
    PacingClock& clock_;
    PacingQueue queue_;
    std::map<PacingQueue::Id, Ticket> tickets_;
    DeviceChoice DeviceId = 0; // the output device, as the design names it
    bool busy_ = false;
    // Messages that had to wait and then failed.
    std::size_t laterFailures_ = 0;
};

} // namespace xg
