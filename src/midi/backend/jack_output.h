// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/backend/cycle_floor.h"
#include "midi/output_port.h"

#include <QByteArray>
#include <QString>

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace xg {

// Output through a JACK server, on one client that lives as long as this
// object: port "MIDI Mapper" (device -1), which the user connects to
// anything in a patchbay, and port "Output", which is connected to the
// numbered device that a send names (device n is the n-th MIDI input port
// that the server lists at that moment). Ports are never unregistered per
// message and the connection to a device stays until a send names another,
// so no message is lost to a port going away before its receiver read it.
//
// Sends go through one lock-free queue that the process callback empties
// into the ports' buffers, each send on a frame of its own, so the order of
// sends is kept across both ports. Each MIDI message of a send is one JACK
// MIDI event at that frame, whole and on its own as JACK receivers expect
// (see SplitMessages): "to start" (FA FC) arrives as two events.
//
// Every send carries a time on the server's clock through the queue: for a
// timed send (SendAt) its time, for any other the moment it was sent. The
// process callback puts it one period after that time, at the frame that
// falls on, and leaves it (and whatever was sent after it) in the queue
// until the cycle whose span holds that frame. The period is what a send
// made at any moment within a cycle needs to reach the next one; as all
// sends wait the same period, the spans between them arrive as they were
// sent or asked for, to the frame, whether timed or not. Were untimed sends
// put at the next cycle's start instead, a paced gap after one could arrive
// up to a period short, and a module on a cable drops a message that comes
// too soon.
//
// A cycle's span is reckoned from the frame clock (frames from the server's
// start, at the sample rate) and the earliest the callback has run against
// it over the last second (CycleFloor): a callback runs late by however
// long the system took to wake it, never early, so the earliest is the
// steadiest mark of where the frames are, and a wake-up that came late
// moves no send. When the server's frame clock falls behind (a server that
// wakes too late may skip frames), sends land that much later until the
// second has passed: never earlier than their time. A timed send has to be
// in the queue before its cycle starts: ScheduleLead asks for two periods
// and a margin. A time already past goes at the cycle's first free frame.
//
// A server that has stopped answering (stopped, or starved of processor
// time) blocks every request to it. Opening, activating, connecting and
// closing the client go through RequestThread::Jack() and are given up
// after kServerPatience: the call fails and says that the server does not
// answer. What the client's callbacks touch lives in a Client object that
// the request holds too, so a request that ends after the caller gave up
// finds it still there, and closes the client it made.
class JackOutput final : public OutputPort {
public:
    // How long a request to the server may take before it is given up.
    static constexpr std::chrono::seconds kServerPatience{5};

    // Connects to the server that libjack finds (JACK_DEFAULT_SERVER or the
    // default one); never starts a server. Returns null when there is none,
    // with `error` (when given) set to the words of LastError, also when it
    // does not answer within kServerPatience.
    static std::unique_ptr<JackOutput> Connect(const QString& clientName, QString* error);
    // The error of a request that the server did not answer in time.
    static QString NoAnswerText();

    ~JackOutput() override;
    JackOutput(const JackOutput&) = delete;
    JackOutput& operator=(const JackOutput&) = delete;

    QStringList DeviceNames() override;
    QString MapperName() const override;
    bool Open(DeviceNumber device) override;
    bool Send(ByteView bytes) override;
    bool SendAt(ByteView bytes, PortTime at) override;
    std::chrono::microseconds ScheduleLead() override;
    void Close() override;
    PortError LastError() const override { return error_; }
    std::optional<QStringList> MapperConnections() override;

    // Waits until everything sent so far has been handed to the server and
    // the cycles that carried it have ended. False on a time-out.
    bool Drain() override;

    // True once the server has shut this client down.
    bool ServerGone() const;

    QString ClientName() const;
    // Full name ("client:port") of the port that carries numbered devices.
    QString DevicePortName() const;

private:
    enum Lane : std::uint8_t { kMapperLane = 0, kDeviceLane = 1, kLaneCount = 2 };

    // One client on the server and all that its callbacks share.
    struct Client {
        ~Client();

        jack_client_t* handle = nullptr;
        jack_port_t* ports[kLaneCount] = {nullptr, nullptr};
        jack_ringbuffer_t* queue = nullptr;

        // Shared with the process callback.
        std::atomic<std::uint64_t> taken{0};
        std::atomic<std::uint64_t> cycles{0};
        std::atomic<bool> dead{false};

        // The process callback's own: where its cycles lie, the cycles so
        // far, and the frame clock without its wrap-around (every 24 hours
        // or so), from the first cycle's start.
        CycleFloor floor;
        std::uint64_t cycleCount = 0;
        jack_nframes_t lastCycleStart = 0;
        std::uint64_t framesRun = 0;
    };

    JackOutput() = default;
    bool Start(const QString& clientName);
    void Stop();
    bool Alive() const { return client_ && !client_->dead; }
    bool WaitForCycles(std::uint64_t count);
    bool ConnectDevicePort(const QByteArray& target);
    // Queues the messages of the buffer for the process callback, to go at
    // `due` on the server's clock (microseconds), or as soon as it can when
    // `due` is 0.
    bool Queue(ByteView bytes, jack_time_t due);

    static int Process(std::uint32_t frames, void* client);
    static void ShutDown(int code, const char* reason, void* client);

    QString clientName_;
    std::shared_ptr<Client> client_;
    Lane lane_ = kMapperLane;
    bool open_ = false;
    QByteArray connectedTo_;
    std::uint64_t written_ = 0;
    PortError error_;
};

} // namespace xg
