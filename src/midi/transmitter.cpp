// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/transmitter.h"

#include "diagnostic.h"
#include "midi/device_names.h"
#include "midi/echo_text.h"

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

} // namespace

Transmitter::Transmitter(OutputPort& port)
    : port_(port), ownClock_(std::make_unique<SteadyPacingClock>()), clock_(*ownClock_),
      diagnostic_(program::WriteDiagnostic) {}

Transmitter::Transmitter(OutputPort& port, const PacingSettings& pacing) : Transmitter(port) {
    queue_.SetSettings(pacing);
}

Transmitter::Transmitter(OutputPort& port, PacingClock& clock)
    : port_(port), clock_(clock), diagnostic_(program::WriteDiagnostic) {}

Transmitter::~Transmitter() {
    clock_.CancelWake();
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
    if (buffer.empty()) {
        return SendResult::Failed;
    }
    // The caller's buffer may be re-dimensioned by a handler that runs while
    // the device is open, or before a waiting message leaves, so every send
    // works on its own copy.
    Bytes bytes(buffer.begin(), buffer.end());
    const bool replaceable = replace == Replace::SameDisplayKind;
    Ticket ticket{DeviceId, replaceable ? bytes : Bytes{}};
    const PacingQueue::Asked asked = queue_.Ask(DeviceKey(DeviceId), std::move(bytes), replaceable);
    if (asked.replaced) {
        const auto old = tickets_.find(*asked.replaced);
        if (old != tickets_.end()) {
            const Bytes dropped = std::move(old->second.replaceable);
            tickets_.erase(old);
            if (replaced_) {
                replaced_(dropped, ticket.replaceable);
            }
        }
    }
    tickets_.emplace(asked.id, std::move(ticket));
    if (busy_) {
        // It runs after the running send, when due.
        return SendResult::Queued;
    }
    const std::optional<bool> sent = RunDue(asked.id);
    if (!sent) {
        return SendResult::Queued;
    }
    return *sent ? SendResult::Sent : SendResult::Failed;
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
        while (std::optional<PacingQueue::Message> message = queue_.TakeDueUnrecorded(now)) {
            const auto ticket = tickets_.find(message->id);
            const DeviceChoice device =
                ticket != tickets_.end() ? ticket->second.device : DeviceChoice();
            if (ticket != tickets_.end()) {
                tickets_.erase(ticket);
            }
            PacingTime handedOver = now;
            const bool sent = RunDeviceSequence(message->bytes, device, handedOver);
            // It started when the device had opened and took the bytes; a
            // message that did not go out holds its device up no longer.
            if (sent) {
                queue_.Record(message->device, message->bytes, handedOver);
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
    const std::optional<PacingQueue::Due> next = queue_.Next(clock_.Now());
    if (!next) {
        clock_.CancelWake();
        return;
    }
    clock_.WakeAt(next->at, [this] {
        // A send under way runs what is due when it has finished.
        if (!busy_) {
            RunDue(std::nullopt);
        }
    });
}

bool Transmitter::RunDeviceSequence(const Bytes& bytes, const DeviceChoice& choice,
                                    PacingTime& handedOver) {
    // A named device is found by its name in the list of this moment, or
    // not at all: never another device in its place.
    const std::optional<DeviceNumber> found =
        choice.IsNamed() ? ResolveDevice(choice, StableDeviceNames(port_)) : choice.Number();
    if (!found) {
        Report(QStringLiteral("the MIDI output device \"%1\" is not connected").arg(choice.Name()));
        return false;
    }
    const DeviceNumber device = *found;
    if (!port_.Open(device)) {
        Report(QStringLiteral("cannot open MIDI output device %1: %2")
                   .arg(DeviceLabel(device, choice.Name()), port_.LastError()));
        return false;
    }
    handedOver = clock_.Now();
    const bool sent = port_.Send(bytes);
    // Read now: the pause and the close may overwrite it.
    const QString error = sent ? QString() : port_.LastError();
    if (pump_) {
        // A copy: what runs during the pause may replace the pump itself.
        const EventPump pump = pump_;
        pump();
    }
    port_.Close();
    if (!sent) {
        // The echo keeps its text: it only ever shows what went out.
        Report(QStringLiteral("cannot send to MIDI output device %1: %2")
                   .arg(DeviceLabel(device, choice.Name()), error));
        return false;
    }
    if (echo_) {
        echo_(EchoText(bytes));
    }
    if (sent_) {
        sent_(bytes);
    }
    return true;
}

void Transmitter::Report(const QString& what) const {
    if (diagnostic_) {
        diagnostic_(what);
    }
}

} // namespace xg
