// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"
#include "midi/device_choice.h"
#include "midi/output_port.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace xg {

// Why a message did not go out.
struct SendFailure {
    enum class Kind {
        NoMidiSystem, // neither the ALSA sequencer nor a JACK server is there
        NotConnected, // the device chosen by name is not listed now
        CannotOpen,   // the device did not open
        CannotSend,   // the device did not take the bytes whole
    };
    Kind kind = Kind::CannotOpen;
    // The device as the message names it: "-1 (MIDI Mapper)", "2", or
    // "2 ("name")"; for NotConnected the name alone.
    QString device;
    // Why the MIDI system failed, when it said: its kind is told in the
    // user's language, its words only in the diagnostic and the send log.
    PortError cause;

    bool operator==(const SendFailure&) const = default;
};

// The one line for standard error (in English, as the program's other
// diagnostics are), with the MIDI system's own words.
QString DiagnosticText(const SendFailure& failure);
// The reason in the language the program speaks, with the kind of the
// cause in the same language and without the system's words.
QString ReasonText(const SendFailure& failure);
// The kind of a MIDI system's failure, in the language the program speaks;
// empty for PortError::Kind::None.
QString PortErrorText(PortError::Kind kind);

// One step in the life of a message handed to the transmitter, as its
// signal Transmitter::Event tells it. A message that leaves at once has one
// event (Sent or Failed); one that waits has Waiting first, then Sent,
// Failed or Replaced. A Sent event is all that the echo (EchoText(bytes)),
// the preview and the keep-alive need; a Failed one gives the diagnostic
// line (DiagnosticText(*failure)).
struct SendEvent {
    enum class State {
        Waiting,  // it waits for the cable or for the pause after a reset
        Sent,     // handed on whole
        Failed,   // it did not go out; `failure` tells why
        Replaced, // a newer display message of the same kind took its place
    };
    // The same for every event of one message; a later message has a
    // larger number.
    std::uint64_t id = 0;
    State state = State::Waiting;
    // The message, whole.
    Bytes bytes;
    // The device the message is for, as chosen when it was handed over.
    DeviceChoice device;
    std::optional<SendFailure> failure;
    // Sent to the MIDI Mapper while nothing was connected to it: it
    // reached no one.
    bool reachedNobody = false;
    // For Replaced: the id of the newer message that took its place (told
    // next, as Waiting).
    std::uint64_t replacedBy = 0;
    // For Sent: the time (of the transmitter's clock) it leaves the MIDI
    // system, when it was handed over ahead of it (a timed send, or a
    // waiting one handed to a port that holds it until its time); nothing
    // when it left as it was handed over.
    std::optional<PortTime> leaves;
};

// What the status bar says of the device in force.
struct DeviceStatus {
    bool midiSystem = true;
    DeviceChoice device;
    // The device's name as listed now; nothing when a device chosen by
    // name or number is not listed. Unused for the MIDI Mapper.
    std::optional<QString> listedName;
    // What the MIDI Mapper is connected to, when the device is the mapper
    // and the MIDI system can tell.
    std::optional<QStringList> mapperConnections;
};

// The state of `device` as the MIDI system shows it now: whether there is
// a MIDI system, the device's listed name, what the mapper is connected to.
DeviceStatus QueryDeviceStatus(OutputPort& port, const DeviceChoice& device);

// The device in force for the status bar: its name, or "MIDI Mapper" and
// what the mapper is connected to, or that it is not connected.
QString DeviceStatusText(const DeviceStatus& status);
// Whether that text warns (nothing will arrive anywhere).
bool DeviceStatusWarns(const DeviceStatus& status);

// The result of a send for the status bar: "送信しました: 9 バイト",
// "送信できません: " and the reason, and the like.
QString ResultText(const SendEvent& event);
// The same, shorter, for the send log's result column.
QString LogResultText(const SendEvent& event);

} // namespace xg
