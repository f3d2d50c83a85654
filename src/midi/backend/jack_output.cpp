// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/backend/jack_output.h"

#include "midi/backend/request_thread.h"
#include "midi/split_messages.h"

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace xg {

namespace {

using Clock = std::chrono::steady_clock;

// Generous: a server under load may skip a few cycles, but a send must not
// hang the program when the server has stopped answering.
constexpr auto kPatience = std::chrono::seconds(3);
constexpr auto kPollInterval = std::chrono::microseconds(200);
constexpr std::size_t kQueueBytes = 1 << 16;
constexpr std::uint32_t kLargestMessage = 1 << 12;

// Each queued message: this header, then its bytes. The messages of one
// send go at one frame: all but the first are marked as going with the one
// before. Its time (a timed send's own, or when it was sent) is on the
// server's clock (jack_get_time), in microseconds; 0 for a send to go as
// soon as it can.
struct QueuedHeader {
    std::uint32_t lane;
    std::uint32_t length;
    std::uint32_t withPrevious;
    std::uint32_t unused;
    std::uint64_t due;
};

// A timed send reaches the queue before the cycle that holds its time
// starts, which may be a whole period before that time, and a period more
// covers a wake-up of the sender that came late by that much; the margin
// covers the sender being busy longer: the sender wakes up in the
// window's event loop, which painting may hold up for tens of
// milliseconds, and on a loaded machine a wake-up comes that late too.
constexpr int kLeadPeriods = 2;
constexpr auto kLeadMargin = std::chrono::milliseconds(40);

// What one event takes in a JACK MIDI buffer besides its bytes, rounded up.
constexpr std::size_t kEventOverhead = 16;

void Quiet(const char*) {}

template <typename Ready> bool WaitUntil(Ready ready) {
    const auto deadline = Clock::now() + kPatience;
    while (!ready()) {
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

} // namespace

std::unique_ptr<JackOutput> JackOutput::Connect(const QString& clientName, QString* error) {
    std::unique_ptr<JackOutput> output(new JackOutput);
    if (!output->Start(clientName)) {
        if (error) {
            *error = output->error_.words;
        }
        return nullptr;
    }
    return output;
}

QString JackOutput::NoAnswerText() {
    return QStringLiteral("the JACK server does not answer");
}

JackOutput::~JackOutput() {
    Drain();
    Stop();
}

JackOutput::Client::~Client() {
    if (queue) {
        jack_ringbuffer_free(queue);
    }
}

namespace {

// Closes a client that a request opened; on the request thread.
template <typename Client> void CloseClient(Client& client) {
    if (client.handle) {
        if (!client.dead) {
            jack_deactivate(client.handle);
        }
        jack_client_close(client.handle);
        client.handle = nullptr;
    }
}

// Clients whose closing was refused (an earlier request to the server was
// overdue): their callbacks may still run should the server wake up, so
// what those touch is kept until the process ends.
template <typename Client> void KeepUntilTheEnd(std::shared_ptr<Client> client) {
    static std::mutex mutex;
    static auto* const kept = new std::vector<std::shared_ptr<Client>>;
    const std::lock_guard lock(mutex);
    kept->push_back(std::move(client));
}

} // namespace

bool JackOutput::Start(const QString& clientName) {
    // libjack talks on standard error by itself; this program stays quiet.
    jack_set_error_function(Quiet);
    jack_set_info_function(Quiet);

    clientName_ = clientName;
    // The request's own: it may run on after this call has given up.
    auto client = std::make_shared<Client>();
    auto failure = std::make_shared<PortError>();
    const RequestThread::Outcome outcome = RequestThread::Jack().Run(
        [client, failure, name = clientName.toUtf8()] {
            jack_status_t status{};
            client->handle = jack_client_open(name.constData(), JackNoStartServer, &status);
            if (!client->handle) {
                *failure = {PortError::Kind::NoMidiSystem,
                            QStringLiteral("no JACK server is running")};
                return;
            }
            client->queue = jack_ringbuffer_create(kQueueBytes);
            static constexpr const char* kPortNames[kLaneCount] = {kMapperPortName, "Output"};
            for (int lane = 0; lane < kLaneCount; ++lane) {
                client->ports[lane] = jack_port_register(
                    client->handle, kPortNames[lane], JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
            }
            if (!client->queue || !client->ports[kMapperLane] || !client->ports[kDeviceLane] ||
                jack_set_process_callback(client->handle, &JackOutput::Process, client.get()) !=
                    0) {
                *failure = {PortError::Kind::CannotSetUp,
                            QStringLiteral("cannot register the JACK ports")};
                CloseClient(*client);
                return;
            }
            jack_on_info_shutdown(
                client->handle,
                [](jack_status_t code, const char* reason, void* arg) {
                    ShutDown(static_cast<int>(code), reason, arg);
                },
                client.get());
            if (jack_activate(client->handle) != 0) {
                *failure = {PortError::Kind::CannotSetUp,
                            QStringLiteral("cannot activate the JACK client")};
                CloseClient(*client);
            }
        },
        [client] { CloseClient(*client); }, kServerPatience);
    if (outcome != RequestThread::Outcome::Done) {
        error_ = {PortError::Kind::NoAnswer, NoAnswerText()};
        return false;
    }
    if (failure->kind != PortError::Kind::None) {
        error_ = *failure;
        return false;
    }
    client_ = std::move(client);
    return true;
}

void JackOutput::Stop() {
    if (std::shared_ptr<Client> client = std::move(client_)) {
        // Given up, the request closes the client when the server answers
        // again; refused, the client stays as it is until the process ends.
        if (RequestThread::Jack().Run([client] { CloseClient(*client); }, {}, kServerPatience) ==
            RequestThread::Outcome::Refused) {
            KeepUntilTheEnd(std::move(client));
        }
    }
    connectedTo_.clear();
    written_ = 0;
    open_ = false;
}

int JackOutput::Process(std::uint32_t frames, void* arg) {
    auto* self = static_cast<Client*>(arg);
    void* buffers[kLaneCount];
    for (int lane = 0; lane < kLaneCount; ++lane) {
        buffers[lane] = jack_port_get_buffer(self->ports[lane], frames);
        jack_midi_clear_buffer(buffers[lane]);
    }
    // A receiver connected to both ports gets them merged into one buffer of
    // the same size as each of ours, so the two together carry no more in a
    // cycle than one buffer holds; the rest waits for the next cycle.
    const std::size_t capacity = jack_midi_max_event_size(buffers[kMapperLane]);
    std::size_t budget = capacity;
    // The span of this cycle on the server's clock, for placing sends: a
    // time within it falls on the frame as far into the cycle as the time
    // is into the span. It is where the frame clock puts the cycle, by the
    // earliest the callback has run against that clock (see the class):
    // the server's own estimate follows every wake-up that came late, and
    // with it the frames that sends land on.
    const jack_time_t now = jack_get_time();
    const jack_nframes_t cycleStart = jack_last_frame_time(self->handle);
    const double frameMicroseconds =
        1e6 / static_cast<double>(std::max<jack_nframes_t>(jack_get_sample_rate(self->handle), 1));
    // Frames since the first cycle; the server's count wraps around.
    if (self->cycleCount > 0) {
        self->framesRun += static_cast<jack_nframes_t>(cycleStart - self->lastCycleStart);
    }
    self->lastCycleStart = cycleStart;
    const double firstFrameTime = static_cast<double>(self->framesRun) * frameMicroseconds;
    const std::uint64_t window =
        static_cast<std::uint64_t>(1e6 / (static_cast<double>(frames) * frameMicroseconds)) + 1;
    const double floor =
        self->floor.Add(self->cycleCount++, static_cast<double>(now) - firstFrameTime, window);
    const double cycleTime = std::min(firstFrameTime + floor, static_cast<double>(now));
    const double periodMicroseconds = static_cast<double>(frames) * frameMicroseconds;
    const double nextCycleTime = cycleTime + periodMicroseconds;
    // One send a frame keeps their order when a receiver merges both ports;
    // the messages of a send go at the same frame, one event each, in order.
    jack_nframes_t frame = 0;
    bool frameTaken = false;
    for (;;) {
        QueuedHeader header{};
        const std::size_t available = jack_ringbuffer_read_space(self->queue);
        if (available < sizeof header) {
            break;
        }
        jack_ringbuffer_peek(self->queue, reinterpret_cast<char*>(&header), sizeof header);
        if (available < sizeof header + header.length) {
            break;
        }
        if (!header.withPrevious) {
            jack_nframes_t wanted = 0;
            if (header.due != 0) {
                // One period on (see the class).
                const double due = static_cast<double>(header.due) + periodMicroseconds;
                if (due >= nextCycleTime) {
                    break; // for a later cycle; what was sent after it waits too
                }
                if (due > cycleTime) {
                    wanted =
                        std::min(static_cast<jack_nframes_t>((due - cycleTime) / frameMicroseconds),
                                 frames - 1);
                }
            }
            const jack_nframes_t place = std::max(frameTaken ? frame + 1 : frame, wanted);
            if (place >= frames) {
                break;
            }
            frame = place;
            frameTaken = false;
        }
        const std::size_t cost = header.length + kEventOverhead;
        if (cost > budget && budget < capacity) {
            break;
        }
        budget = cost > budget ? 0 : budget - cost;
        void* buffer = buffers[header.lane];
        jack_midi_data_t* event = jack_midi_event_reserve(buffer, frame, header.length);
        if (!event) {
            if (jack_midi_get_event_count(buffer) > 0) {
                break; // no room left in this cycle: the rest goes in the next
            }
            // Larger than the port can ever carry: it cannot be delivered.
            jack_ringbuffer_read_advance(self->queue, sizeof header + header.length);
        } else {
            jack_ringbuffer_read_advance(self->queue, sizeof header);
            jack_ringbuffer_read(self->queue, reinterpret_cast<char*>(event), header.length);
        }
        frameTaken = true;
        self->taken.fetch_add(1, std::memory_order_release);
    }
    self->cycles.fetch_add(1, std::memory_order_release);
    return 0;
}

void JackOutput::ShutDown(int, const char*, void* arg) {
    static_cast<Client*>(arg)->dead = true;
}

bool JackOutput::ServerGone() const {
    return client_ && client_->dead;
}

bool JackOutput::WaitForCycles(std::uint64_t count) {
    Client& client = *client_;
    const std::uint64_t target = client.cycles.load(std::memory_order_acquire) + count;
    return WaitUntil([&] {
               return client.dead || client.cycles.load(std::memory_order_acquire) >= target;
           }) &&
           !client.dead;
}

bool JackOutput::Drain() {
    if (!Alive()) {
        return false;
    }
    Client& client = *client_;
    if (!WaitUntil([&] {
            return client.dead || client.taken.load(std::memory_order_acquire) >= written_;
        })) {
        return false;
    }
    // The cycle that took the last message ends, and with it every receiver's
    // reading of it, before the next cycle after that begins.
    return WaitForCycles(2);
}

QStringList JackOutput::DeviceNames() {
    QStringList names;
    if (!Alive()) {
        return names;
    }
    if (const char** ports =
            jack_get_ports(client_->handle, nullptr, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput)) {
        for (const char** p = ports; *p; ++p) {
            names << QString::fromUtf8(*p);
        }
        jack_free(ports);
    }
    return names;
}

std::optional<QStringList> JackOutput::MapperConnections() {
    if (!Alive()) {
        return std::nullopt;
    }
    QStringList names;
    if (const char** ports =
            jack_port_get_all_connections(client_->handle, client_->ports[kMapperLane])) {
        for (const char** p = ports; *p; ++p) {
            names << QString::fromUtf8(*p);
        }
        jack_free(ports);
    }
    return names;
}

QString JackOutput::ClientName() const {
    return client_ ? QString::fromUtf8(jack_get_client_name(client_->handle)) : clientName_;
}

QString JackOutput::MapperName() const {
    return client_ ? QString::fromUtf8(jack_port_name(client_->ports[kMapperLane]))
                   : MapperPortFullName(clientName_);
}

QString JackOutput::DevicePortName() const {
    return client_ ? QString::fromUtf8(jack_port_name(client_->ports[kDeviceLane])) : QString();
}

bool JackOutput::ConnectDevicePort(const QByteArray& target) {
    const std::shared_ptr<Client> client = client_;
    jack_port_t* port = client->ports[kDeviceLane];
    if (connectedTo_ == target && jack_port_connected_to(port, target.constData())) {
        return true;
    }
    const QByteArray own = jack_port_name(port);
    const QByteArray previous = std::exchange(connectedTo_, QByteArray());
    if (!previous.isEmpty()) {
        // Whatever is still on its way to the previous device arrives first.
        Drain();
    }
    auto result = std::make_shared<int>(-1);
    if (RequestThread::Jack().Run(
            [client, own, previous, target, result] {
                if (!previous.isEmpty()) {
                    jack_disconnect(client->handle, own.constData(), previous.constData());
                }
                *result = jack_connect(client->handle, own.constData(), target.constData());
            },
            {}, kServerPatience) != RequestThread::Outcome::Done) {
        error_ = {PortError::Kind::NoAnswer, NoAnswerText()};
        return false;
    }
    if (*result != 0 && *result != EEXIST) {
        error_ = {PortError::Kind::CannotConnect,
                  QStringLiteral("cannot connect to %1").arg(QString::fromUtf8(target))};
        return false;
    }
    connectedTo_ = target;
    // The server takes a new connection into the running graph at the start
    // of a cycle, and only when the graph of the cycle before has finished,
    // which under load can take a while. Asking about the connection reads
    // the running graph, so wait until it is there.
    if (!WaitUntil(
            [&] { return client->dead || jack_port_connected_to(port, target.constData()); }) ||
        client->dead) {
        error_ = {PortError::Kind::CannotConnect,
                  QStringLiteral("the connection to %1 did not take effect")
                      .arg(QString::fromUtf8(target))};
        connectedTo_.clear();
        return false;
    }
    return true;
}

bool JackOutput::Open(DeviceNumber device) {
    open_ = false;
    if (!Alive()) {
        // The server went away (or never was): try to join it again.
        Stop();
        if (!Start(clientName_)) {
            return false;
        }
    }
    if (device == kMidiMapper) {
        lane_ = kMapperLane;
        open_ = true;
        return true;
    }
    const QStringList devices = DeviceNames();
    if (device < 0 || device >= devices.size()) {
        error_ = {PortError::Kind::NoSuchDevice,
                  QStringLiteral("no such device (the JACK server lists %1 MIDI input ports)")
                      .arg(devices.size())};
        return false;
    }
    if (!ConnectDevicePort(devices.at(device).toUtf8())) {
        return false;
    }
    lane_ = kDeviceLane;
    open_ = true;
    return true;
}

bool JackOutput::Send(ByteView bytes) {
    return Queue(bytes, Alive() ? jack_get_time() : 0);
}

bool JackOutput::SendAt(ByteView bytes, PortTime at) {
    if (!Alive()) {
        return Queue(bytes, 0); // which says why it cannot
    }
    // The server's clock need not be the steady clock: the time is carried
    // over as the distance from now.
    const auto now = std::chrono::duration_cast<PortTime>(Clock::now().time_since_epoch());
    const jack_time_t serverNow = jack_get_time();
    const auto ahead = std::max<PortTime::rep>((at - now).count(), 0);
    return Queue(bytes, serverNow + static_cast<jack_time_t>(ahead));
}

std::chrono::microseconds JackOutput::ScheduleLead() {
    if (!Alive()) {
        return std::chrono::microseconds{0};
    }
    const jack_nframes_t rate = jack_get_sample_rate(client_->handle);
    const std::chrono::microseconds period(
        rate == 0 ? 0 : std::int64_t{jack_get_buffer_size(client_->handle)} * 1'000'000 / rate);
    return kLeadPeriods * period + kLeadMargin;
}

bool JackOutput::Queue(ByteView bytes, jack_time_t due) {
    if (!open_) {
        error_ = {PortError::Kind::NotOpen, QStringLiteral("the device is not open")};
        return false;
    }
    if (!Alive()) {
        error_ = {PortError::Kind::ServerGone, QStringLiteral("the JACK server has gone away")};
        return false;
    }
    if (bytes.empty()) {
        return true;
    }
    if (bytes.size() > kLargestMessage) {
        error_ = {PortError::Kind::NotAMessage, QStringLiteral("message too long for JACK")};
        return false;
    }
    // JACK receivers read one message an event, so the messages of the
    // buffer are queued one by one, all at once, so that the process
    // callback never finds only some of them.
    const std::vector<Bytes> messages = SplitMessages(bytes);
    QByteArray queued;
    queued.reserve(static_cast<qsizetype>(bytes.size() + messages.size() * sizeof(QueuedHeader)));
    for (const Bytes& message : messages) {
        const QueuedHeader header{lane_, static_cast<std::uint32_t>(message.size()),
                                  queued.isEmpty() ? 0U : 1U, 0U, due};
        queued.append(reinterpret_cast<const char*>(&header), sizeof header);
        queued.append(reinterpret_cast<const char*>(message.data()),
                      static_cast<qsizetype>(message.size()));
    }
    const auto needed = static_cast<std::size_t>(queued.size());
    Client& client = *client_;
    if (!WaitUntil(
            [&] { return client.dead || jack_ringbuffer_write_space(client.queue) >= needed; }) ||
        client.dead) {
        error_ = client.dead
                     ? PortError{PortError::Kind::ServerGone,
                                 QStringLiteral("the JACK server has gone away")}
                     : PortError{PortError::Kind::NotTaken,
                                 QStringLiteral("the JACK server does not take the message")};
        return false;
    }
    // Copied first and made readable in one step: a plain write that wraps
    // around the end of the queue shows its first part early.
    jack_ringbuffer_data_t parts[2];
    jack_ringbuffer_get_write_vector(client.queue, parts);
    const std::size_t first = std::min(needed, parts[0].len);
    std::memcpy(parts[0].buf, queued.constData(), first);
    if (needed > first) {
        std::memcpy(parts[1].buf, queued.constData() + first, needed - first);
    }
    jack_ringbuffer_write_advance(client.queue, needed);
    written_ += messages.size();
    return true;
}

void JackOutput::Close() {
    open_ = false;
}

} // namespace xg
