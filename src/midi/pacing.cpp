// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/pacing.h"

#include "midi/sysex.h"

#include <algorithm>

namespace xg {

namespace {

bool IsSysEx(ByteView message) {
    return !message.empty() && message.front() == kSysEx;
}

// With cable pacing off a message takes no time, and the next one may start at its start.
PacingTime EndOf(ByteView message, PacingTime start, const PacingSettings& settings) {
    return settings.cablePacing ? start + CableTime(message.size()) : start;
}

} // namespace

PacingTime DevicePacing::EarliestStart(ByteView message, PacingTime now,
                                       const PacingSettings& settings) const {
    PacingTime start = now;
    // Each recorded end that is set pushes start to that end plus its gap; an unset one adds
    // nothing. The result is therefore the latest of now and all the gaps that apply to this
    // message.
    const auto notBefore = [&start](const std::optional<PacingTime>& time, PacingTime after) {
        if (time) {
            start = std::max(start, *time + after);
        }
    };
    notBefore(lastEnd_, PacingTime{0});
    notBefore(resetEnd_, kResetPause);
    if (IsSysEx(message)) {
        notBefore(sysExEnd_, settings.sysExInterval);
    }
    if (IsGsDataSet(message)) {
        notBefore(gsDataSetEnd_, kGsDataSetGap);
    }
    return start;
}

void DevicePacing::Record(ByteView message, PacingTime start, const PacingSettings& settings) {
    const PacingTime end = EndOf(message, start, settings);
    lastEnd_ = end;
    // Any message that is not a reset clears this, so the reset pause delays only the one message
    // sent directly after a reset.
    resetEnd_ = IsReset(message) ? std::optional(end) : std::nullopt;
    if (IsSysEx(message)) {
        sysExEnd_ = end;
    }
    if (IsGsDataSet(message)) {
        gsDataSetEnd_ = end;
    }
}

// Every message is planned from time 0, and a start never comes before the previous end, so the
// last end is the whole paced length.
PacingTime PacedDuration(std::span<const Bytes> messages, const PacingSettings& settings) {
    if (messages.empty()) {
        return PacingTime{0};
    }
    DevicePacing pacing;
    PacingTime end{0};
    for (const Bytes& message : messages) {
        const PacingTime start = pacing.EarliestStart(message, PacingTime{0}, settings);
        pacing.Record(message, start, settings);
        end = EndOf(message, start, settings);
    }
    return end;
}

PacingQueue::Asked PacingQueue::Ask(const DeviceKey& device, Bytes bytes, bool replaceable,
                                    std::optional<PacingTime> at) {
    Device& queue = devices_[device];
    std::optional<Id> replaced;
    // A timed message is never replaceable and never replaces a waiting one.
    replaceable = replaceable && !at;
    const DisplayKind kind = ClassifyDisplay(bytes);
    if (replaceable && kind != DisplayKind::None) {
        // Only one replaceable message of a display can be waiting, as each
        // one replaced the one before.
        const auto same =
            std::find_if(queue.waiting.begin(), queue.waiting.end(), [&](const Entry& waiting) {
                // Byte 2 is the device byte, so messages to different device numbers do not
                // replace each other. ClassifyDisplay has already made sure the message is long
                // enough to have it.
                return waiting.replaceable && ClassifyDisplay(waiting.bytes) == kind &&
                       waiting.bytes[2] == bytes[2];
            });
        if (same != queue.waiting.end()) {
            replaced = same->id;
            queue.waiting.erase(same);
        }
    }
    // Ids only grow, so a lower id was asked for earlier; Next uses this to break ties.
    const Id id = nextId_++;
    queue.waiting.push_back({id, std::move(bytes), replaceable, at});
    return {id, replaced};
}

std::optional<PacingQueue::Due> PacingQueue::Next(PacingTime now, PacingTime lead) const {
    std::optional<Due> next;
    for (const auto& [key, device] : devices_) {
        if (device.waiting.empty()) {
            continue;
        }
        const Entry& first = device.waiting.front();
        // Only the front of each device's queue is looked at, so each device's messages leave in
        // the order they were asked for. A timed message starts no earlier than its own time.
        const PacingTime at = device.pacing.EarliestStart(
            first.bytes, first.at ? std::max(now, *first.at) : now, settings_);
        // A timed message is handed over lead early, but never before now; an untimed one is
        // handed over at its paced start.
        const PacingTime handOver = first.at ? std::max(now, at - lead) : at;
        if (!next || handOver < next->handOver ||
            (handOver == next->handOver && first.id < next->id)) {
            next = Due{first.id, key, at, handOver};
        }
    }
    return next;
}

std::optional<PacingQueue::Message> PacingQueue::TakeDue(PacingTime now) {
    std::optional<Message> message = TakeDueUnrecorded(now);
    if (message) {
        // The message is recorded as leaving now, not at its allowed start, so the next gaps are
        // counted from the actual send.
        Record(message->device, message->bytes, now);
    }
    return message;
}

std::optional<PacingQueue::Message> PacingQueue::TakeDueUnrecorded(PacingTime now,
                                                                   PacingTime lead) {
    const std::optional<Due> due = Next(now, lead);
    if (!due || due->handOver > now) {
        return std::nullopt;
    }
    Device& device = devices_.at(due->device);
    Entry entry = std::move(device.waiting.front());
    device.waiting.pop_front();
    // PacingTime::min() removes now from the sum, so this is the earliest start the device's
    // earlier messages alone permit.
    const PacingTime allowed =
        device.pacing.EarliestStart(entry.bytes, PacingTime::min(), settings_);
    // A timed message taken late keeps the time the rules gave it, so that
    // the lateness need not pass on to the messages after it.
    const std::optional<PacingTime> leaves =
        entry.at ? std::optional(device.pacing.EarliestStart(entry.bytes, *entry.at, settings_))
                 : std::nullopt;
    return Message{entry.id, due->device, std::move(entry.bytes), allowed, leaves};
}

void PacingQueue::Record(const DeviceKey& device, ByteView message, PacingTime start) {
    devices_[device].pacing.Record(message, start, settings_);
}

bool PacingQueue::Empty() const {
    return Waiting() == 0;
}

// Devices stay in the map once asked for, so this sums the queues of all of them, empty or not.
std::size_t PacingQueue::Waiting() const {
    std::size_t count = 0;
    for (const auto& [key, device] : devices_) {
        count += device.waiting.size();
    }
    return count;
}

} // namespace xg
