// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/jack_server.h"

#include "midi/backend/request_thread.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <functional>
#include <limits>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace testing {

namespace {

void Quiet(const char*) {}

// Runs a request to a server on the process's JACK request thread; false
// when the server did not answer in time (`late` then runs after it).
bool Request(std::function<void()> request, std::function<void()> late = {}) {
    return xg::RequestThread::Jack().Run(std::move(request), std::move(late), kRequestPatience) ==
           xg::RequestThread::Outcome::Done;
}

QString NoAnswer(const QByteArray& name) {
    return QStringLiteral("the JACK server %1 does not answer within %2 s")
        .arg(QString::fromUtf8(name))
        .arg(kRequestPatience.count());
}

QByteArray UniqueName(const char* stem) {
    static std::atomic<int> counter{0};
    return QByteArray(stem) + '-' + QByteArray::number(QCoreApplication::applicationPid()) + '-' +
           QByteArray::number(counter++);
}

} // namespace

QByteArray UniqueClientName(const char* stem) {
    static std::atomic<int> counter{0};
    return QByteArray(stem) + QByteArray::number(QCoreApplication::applicationPid()) + '_' +
           QByteArray::number(counter++);
}

JackServer::~JackServer() {
    Stop();
}

namespace {

constexpr int kServerNames = 8;

// Whether a server of the name listens for clients: its socket takes a
// connection even while the server does not answer (stopped, or busy),
// which a client of libjack would wait for, holding up every other client
// of this process meanwhile (libjack opens one client at a time).
bool Listens(const QByteArray& name) {
    // Where jackd on Linux puts its socket: jack_NAME_UID_0 in /dev/shm.
    const QByteArray path = "/dev/shm/jack_" + name + '_' + QByteArray::number(::getuid()) + "_0";
    sockaddr_un address{};
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return false;
    }
    const bool listens =
        ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return listens;
}

enum class Answer { Yes, No, Silent };

// Whether a server of the name answers now.
Answer Answers(const QByteArray& name) {
    auto answered = std::make_shared<bool>(false);
    if (!Request([answered, name, probe = UniqueName("probe")] {
            jack_status_t status{};
            jack_client_t* client = jack_client_open(
                probe.constData(), static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                &status, name.constData());
            if (client) {
                *answered = true;
                jack_client_close(client);
            }
        })) {
        return Answer::Silent;
    }
    return *answered ? Answer::Yes : Answer::No;
}

} // namespace

QString JackServer::Start(AsDefault asDefault) {
    jack_set_error_function(Quiet);
    jack_set_info_function(Quiet);
    QString failures;
    for (int slot = 0; slot < kServerNames; ++slot) {
        const QByteArray name = "zunovar-test-" + QByteArray::number(slot);
        if (Listens(name)) {
            continue; // another test's
        }
        const Outcome outcome = StartAs(name, failures);
        if (outcome == Outcome::Ready) {
            name_ = name;
            if (asDefault == AsDefault::Yes) {
                qputenv("JACK_DEFAULT_SERVER", name_);
            }
            return {};
        }
        if (outcome == Outcome::Failed) {
            return failures;
        }
        // Taken by another test in the meantime: the next name.
    }
    return QStringLiteral("no free JACK server name: ") + failures;
}

QString JackServer::StartUnlisted(const QByteArray& name) {
    jack_set_error_function(Quiet);
    jack_set_info_function(Quiet);
    QString failure;
    if (StartAs(name, failure) != Outcome::Ready) {
        return failure.isEmpty() ? QStringLiteral("jackd: the name is taken") : failure;
    }
    name_ = name;
    return {};
}

void JackServer::Pause() {
    if (process_.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(process_.processId()), SIGSTOP);
    }
}

void JackServer::Resume() {
    if (process_.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(process_.processId()), SIGCONT);
    }
}

QString JackServer::Output() {
    QFile file(outputFile_.fileName());
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // The end: a server under load reports every late cycle.
    constexpr qint64 kTail = 8192;
    file.seek(std::max<qint64>(0, file.size() - kTail));
    return QString::fromLocal8Bit(file.readAll());
}

