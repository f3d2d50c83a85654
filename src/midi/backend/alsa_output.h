// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/output_port.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

// alsa-lib's handles, declared here so that users of this header need not
// include alsa/asoundlib.h.
typedef struct _snd_seq snd_seq_t;
typedef struct snd_midi_event snd_midi_event_t;
typedef struct snd_seq_event snd_seq_event_t;

namespace xg {

// Output through the ALSA sequencer, by alsa-lib. One client, named as
// given, with two ports:
//
//   "MIDI Mapper" (device -1), open for the whole run, which the user
//   connects to a module in any patchbay; messages go to whatever is
//   connected to it.
//
//   "Output", which is connected to the numbered device for a single
//   message: connect, send, disconnect. Kernel ports (a sound card's, or
//   a virtual one's) take events only while something is connected to
//   them. The events are addressed to the device itself, so a device that
//   went away after the connection fails the send instead of swallowing it.
//
// A send is written straight to the sequencer, which hands it to the
// receiver before the write returns. When the receiver has no room (a
// client that reads slowly) the rest is written again until it is taken,
// but never for longer than a fixed patience; what was not taken by then
// is dropped and the send fails. (Through the mapper, an event written
// again reaches again those connected receivers that did have room.)
//
// A timed send (SendAt) is scheduled on a sequencer queue of the client's
// own, at its time in the queue's real time, and the sequencer delivers it
// then. A send without a time while timed ones still wait there is put on
// the queue behind them, so that it cannot overtake them. A numbered device
// that a timed send went to stays connected after Close until what was
// scheduled for it has been delivered: the connection is released when
// another device is opened, or by Drain.
class AlsaOutput final : public OutputPort {
public:
    // Null when the ALSA sequencer cannot be opened, with `error` (when
    // given) set to the words of LastError.
    static std::unique_ptr<AlsaOutput> Connect(const QString& clientName, QString* error);

    ~AlsaOutput() override;
    AlsaOutput(const AlsaOutput&) = delete;
    AlsaOutput& operator=(const AlsaOutput&) = delete;

    QStringList DeviceNames() override;
    QString MapperName() const override;
    // Less the client:port numbers after the name (WithoutAlsaNumbers).
    QString StableName(const QString& listed) const override;
    bool Open(DeviceNumber device) override;
    [[nodiscard]] bool Send(ByteView bytes) override;
    [[nodiscard]] bool SendAt(ByteView bytes, PortTime at) override;
    std::chrono::microseconds ScheduleLead() override;
    void Close() override;
    // Waits until everything scheduled has been delivered.
    bool Drain() override;
    PortError LastError() const override { return error_; }
    // The subscribers of the mapper port, by their stable names.
    std::optional<QStringList> MapperConnections() override;

    using Clock = std::chrono::steady_clock;
    using Deadline = Clock::time_point;

    // The name of the port that carries messages to numbered devices.
    static constexpr char kDevicePortName[] = "Output";

private:
    struct Address {
        int client = -1;
        int port = -1;
    };

    AlsaOutput() = default;
    bool Start(const QString& clientName);
    // Encodes the bytes into events and writes them: straight to the
    // receiver without a time, else scheduled on the queue at `time` (in
    // nanoseconds of the queue's real time).
    bool Put(ByteView bytes, std::optional<std::int64_t> time);
    // The queue's real time now, in nanoseconds.
    std::optional<std::int64_t> QueueNow();
    // Whether events scheduled on the queue may still wait there.
    bool Scheduled() const;
    // Waits until the sequencer has delivered every event of this client.
    bool DeliveredWithin(Deadline deadline);
    // Disconnects the device that stayed connected for its timed sends,
    // once they have been delivered; `keep` names one to leave connected.
    void ReleaseLingering(const Address* keep = nullptr);
    // Hand the event on, and everything on; retried while the receiver
    // has no room, until the deadline.
    bool Output(snd_seq_event_t* event, Deadline deadline);
    bool DrainWithin(Deadline deadline);
    // Drops what is left of the message and says why; always false.
    bool Fail(int code);
    PortError Failure(PortError::Kind kind, const char* what, int code) const;

    snd_seq_t* seq_ = nullptr;
    snd_midi_event_t* encoder_ = nullptr;
    int mapperPort_ = -1;
    int devicePort_ = -1;
    QString clientName_;
    PortError error_;
    bool open_ = false;
    // The numbered device of the open send; client -1 for the mapper.
    Address device_;
    QString deviceName_;
    // The client's own queue for timed sends; -1 when there is none (timed
    // sends then wait for their time and go straight).
    int queue_ = -1;
    // Whether the open device took a timed send.
    bool timedSinceOpen_ = false;
    // The queue time of the last event scheduled, and the steady clock's
    // time by which it is due.
    std::int64_t lastScheduled_ = 0;
    Clock::time_point scheduledUntil_{};
    // A numbered device kept connected for its scheduled events.
    Address lingering_;
};

} // namespace xg
