// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/backend/jack_output.h"
#include "midi/bytes.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryFile>

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

namespace testing {

// A client name no other client of this test run has: the stem, this
// process's number and a count.
QByteArray UniqueClientName(const char* stem);

// A JACK server of the test's own (dummy driver, no realtime, no sound
// hardware), under a name no running test uses. Clients of this process
// find it through JACK_DEFAULT_SERVER, which Start() sets. Stopped on
// destruction, also when the test fails.
//
// The names come from a small fixed set ("zunovar-test-0" to "-7"), the
// first one free: jackd keeps a registry of at most eight servers, and a
// server that was killed keeps its place there until a server of the same
// name starts. Names of their own for each run would fill the registry
// after eight killed servers, and every test server after that would fail.
//
// A server that stops answering fails the test, with the server's output,
// well within 30 s: every request to a server (here and in JackReceiver)
// goes through the process's JACK request thread and is given up after
// kRequestPatience.
class JackServer {
public:
    JackServer() = default;
    ~JackServer();
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    enum class AsDefault { Yes, No };
    // Starts jackd and waits until a client can connect. Empty on success,
    // else what went wrong. As the default, the server is the one this
    // process's clients find from then on (JACK_DEFAULT_SERVER).
    QString Start(AsDefault asDefault = AsDefault::Yes);
    // Starts one under a name outside the fixed set, for a test that stops
    // it (Pause): other tests probing the fixed names never meet it. Empty
    // on success. Stop() ends it cleanly, which frees its registry place.
    QString StartUnlisted(const QByteArray& name);
    void Stop();
    // Stops the server (SIGSTOP) so that it answers no client, and lets it
    // run on (SIGCONT); Stop() lets it run on first.
    void Pause();
    void Resume();
    // The server's name, once started.
    const QByteArray& Name() const { return name_; }
    // The end of what the server has printed so far.
    QString Output();

private:
    enum class Outcome { Ready, NameTaken, Failed };
    Outcome StartAs(const QByteArray& name, QString& failure);

    QByteArray name_;
    QProcess process_;
    QTemporaryFile outputFile_;
};

// How long a request to a test server (opening, activating, connecting,
// closing a client) may take before the test gives it up.
inline constexpr std::chrono::seconds kRequestPatience{8};

// Makes the named server the one this process's new JACK clients find,
// while it lives; the one before again afterwards.
class DefaultJackServer {
public:
    explicit DefaultJackServer(const QByteArray& name);
    ~DefaultJackServer();
    DefaultJackServer(const DefaultJackServer&) = delete;
    DefaultJackServer& operator=(const DefaultJackServer&) = delete;

private:
    QByteArray saved_;
    bool wasSet_;
};

// A JACK client with one MIDI input port that keeps every event it gets.
class JackReceiver {
public:
    explicit JackReceiver(const QByteArray& clientName);
    ~JackReceiver();
    JackReceiver(const JackReceiver&) = delete;
    JackReceiver& operator=(const JackReceiver&) = delete;

    bool IsOpen() const { return client_ != nullptr; }
    // "client:in"
    QString PortName() const;
    // Connects a port of another client to this receiver's input, and
    // waits until the connection is in the graph the server runs, so that
    // what the source sends next arrives.
    bool ConnectFrom(const QString& sourcePort);

    // Waits until `count` events have arrived in all (or the time is up)
    // and returns every event received so far, each as its bytes.
    std::vector<xg::Bytes> Collect(std::size_t count, std::chrono::milliseconds patience);
    // The same, then listens a little longer, so that anything beyond
    // `count` (a duplicate, a stray event) shows too.
    std::vector<xg::Bytes> CollectAndLinger(std::size_t count, std::chrono::milliseconds patience);

    // When each event that Collect has returned arrived: the server's frame
    // time of its place in the cycle (frames since the server started).
    const std::vector<std::uint32_t>& FrameTimes() const { return frameTimes_; }
    // Frames a second, and frames a cycle.
    std::uint32_t SampleRate() const;
    std::uint32_t CycleFrames() const;

    // How far the server's frame clock fell behind the server's own clock
    // from one frame time to a later one, in milliseconds. A test server
    // (the dummy driver, without real-time scheduling) whose cycle ran late
    // leaves that time out of its frame clock for good, so a span between
    // two events reads that much short however exactly they were sent. Each
    // cycle's wake-up less its first frame's time is what the frame clock
    // has lost so far plus how late the cycle ran, never less: the least of
    // these from a cycle on is taken as the loss by then.
    double FrameClockLossMs(std::uint32_t from, std::uint32_t to) const;

    // What the server reported along the way: events it dropped on their way
    // in, and cycles that ran late.
    std::uint32_t LostEvents() const { return shared_->lost; }
    std::uint32_t Xruns() const { return shared_->xruns; }

    // Why the receiver did not open, when it did not.
    const QString& Failure() const { return failure_; }

private:
    // What the callbacks share with the receiver: held by the requests to
    // the server too, so that one the test gave up finds it still there.
    struct Shared {
        ~Shared();

        jack_client_t* client = nullptr;
        jack_port_t* port = nullptr;
        jack_ringbuffer_t* ring = nullptr;
        std::atomic<std::uint32_t> lost{0};
        std::atomic<std::uint32_t> xruns{0};
        // Each cycle's first frame time and wake-up (microseconds on the
        // server's clock), noted by the process callback without allocating.
        struct CycleNote {
            std::uint32_t frame;
            std::uint64_t microseconds;
        };
        std::vector<CycleNote> cycles;
        std::atomic<std::size_t> cyclesNoted{0};
    };

    static int Process(std::uint32_t frames, void* shared);
    static void Close(Shared& shared);

    std::shared_ptr<Shared> shared_;
    jack_client_t* client_ = nullptr; // once open
    jack_port_t* port_ = nullptr;
    jack_ringbuffer_t* ring_ = nullptr;
    std::vector<xg::Bytes> received_;
    std::vector<std::uint32_t> frameTimes_;
    QString failure_;
};

// The usual end-to-end setup: a server of the test's own, an output port of
// the program on it, and a receiver that the port's MIDI Mapper is
// connected to.
struct JackMapperSetup {
    // Empty on success, else what went wrong.
    QString Start();

    // Members in this order: the clients go before the server.
    JackServer server;
    std::unique_ptr<JackReceiver> receiver;
    std::unique_ptr<xg::JackOutput> output;
};

} // namespace testing