JackServer::Outcome JackServer::StartAs(const QByteArray& name, QString& failure) {
    // No realtime scheduling: tests run without privileges for it. What it
    // prints goes to a file: a pipe that no one reads while the test runs
    // fills up with its reports of late cycles, and a server blocked on
    // writing the next one answers no client again.
    if (!outputFile_.open()) {
        failure = QStringLiteral("no file for jackd's output: ") + outputFile_.errorString();
        return Outcome::Failed;
    }
    outputFile_.resize(0);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(outputFile_.fileName(), QIODevice::Truncate);
#ifdef Q_OS_LINUX
    // A test that aborts never runs its destructors: the server is ended
    // with it, or it would stay behind.
    process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
#endif
    // Frames a cycle: 256 unless ZUNOVAR_JACK_PERIOD says otherwise (the
    // sanitizer build, whose slowed clients would otherwise miss cycles).
    const QString period = qEnvironmentVariableIsSet("ZUNOVAR_JACK_PERIOD")
                               ? qEnvironmentVariable("ZUNOVAR_JACK_PERIOD")
                               : QStringLiteral("256");
    process_.start(QStringLiteral("jackd"),
                   {QStringLiteral("-n"), QString::fromUtf8(name), QStringLiteral("--no-realtime"),
                    QStringLiteral("-d"), QStringLiteral("dummy"), QStringLiteral("-r"),
                    QStringLiteral("48000"), QStringLiteral("-p"), period});
    if (!process_.waitForStarted(10000)) {
        failure = QStringLiteral("jackd did not start: ") + process_.errorString();
        return Outcome::Failed;
    }
    // Ready once a client can join and jackd still runs (a jackd that found
    // the name taken ends at once, while a client may join the other one);
    // poll, jackd announces nothing reliable. Waiting on the process, not
    // sleeping, is what lets QProcess see that jackd has ended. With the
    // patience of the last probe, within 30 s.
    const QDeadlineTimer deadline(30000 - std::chrono::milliseconds(kRequestPatience).count());
    while (!deadline.hasExpired()) {
        if (process_.waitForFinished(100) || process_.state() == QProcess::NotRunning) {
            const QString output = Output();
            const bool full = output.contains(QLatin1String("Too many servers"));
            if (!full && output.contains(QLatin1String("server already active"))) {
                return Outcome::NameTaken;
            }
            QString hint;
            if (full) {
                hint = QStringLiteral(" (servers that were killed keep their places in JACK's "
                                      "registry: scripts/clean-stale-jack clears them)");
            }
            failure = QStringLiteral("jackd ended: ") + output + hint;
            return Outcome::Failed;
        }
        const Answer answer = Answers(name);
        if (answer == Answer::Silent) {
            failure = NoAnswer(name) + QStringLiteral(": ") + Output();
            return Outcome::Failed;
        }
        if (answer == Answer::Yes && !process_.waitForFinished(300)) {
            return Outcome::Ready;
        }
    }
    failure = QStringLiteral("jackd did not become ready: ") + Output();
    return Outcome::Failed;
}

