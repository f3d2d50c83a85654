// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/backend/alsa_output.h"

#include "midi/device_names.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

namespace xg {

namespace {

using Clock = AlsaOutput::Clock;

// How long a send waits for a receiver that has no room, before it fails.
constexpr auto kPatience = std::chrono::seconds(3);
constexpr auto kRetryInterval = std::chrono::microseconds(500);
// Larger system exclusive messages go out as events of this many bytes,
// which every receiver joins again.
constexpr std::size_t kEventBytes = 256;
// The queue delivers a timed send itself: it only has to be on the queue
// in time, whatever keeps the sender late. The sender wakes up in the
// window's event loop, which painting may hold up for tens of
// milliseconds, and on a loaded machine a wake-up comes that late too.
constexpr auto kScheduleLead = std::chrono::milliseconds(40);
// How long after its time a scheduled event may still be waiting on the
// queue, for all the program knows (the queue's timer ticks on its own).
constexpr auto kDeliveryMargin = std::chrono::milliseconds(5);
constexpr std::int64_t kNanoseconds = 1'000'000'000;

// alsa-lib prints its errors on standard error by itself; not here.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

// What the sequencer says when a receiver has no room for an event yet.
bool IsFull(int code) {
    return code == -EAGAIN || code == -ENOMEM || code > 0;
}

struct ListedPort {
    QString name;
    int client;
    int port;
};

// Every port that takes MIDI from others (writable, open to connections),
// in the order the sequencer lists them, named "client:port c:p". The
// System client (timer and announcements) is left out.
std::vector<ListedPort> ListPorts(snd_seq_t* seq) {
    std::vector<ListedPort> ports;
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    constexpr unsigned int kTypes =
        SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_SYNTH | SND_SEQ_PORT_TYPE_APPLICATION;
    constexpr unsigned int kCaps = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == SND_SEQ_CLIENT_SYSTEM) {
            continue;
        }
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            if ((snd_seq_port_info_get_type(port) & kTypes) == 0 ||
                (snd_seq_port_info_get_capability(port) & kCaps) != kCaps) {
                continue;
            }
            const int number = snd_seq_port_info_get_port(port);
            ports.push_back({QStringLiteral("%1:%2 %3:%4")
                                 .arg(QString::fromUtf8(snd_seq_client_info_get_name(client)),
                                      QString::fromUtf8(snd_seq_port_info_get_name(port)))
                                 .arg(id)
                                 .arg(number),
                             id, number});
        }
    }
    return ports;
}

} // namespace

std::unique_ptr<AlsaOutput> AlsaOutput::Connect(const QString& clientName, QString* error) {
    std::unique_ptr<AlsaOutput> output(new AlsaOutput);
    if (!output->Start(clientName)) {
        if (error) {
            *error = output->error_.words;
        }
        return nullptr;
    }
    return output;
}

bool AlsaOutput::Start(const QString& clientName) {
    snd_lib_error_set_handler(QuietAlsa);
    clientName_ = clientName;
    // Non-blocking: a receiver without room must not hold the program.
    int result = snd_seq_open(&seq_, "default", SND_SEQ_OPEN_OUTPUT, SND_SEQ_NONBLOCK);
    if (result < 0) {
        seq_ = nullptr;
        error_ =
            Failure(PortError::Kind::NoMidiSystem, "the ALSA sequencer cannot be opened", result);
        return false;
    }
    snd_seq_set_client_name(seq_, clientName.toUtf8().constData());
    constexpr unsigned int kType = SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION;
    mapperPort_ = snd_seq_create_simple_port(
        seq_, kMapperPortName, SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ, kType);
    // Only this program connects the device port, so patchbays do not
    // offer it for connections of their own.
    devicePort_ = snd_seq_create_simple_port(seq_, kDevicePortName, SND_SEQ_PORT_CAP_READ, kType);
    if (mapperPort_ < 0 || devicePort_ < 0) {
        error_ = Failure(PortError::Kind::CannotSetUp, "cannot create the ALSA sequencer ports",
                         mapperPort_ < 0 ? mapperPort_ : devicePort_);
        return false;
    }
    result = snd_midi_event_new(kEventBytes, &encoder_);
    if (result < 0) {
        encoder_ = nullptr;
        error_ = Failure(PortError::Kind::CannotSetUp, "cannot make a MIDI event encoder", result);
        return false;
    }
    // The queue for timed sends, running from now on. Without one, timed
    // sends wait for their time and go straight, as a port that cannot
    // schedule does.
    queue_ = snd_seq_alloc_named_queue(seq_, clientName.toUtf8().constData());
    if (queue_ >= 0 && (snd_seq_start_queue(seq_, queue_, nullptr) < 0 ||
                        !DrainWithin(Clock::now() + kPatience) || !QueueNow())) {
        snd_seq_free_queue(seq_, queue_);
        queue_ = -1;
    }
    return true;
}

