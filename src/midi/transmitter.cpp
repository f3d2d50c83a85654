// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/transmitter.h"

#include "midi/device_names.h"

#include <algorithm>
#include <utility>

namespace xg {

namespace {

QString DeviceLabel(DeviceNumber device, const QString& name) {
    if (device == kMidiMapper) {
        return QStringLiteral("-1 (%1)").arg(QLatin1String(kMapperPortName));
    }
    return name.isEmpty() ? QString::number(device)
                          : QStringLiteral("%1 (\"%2\")").arg(QString::number(device), name);
}

// The queue's name for the device of a choice: a device by name is one
// device whatever number it has.
PacingQueue::DeviceKey DeviceKey(const DeviceChoice& choice) {
    return choice.IsNamed() ? QStringLiteral("name:") + choice.Name().trimmed()
                            : QStringLiteral("number:") + QString::number(choice.Number());
}

// How late a message may leave, against what the rules allowed, and still
// count as leaving on time for the messages after it.
constexpr PacingTime kLatenessAbsorbed = std::chrono::milliseconds(2);

} // namespace

Transmitter::Transmitter(OutputPort& port)
    : port_(port), ownClock_(std::make_unique<SteadyPacingClock>()), clock_(*ownClock_) {}

Transmitter::Transmitter(OutputPort& port, const PacingSettings& pacing) : Transmitter(port) {
    queue_.SetSettings(pacing);
}

Transmitter::Transmitter(OutputPort& port, PacingClock& clock) : port_(port), clock_(clock) {}

Transmitter::~Transmitter() {
    clock_.CancelWake();
}

void Transmitter::Apply(const TransmitterState& state) {
    SetDevice(state.device);
    SetPacing(state.pacing);
}

void Transmitter::SetPacing(const PacingSettings& pacing) {
    queue_.SetSettings(pacing);
    if (!busy_) {
        // A message waiting may now be due sooner (or later).
        ScheduleWake();
    }
}

SendResult Transmitter::SendBytes(ByteView buffer) {
    return SendBytes(buffer, Replace::Never);
}

SendResult Transmitter::SendBytes(ByteView buffer, Replace replace) {
    return Ask(buffer, replace, std::nullopt);
}

SendResult Transmitter::SendBytesAt(ByteView buffer, PacingTime at) {
    return Ask(buffer, Replace::Never, at);
}

SendResult Transmitter::Ask(ByteView buffer, Replace replace, std::optional<PacingTime> at) {
    if (buffer.empty()) {
        return SendResult::Failed;
    }
    // The caller's buffer may be re-dimensioned by a receiver of the events
    // told meanwhile, or before a waiting message leaves, so every send
    // works on its own copy.
    Bytes bytes(buffer.begin(), buffer.end());
    const bool replaceable = replace == Replace::SameDisplayKind;
    const DeviceChoice device = DeviceId;
    const PacingTime now = clock_.Now();
    Ticket ticket{device, replaceable ? bytes : Bytes{}, now, at.has_value()};
    // A message that nothing may replace leaves when the pacing lets it, a
    // time known now: to a port that holds timed sends it is handed over
    // ahead of that time, as a timed send from now is.
    if (!at && !replaceable && ScheduleLead() > PacingTime{0}) {
        at = now;
    }
    const PacingQueue::Asked asked = queue_.Ask(DeviceKey(device), bytes, replaceable, at);
    // Kept before anyone is told anything: a receiver may send in turn.
    tickets_.emplace(asked.id, std::move(ticket));
    if (asked.replaced) {
        const auto old = tickets_.find(*asked.replaced);
        if (old != tickets_.end()) {
            Ticket dropped = std::move(old->second);
            tickets_.erase(old);
            SendEvent event;
            event.id = *asked.replaced;
            event.state = SendEvent::State::Replaced;
            event.bytes = std::move(dropped.replaceable);
            event.device = dropped.device;
            event.replacedBy = asked.id;
            emit Event(event);
        }
    }
    std::optional<bool> sent;
    // One asked for during another send runs after it, when due.
    if (!busy_) {
        sent = RunDue(asked.id);
    }
    if (!sent) {
        SendEvent event;
        event.id = asked.id;
        event.state = SendEvent::State::Waiting;
        event.bytes = std::move(bytes);
        event.device = device;
        emit Event(event);
        return SendResult::Queued;
    }
    return *sent ? SendResult::Sent : SendResult::Failed;
}

PacingTime Transmitter::ScheduleLead() {
    const PacingTime port = port_.ScheduleLead();
    // A port that cannot hold a timed send waits for its time inside
    // SendAt: handed over early, it would hold up everything else.
    return port > PacingTime{0} ? port + kLateWakeUpAllowance : PacingTime{0};
}

bool Transmitter::WaitUntilEmpty() {
    const std::size_t failures = laterFailures_;
    clock_.RunUntil([this] { return queue_.Empty() && !busy_; });
    return laterFailures_ == failures;
}

std::optional<bool> Transmitter::RunDue(std::optional<PacingQueue::Id> watched) {
    std::optional<bool> result;
    {
        busy_ = true;
        struct Release {
            bool& flag;
            ~Release() { flag = false; }
        } release{busy_};

        PacingTime now = clock_.Now();
        const PacingTime lead = ScheduleLead();
        while (std::optional<PacingQueue::Message> message = queue_.TakeDueUnrecorded(now, lead)) {
            const auto ticket = tickets_.find(message->id);
            const DeviceChoice device =
                ticket != tickets_.end() ? ticket->second.device : DeviceChoice();
            const PacingTime asked = ticket != tickets_.end() ? ticket->second.asked : now;
            const bool timed = ticket != tickets_.end() && ticket->second.timed;
            if (ticket != tickets_.end()) {
                tickets_.erase(ticket);
            }
            PacingTime handedOver = now;
            const bool sent = RunDeviceSequence(message->id, message->bytes, device,
                                                message->leaves, timed, handedOver);
            // It started when the device had opened and took the bytes; a
            // message that did not go out holds its device up no longer.
            // A start a little later than the rules allowed (waking up,
            // opening the device) is not passed on to every message after
            // it: over a long file such delays would add up. The cable
            // carries it from when it was allowed and asked for, unless it
            // left later than that by more than a small margin. A timed
            // message starts at its time, unless it was handed over later.
            // To a port that holds timed sends, the messages after a late
            // one go out at their own times, not late as it did: the late
            // one counts from when it was handed over, with no margin, so
            // that the next keeps its whole cable time behind it (a frame
            // stays at least as long as its messages take, however late it
            // started). To a port that sends at once, every message is as
            // late as its wake-up, and the margin keeps that from adding up.
            if (sent && message->leaves) {
                const PacingTime absorbed =
                    lead > PacingTime{0} ? PacingTime{0} : kLatenessAbsorbed;
                queue_.Record(message->device, message->bytes,
                              std::max(*message->leaves, handedOver - absorbed));
            } else if (sent) {
                const PacingTime start =
                    std::max({message->allowed, asked, handedOver - kLatenessAbsorbed});
                queue_.Record(message->device, message->bytes, std::min(start, handedOver));
            }
            now = clock_.Now();
            if (message->id == watched) {
                result = sent;
            } else if (!sent) {
                ++laterFailures_;
            }
        }
    }
    ScheduleWake();
    return result;
}

void Transmitter::ScheduleWake() {
    const std::optional<PacingQueue::Due> next = queue_.Next(clock_.Now(), ScheduleLead());
    if (!next) {
        clock_.CancelWake();
        return;
    }
    clock_.WakeAt(next->handOver, [this] {
        // A send under way runs what is due when it has finished.
        if (!busy_) {
            RunDue(std::nullopt);
        }
    });
}

bool Transmitter::RunDeviceSequence(PacingQueue::Id id, const Bytes& bytes,
                                    const DeviceChoice& choice, std::optional<PacingTime> leaves,
                                    bool timed, PacingTime& handedOver) {
    // A named device is found by its name in the list of this moment, or
    // not at all: never another device in its place.
    const std::optional<DeviceNumber> found =
        choice.IsNamed() ? ResolveDevice(choice, StableDeviceNames(port_)) : choice.Number();
    if (!found) {
        const bool system = port_.HasMidiSystem();
        Fail(id, bytes, choice,
             {system ? SendFailure::Kind::NotConnected : SendFailure::Kind::NoMidiSystem,
              choice.Name(), system ? PortError{} : port_.LastError()});
        return false;
    }
    const DeviceNumber device = *found;
    if (!port_.Open(device)) {
        const PortError error = port_.LastError();
        Fail(id, bytes, choice,
             {port_.HasMidiSystem() ? SendFailure::Kind::CannotOpen
                                    : SendFailure::Kind::NoMidiSystem,
              DeviceLabel(device, choice.Name()), error});
        return false;
    }
    handedOver = clock_.Now();
    // A message handed over ahead goes with its time; one whose time has
    // come goes as any other, unless its caller gave it the time.
    const bool ahead = leaves && *leaves > handedOver;
    const bool sent = leaves && (timed || ahead) ? port_.SendAt(bytes, *leaves) : port_.Send(bytes);
    // Read now: the close may overwrite it.
    const PortError error = sent ? PortError{} : port_.LastError();
    bool reachedNobody = false;
    if (sent && device == kMidiMapper) {
        const std::optional<QStringList> connections = port_.MapperConnections();
        reachedNobody = connections && connections->isEmpty();
    }
    port_.Close();
    if (!sent) {
        Fail(id, bytes, choice,
             {SendFailure::Kind::CannotSend, DeviceLabel(device, choice.Name()), error});
        return false;
    }
    SendEvent event;
    event.id = id;
    event.state = SendEvent::State::Sent;
    event.bytes = bytes;
    event.device = choice;
    event.reachedNobody = reachedNobody;
    if (ahead) {
        event.leaves = *leaves;
    }
    emit Event(event);
    return true;
}

void Transmitter::Fail(PacingQueue::Id id, ByteView bytes, const DeviceChoice& device,
                       SendFailure failure) {
    SendEvent event;
    event.id = id;
    event.state = SendEvent::State::Failed;
    event.bytes.assign(bytes.begin(), bytes.end());
    event.device = device;
    event.failure = std::move(failure);
    emit Event(event);
}

} // namespace xg