void JackServer::Stop() {
    if (process_.state() == QProcess::NotRunning) {
        return;
    }
    Resume();
    process_.terminate();
    if (!process_.waitForFinished(10000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

DefaultJackServer::DefaultJackServer(const QByteArray& name)
    : saved_(qgetenv("JACK_DEFAULT_SERVER")),
      wasSet_(qEnvironmentVariableIsSet("JACK_DEFAULT_SERVER")) {
    qputenv("JACK_DEFAULT_SERVER", name);
}

DefaultJackServer::~DefaultJackServer() {
    if (wasSet_) {
        qputenv("JACK_DEFAULT_SERVER", saved_);
    } else {
        qunsetenv("JACK_DEFAULT_SERVER");
    }
}

QString JackMapperSetup::Start() {
    if (QString error = server.Start(); !error.isEmpty()) {
        return error;
    }
    receiver = std::make_unique<JackReceiver>(UniqueClientName("module"));
    QString error;
    output = xg::JackOutput::Connect(QString::fromUtf8(UniqueClientName("zunovar")), &error);
    if (!receiver->IsOpen() || !output) {
        return QStringLiteral("cannot set up the clients: ") + error + u' ' + receiver->Failure() +
               QStringLiteral("; the server's output: ") + server.Output();
    }
    if (!receiver->ConnectFrom(output->MapperName())) {
        return QStringLiteral("cannot connect the receiver to ") + output->MapperName() +
               QStringLiteral("; the server's output: ") + server.Output();
    }
    return {};
}

JackReceiver::Shared::~Shared() {
    if (ring) {
        jack_ringbuffer_free(ring);
    }
}

void JackReceiver::Close(Shared& shared) {
    if (shared.client) {
        jack_deactivate(shared.client);
        jack_client_close(shared.client);
        shared.client = nullptr;
    }
}

JackReceiver::JackReceiver(const QByteArray& clientName) : shared_(std::make_shared<Shared>()) {
    shared_->cycles.resize(std::size_t{1} << 20); // over 45 minutes of the test's cycles
    shared_->ring = jack_ringbuffer_create(1 << 20);
    const std::shared_ptr<Shared> shared = shared_;
    auto opened = std::make_shared<bool>(false);
    if (!Request(
            [shared, opened, clientName] {
                jack_status_t status{};
                shared->client =
                    jack_client_open(clientName.constData(), JackNoStartServer, &status);
                if (!shared->client) {
                    return;
                }
                shared->port = jack_port_register(shared->client, "in", JACK_DEFAULT_MIDI_TYPE,
                                                  JackPortIsInput, 0);
                jack_set_process_callback(shared->client, &JackReceiver::Process, shared.get());
                jack_set_xrun_callback(
                    shared->client,
                    [](void* arg) {
                        ++static_cast<Shared*>(arg)->xruns;
                        return 0;
                    },
                    shared.get());
                if (!shared->port || jack_activate(shared->client) != 0) {
                    jack_client_close(shared->client);
                    shared->client = nullptr;
                    return;
                }
                *opened = true;
            },
            [shared] { Close(*shared); })) {
        failure_ = QStringLiteral("the JACK server did not answer the receiver within %1 s")
                       .arg(kRequestPatience.count());
        return;
    }
    if (!*opened) {
        failure_ = QStringLiteral("the receiver cannot join the JACK server");
        return;
    }
    client_ = shared_->client;
    port_ = shared_->port;
    ring_ = shared_->ring;
}

JackReceiver::~JackReceiver() {
    if (client_ &&
        xg::RequestThread::Jack().Run([shared = shared_] { Close(*shared); }, {},
                                      kRequestPatience) == xg::RequestThread::Outcome::Refused) {
        // Given up, the request closes the client once the server answers;
        // refused, the client's callbacks may still run should the server
        // wake up, so what they touch is kept until the test ends.
        static auto* const kept = new std::vector<std::shared_ptr<Shared>>;
        kept->push_back(shared_);
    }
}

int JackReceiver::Process(std::uint32_t frames, void* arg) {
    auto* self = static_cast<Shared*>(arg);
    void* buffer = jack_port_get_buffer(self->port, frames);
    self->lost += jack_midi_get_lost_event_count(buffer);
    const std::uint32_t count = jack_midi_get_event_count(buffer);
    const jack_nframes_t cycleStart = jack_last_frame_time(self->client);
    const std::size_t cycle = self->cyclesNoted.load(std::memory_order_relaxed);
    if (cycle < self->cycles.size()) {
        self->cycles[cycle] = {cycleStart, jack_get_time()};
        self->cyclesNoted.store(cycle + 1, std::memory_order_release);
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0) {
            continue;
        }
        const auto length = static_cast<std::uint32_t>(event.size);
        const std::uint32_t frameTime = cycleStart + event.time;
        if (jack_ringbuffer_write_space(self->ring) < sizeof length + sizeof frameTime + length) {
            break; // the test will see the loss
        }
        jack_ringbuffer_write(self->ring, reinterpret_cast<const char*>(&length), sizeof length);
        jack_ringbuffer_write(self->ring, reinterpret_cast<const char*>(&frameTime),
                              sizeof frameTime);
        jack_ringbuffer_write(self->ring, reinterpret_cast<const char*>(event.buffer), length);
    }
    return 0;
}

std::uint32_t JackReceiver::SampleRate() const {
    return client_ ? jack_get_sample_rate(client_) : 0;
}

std::uint32_t JackReceiver::CycleFrames() const {
    return client_ ? jack_get_buffer_size(client_) : 0;
}

double JackReceiver::FrameClockLossMs(std::uint32_t from, std::uint32_t to) const {
    const std::vector<Shared::CycleNote>& cycles = shared_->cycles;
    const std::size_t count = shared_->cyclesNoted.load(std::memory_order_acquire);
    if (count == 0 || !client_) {
        return 0;
    }
    const double frameMicroseconds = 1e6 / std::max<std::uint32_t>(SampleRate(), 1);
    const std::uint32_t first = cycles[0].frame;
    // The loss by each cycle: the least, from that cycle on, of its wake-up
    // less its first frame's time (frames counted from the first noted, so
    // that the server's count may wrap around).
    std::vector<double> loss(count);
    double least = std::numeric_limits<double>::infinity();
    for (std::size_t i = count; i-- > 0;) {
        const double offset = static_cast<double>(cycles[i].microseconds) -
                              static_cast<double>(cycles[i].frame - first) * frameMicroseconds;
        least = std::min(least, offset);
        loss[i] = least;
    }
    // The cycle a frame time fell in: the last that started at or before it.
    const auto lossAt = [&](std::uint32_t frame) {
        std::size_t at = 0;
        while (at + 1 < count && cycles[at + 1].frame - first <= frame - first) {
            ++at;
        }
        return loss[at];
    };
    return (lossAt(to) - lossAt(from)) / 1000.0;
}

QString JackReceiver::PortName() const {
    return port_ ? QString::fromUtf8(jack_port_name(port_)) : QString();
}

bool JackReceiver::ConnectFrom(const QString& sourcePort) {
    const QByteArray source = sourcePort.toUtf8();
    if (!client_) {
        return false;
    }
    auto result = std::make_shared<int>(-1);
    if (!Request([shared = shared_, source, result] {
            *result =
                jack_connect(shared->client, source.constData(), jack_port_name(shared->port));
        }) ||
        *result != 0) {
        return false;
    }
    // The server takes a new connection into the running graph only at the
    // start of a later cycle; asking about it reads that graph.
    const QDeadlineTimer deadline(10000);
    while (!jack_port_connected_to(port_, source.constData())) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(5);
    }
    return true;
}

std::vector<xg::Bytes> JackReceiver::Collect(std::size_t count,
                                             std::chrono::milliseconds patience) {
    const QDeadlineTimer deadline(patience);
    for (;;) {
        std::uint32_t length = 0;
        std::uint32_t frameTime = 0;
        while (jack_ringbuffer_read_space(ring_) >= sizeof length) {
            jack_ringbuffer_peek(ring_, reinterpret_cast<char*>(&length), sizeof length);
            if (jack_ringbuffer_read_space(ring_) < sizeof length + sizeof frameTime + length) {
                break;
            }
            jack_ringbuffer_read_advance(ring_, sizeof length);
            jack_ringbuffer_read(ring_, reinterpret_cast<char*>(&frameTime), sizeof frameTime);
            xg::Bytes bytes(length);
            jack_ringbuffer_read(ring_, reinterpret_cast<char*>(bytes.data()), length);
            received_.push_back(std::move(bytes));
            frameTimes_.push_back(frameTime);
        }
        if (received_.size() >= count || deadline.hasExpired()) {
            return received_;
        }
        QThread::msleep(5);
    }
}

std::vector<xg::Bytes> JackReceiver::CollectAndLinger(std::size_t count,
                                                      std::chrono::milliseconds patience) {
    Collect(count, patience);
    // Some twenty cycles of the test server.
    return Collect(count + 1, std::chrono::milliseconds(100));
}

} // namespace testing
