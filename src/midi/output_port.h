// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>

namespace xg {

// A moment for a timed send: std::chrono::steady_clock's time (the
// machine's monotonic clock) in microseconds since its epoch, as
// SteadyPacingClock tells it.
using PortTime = std::chrono::microseconds;

// The output device number: -1 is the MIDI Mapper, 0 and up the numbered
// output devices of the MIDI system.
using DeviceNumber = std::int16_t;
inline constexpr DeviceNumber kMidiMapper = -1;

// The name of the program's own output port, device -1, which stays open
// for the whole run and which the user connects to a module.
inline constexpr char kMapperPortName[] = "MIDI Mapper";

// "client:MIDI Mapper", the port's full name in a patchbay.
inline QString MapperPortFullName(const QString& clientName) {
    return clientName + u':' + QLatin1String(kMapperPortName);
}

// Why the MIDI system did not list, open or take what was asked: the kind
// of failure, which the program words in the user's language
// (PortErrorText in send_event.h), and the system's own words (English, as
// the backend or the system gives them), which go to the send log and to
// standard error for a bug report, never into a sentence for the user.
struct PortError {
    enum class Kind {
        None,
        NoMidiSystem,  // neither the ALSA sequencer nor a JACK server is there
        CannotSetUp,   // the program's own client, ports or encoder could not be made
        NoSuchDevice,  // no device has that number in the list of this moment
        CannotConnect, // the connection to the device failed, or did not take effect
        DeviceGone,    // the device went away
        ServerGone,    // the JACK server shut the program's client down
        NoAnswer,      // the MIDI system did not answer in time
        NotTaken,      // the receiver or the server did not take the message in time
        NotAMessage,   // bytes that are not whole MIDI messages, or too long for the system
        Refused,       // the MIDI system refused the message (the words say why)
        NotOpen,       // nothing was opened before the send (a fault of the program)
    };
    Kind kind = Kind::None;
    QString words;

    bool operator==(const PortError&) const = default;
};

// Where messages leave the program. One implementation talks to the MIDI
// system of the machine; the tests use one that records every call.
//
// A send is open(device), send(bytes), close(). open() finds the device as
// the MIDI system lists it at that moment; send() returns once the bytes
// have been handed on whole, so nothing that follows can cut them, and
// says whether they were.
class OutputPort {
public:
    virtual ~OutputPort() = default;

    // The numbered devices 0 to n - 1, in order, as they are listed now.
    virtual QStringList DeviceNames() = 0;
    // The display name of the program's own MIDI Mapper port (device -1).
    virtual QString MapperName() const = 0;
    // The name by which a listed device stays known while the numbering
    // changes: its listed name less whatever numbers the MIDI system gives
    // it and may give differently tomorrow. By default the listed name.
    virtual QString StableName(const QString& listed) const { return listed; }

    // Opens the device for one message. On failure returns false and
    // LastError() tells why.
    virtual bool Open(DeviceNumber device) = 0;
    // True when the bytes were handed on whole to the MIDI system; on
    // failure LastError() tells why.
    [[nodiscard]] virtual bool Send(ByteView bytes) = 0;
    virtual void Close() = 0;

    // A timed send: the bytes leave at `at`, or at once when that has
    // passed. A port that can hold a message until its time (a JACK cycle's
    // frame, an ALSA sequencer queue) takes it ahead of time and puts it out
    // exactly then; the others wait until the time and send as Send does, so
    // a caller that hands a message over when it is due loses nothing. True
    // when the bytes were handed on whole (to leave at their time).
    [[nodiscard]] virtual bool SendAt(ByteView bytes, PortTime at) {
        const std::chrono::time_point<std::chrono::steady_clock, PortTime> when(at);
        if (when > std::chrono::steady_clock::now()) {
            std::this_thread::sleep_until(when);
        }
        return Send(bytes);
    }
    // How long before its time a message must reach SendAt for it to leave
    // exactly on time; zero for a port that cannot hold a message, which
    // then leaves when it is handed over. It may change while the port is
    // in use (a JACK server's period).
    virtual std::chrono::microseconds ScheduleLead() { return std::chrono::microseconds{0}; }

    // Why the last open or send failed.
    virtual PortError LastError() const = 0;

    // False while the port is still looking for its MIDI system in the
    // background (MidiSystem::ConnectInBackground): whatever needs it would
    // wait for the look, so a window asks it nothing until then.
    virtual bool Settled() { return true; }
    // False while the machine has no MIDI system at all (no ALSA sequencer,
    // no JACK server); every open fails then.
    virtual bool HasMidiSystem() { return true; }
    // The ports the MIDI Mapper port (device -1) is connected to now, by
    // the names a patchbay shows; nothing when the MIDI system cannot tell.
    virtual std::optional<QStringList> MapperConnections() { return std::nullopt; }

    // Waits until everything sent so far has left the program for its
    // receivers, so that ending the program cuts nothing off. True when it
    // has; a port whose Send already waits for that has nothing to do.
    virtual bool Drain() { return true; }
};

} // namespace xg