AlsaOutput::~AlsaOutput() {
    Close();
    if (seq_) {
        ReleaseLingering();
        if (queue_ >= 0) {
            snd_seq_free_queue(seq_, queue_);
        }
    }
    if (encoder_) {
        snd_midi_event_free(encoder_);
    }
    if (seq_) {
        snd_seq_close(seq_);
    }
}

PortError AlsaOutput::Failure(PortError::Kind kind, const char* what, int code) const {
    return {kind, QStringLiteral("%1: %2").arg(QString::fromUtf8(what),
                                               QString::fromUtf8(snd_strerror(code)))};
}

QStringList AlsaOutput::DeviceNames() {
    QStringList names;
    for (const ListedPort& port : ListPorts(seq_)) {
        names << port.name;
    }
    return names;
}

QString AlsaOutput::MapperName() const {
    return MapperPortFullName(clientName_);
}

QString AlsaOutput::StableName(const QString& listed) const {
    return WithoutAlsaNumbers(listed);
}

std::optional<QStringList> AlsaOutput::MapperConnections() {
    const int self = snd_seq_client_id(seq_);
    if (self < 0) {
        return std::nullopt;
    }
    snd_seq_query_subscribe_t* query = nullptr;
    snd_seq_query_subscribe_alloca(&query);
    snd_seq_addr_t root{static_cast<unsigned char>(self), static_cast<unsigned char>(mapperPort_)};
    snd_seq_query_subscribe_set_root(query, &root);
    snd_seq_query_subscribe_set_type(query, SND_SEQ_QUERY_SUBS_READ);
    snd_seq_query_subscribe_set_index(query, 0);
    snd_seq_client_info_t* client = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_t* port = nullptr;
    snd_seq_port_info_alloca(&port);
    QStringList names;
    while (snd_seq_query_port_subscribers(seq_, query) >= 0) {
        const snd_seq_addr_t* address = snd_seq_query_subscribe_get_addr(query);
        if (snd_seq_get_any_client_info(seq_, address->client, client) >= 0 &&
            snd_seq_get_any_port_info(seq_, address->client, address->port, port) >= 0) {
            names << QStringLiteral("%1:%2").arg(
                QString::fromUtf8(snd_seq_client_info_get_name(client)),
                QString::fromUtf8(snd_seq_port_info_get_name(port)));
        } else {
            names << QStringLiteral("%1:%2").arg(address->client).arg(address->port);
        }
        snd_seq_query_subscribe_set_index(query, snd_seq_query_subscribe_get_index(query) + 1);
    }
    return names;
}

bool AlsaOutput::Open(DeviceNumber device) {
    Close();
    if (device == kMidiMapper) {
        ReleaseLingering();
        open_ = true;
        return true;
    }
    const std::vector<ListedPort> ports = ListPorts(seq_);
    if (device < 0 || static_cast<std::size_t>(device) >= ports.size()) {
        error_ = {PortError::Kind::NoSuchDevice,
                  QStringLiteral("no such device (the ALSA sequencer lists %1 output ports)")
                      .arg(ports.size())};
        return false;
    }
    const ListedPort& port = ports[static_cast<std::size_t>(device)];
    // Still connected for its timed sends, the same device is taken over
    // as it is; another one is let go once they have been delivered.
    const Address address{port.client, port.port};
    ReleaseLingering(&address);
    const int result = snd_seq_connect_to(seq_, devicePort_, port.client, port.port);
    if (result < 0 && result != -EBUSY) {
        error_ = {PortError::Kind::CannotConnect,
                  QStringLiteral("cannot connect to %1: %2")
                      .arg(port.name, QString::fromUtf8(snd_strerror(result)))};
        return false;
    }
    device_ = {port.client, port.port};
    deviceName_ = port.name;
    open_ = true;
    return true;
}

bool AlsaOutput::Output(snd_seq_event_t* event, Deadline deadline) {
    for (;;) {
        // Writes out what is waiting when the buffer has no room for this.
        const int result = snd_seq_event_output(seq_, event);
        if (result >= 0) {
            return true;
        }
        if (!IsFull(result) || Clock::now() > deadline) {
            return Fail(result);
        }
        std::this_thread::sleep_for(kRetryInterval);
    }
}

bool AlsaOutput::DrainWithin(Deadline deadline) {
    for (;;) {
        const int result = snd_seq_drain_output(seq_);
        if (result == 0) {
            return true;
        }
        if (!IsFull(result) || Clock::now() > deadline) {
            return Fail(result);
        }
        std::this_thread::sleep_for(kRetryInterval);
    }
}

bool AlsaOutput::Fail(int code) {
    // Nothing of this message may arrive later, least of all at another
    // device.
    snd_seq_drop_output(seq_);
    if (code == -ENOENT && !deviceName_.isEmpty()) {
        error_ = {PortError::Kind::DeviceGone, QStringLiteral("%1 went away").arg(deviceName_)};
    } else if (IsFull(code)) {
        error_ = {PortError::Kind::NotTaken,
                  QStringLiteral("the receiver did not take the message within %1 s")
                      .arg(std::chrono::seconds(kPatience).count())};
    } else {
        error_ = Failure(PortError::Kind::Refused, "the ALSA sequencer refused the message", code);
    }
    return false;
}

bool AlsaOutput::Send(ByteView bytes) {
    // Behind the timed sends still waiting, not past them.
    return Put(bytes, Scheduled() ? std::optional(lastScheduled_) : std::nullopt);
}

bool AlsaOutput::SendAt(ByteView bytes, PortTime at) {
    const std::optional<std::int64_t> queueNow = queue_ >= 0 ? QueueNow() : std::nullopt;
    if (!open_ || !queueNow) {
        return OutputPort::SendAt(bytes, at);
    }
    // The queue's time runs on a timer of its own: the time is carried over
    // as the distance from now.
    const Clock::time_point now = Clock::now();
    const std::chrono::nanoseconds ahead =
        std::max(std::chrono::nanoseconds(std::chrono::time_point<Clock, PortTime>(at) - now),
                 std::chrono::nanoseconds(0));
    std::int64_t time = *queueNow + ahead.count();
    // Never before a send scheduled earlier: at the same time, the queue
    // keeps the order they came in.
    if (Scheduled()) {
        time = std::max(time, lastScheduled_);
    }
    if (!Put(bytes, time)) {
        return false;
    }
    lastScheduled_ = time;
    scheduledUntil_ = std::max(scheduledUntil_, now + std::chrono::nanoseconds(time - *queueNow));
    timedSinceOpen_ = true;
    return true;
}

std::chrono::microseconds AlsaOutput::ScheduleLead() {
    return queue_ >= 0 ? std::chrono::microseconds(kScheduleLead) : std::chrono::microseconds(0);
}

std::optional<std::int64_t> AlsaOutput::QueueNow() {
    snd_seq_queue_status_t* status = nullptr;
    snd_seq_queue_status_alloca(&status);
    if (snd_seq_get_queue_status(seq_, queue_, status) < 0) {
        return std::nullopt;
    }
    const snd_seq_real_time_t* time = snd_seq_queue_status_get_real_time(status);
    return std::int64_t{time->tv_sec} * kNanoseconds + std::int64_t{time->tv_nsec};
}

bool AlsaOutput::Scheduled() const {
    return Clock::now() < scheduledUntil_ + kDeliveryMargin;
}

bool AlsaOutput::DeliveredWithin(Deadline deadline) {
    snd_seq_client_pool_t* pool = nullptr;
    snd_seq_client_pool_alloca(&pool);
    for (;;) {
        if (snd_seq_get_client_pool(seq_, pool) < 0) {
            return false;
        }
        // Every cell of the client's output pool is free again once the
        // sequencer has handed on every event that waited.
        if (snd_seq_client_pool_get_output_free(pool) >=
            snd_seq_client_pool_get_output_pool(pool)) {
            return true;
        }
        if (Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(kRetryInterval);
    }
}

void AlsaOutput::ReleaseLingering(const Address* keep) {
    if (lingering_.client < 0) {
        return;
    }
    if (!keep || keep->client != lingering_.client || keep->port != lingering_.port) {
        DeliveredWithin(std::max(Clock::now(), scheduledUntil_) + kPatience);
        snd_seq_disconnect_to(seq_, devicePort_, lingering_.client, lingering_.port);
    }
    lingering_ = {};
}

bool AlsaOutput::Drain() {
    if (!seq_) {
        return true;
    }
    const bool delivered = DeliveredWithin(std::max(Clock::now(), scheduledUntil_) + kPatience);
    ReleaseLingering();
    return delivered;
}

bool AlsaOutput::Put(ByteView bytes, std::optional<std::int64_t> time) {
    if (!open_) {
        error_ = {PortError::Kind::NotOpen, QStringLiteral("the device is not open")};
        return false;
    }
    // One patience for the whole message, however many events it makes.
    const Deadline deadline = Clock::now() + kPatience;
    snd_midi_event_reset_encode(encoder_);
    bool waiting = false; // the encoder holds bytes of an event not yet whole
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        const long used = snd_midi_event_encode(encoder_, bytes.data() + offset,
                                                static_cast<long>(bytes.size() - offset), &event);
        if (used <= 0) {
            snd_seq_drop_output(seq_);
            error_ = {PortError::Kind::NotAMessage, QStringLiteral("not a MIDI message")};
            return false;
        }
        offset += static_cast<std::size_t>(used);
        waiting = event.type == SND_SEQ_EVENT_NONE;
        if (waiting) {
            continue;
        }
        snd_seq_ev_set_source(
            &event, static_cast<unsigned char>(device_.client < 0 ? mapperPort_ : devicePort_));
        if (device_.client < 0) {
            snd_seq_ev_set_subs(&event);
        } else {
            // To the device itself, not to whatever this port is connected
            // to: a device that is gone then fails the write.
            snd_seq_ev_set_dest(&event, static_cast<unsigned char>(device_.client),
                                static_cast<unsigned char>(device_.port));
        }
        if (time) {
            snd_seq_real_time_t at{static_cast<unsigned int>(*time / kNanoseconds),
                                   static_cast<unsigned int>(*time % kNanoseconds)};
            // What snd_seq_ev_schedule_real(&event, queue_, 0, &at) does,
            // written out: its macro does not convert cleanly.
            constexpr unsigned int kTimeBits = SND_SEQ_TIME_STAMP_MASK | SND_SEQ_TIME_MODE_MASK;
            event.flags = static_cast<unsigned char>(
                (event.flags & ~kTimeBits) | SND_SEQ_TIME_STAMP_REAL | SND_SEQ_TIME_MODE_ABS);
            event.time.time = at;
            event.queue = static_cast<unsigned char>(queue_);
        } else {
            snd_seq_ev_set_direct(&event);
        }
        if (!Output(&event, deadline)) {
            return false;
        }
    }
    if (waiting) {
        snd_seq_drop_output(seq_);
        error_ = {PortError::Kind::NotAMessage,
                  QStringLiteral("the message ends before it is complete")};
        return false;
    }
    return DrainWithin(deadline);
}

void AlsaOutput::Close() {
    if (device_.client >= 0 && seq_) {
        if (timedSinceOpen_ && Scheduled()) {
            // Its timed sends wait on the queue, and a kernel port takes
            // them only while it is connected.
            lingering_ = device_;
        } else {
            snd_seq_disconnect_to(seq_, devicePort_, device_.client, device_.port);
        }
    }
    timedSinceOpen_ = false;
    device_ = {};
    deviceName_.clear();
    open_ = false;
}

} // namespace xg
