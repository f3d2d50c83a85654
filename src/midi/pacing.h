// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"
#include "midi/display_protocol.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>

namespace xg {

// When each message may leave for its device, so that a module on a MIDI
// cable takes every one. Pure code without a clock: times are durations
// since an epoch the caller picks (a steady clock's start, or 0 in a test).
//
// The rules, for the messages to one device:
// - The cable carries 31,250 bits a second, 10 bits a byte: a message
//   occupies it for 320 us a byte (a 56-byte XG bitmap 17.92 ms), and the
//   next one starts when the previous one has ended.
// - After a reset (XG System On, GM System On, GS Reset) the next message,
//   whatever it is, waits until 50 ms after the reset has ended.
// - A GS Data Set (F0 41 dd mm 12 ...) starts at least 40 ms after the end
//   of the previous GS Data Set.
// - A system exclusive message starts no earlier than the end of the
//   previous one plus the user's interval (PacingSettings::sysExInterval).
//   Short messages do not wait for it.
//
// With cable pacing off (a software receiver, which takes bytes as fast as
// they come) a message ends where it starts: no message waits for the
// cable, and the pauses above run from the previous message's start. The
// reset pause, the GS 40 ms and the user's interval stay: the first two
// are what the module needs, not what the cable needs, and cost little; the
// interval is the user's own setting, apart from this switch.
//
// What resets, GS Data Sets and the display messages of each kind are,
// midi/display_protocol.h says.
using PacingTime = std::chrono::microseconds;

inline constexpr PacingTime kCableByteTime{320};
inline constexpr PacingTime kResetPause{50'000};
inline constexpr PacingTime kGsDataSetGap{40'000};

struct PacingSettings {
    bool cablePacing = true;
    // Between the end of one system exclusive message and the start of the
    // next.
    PacingTime sysExInterval{0};
};

// The time `byteCount` bytes occupy the cable.
constexpr PacingTime CableTime(std::size_t byteCount) {
    return kCableByteTime * static_cast<PacingTime::rep>(byteCount);
}

// One device's history: when its last messages ended. The queue keeps one
// for each device; PacedDuration uses one alone.
class DevicePacing {
public:
    // The earliest time `message` may start, not before `now`.
    PacingTime EarliestStart(ByteView message, PacingTime now,
                             const PacingSettings& settings) const;
    // Records that `message` started at `start`.
    void Record(ByteView message, PacingTime start, const PacingSettings& settings);

private:
    std::optional<PacingTime> lastEnd_;
    std::optional<PacingTime> resetEnd_; // end of the last message if it was a reset
    std::optional<PacingTime> sysExEnd_;
    std::optional<PacingTime> gsDataSetEnd_;
};

// The time from the first message's start to the last one's end when all go
// to one device in order, each as early as the rules let it: with cable
// pacing on and no interval, the cable time of all the bytes plus the
// pauses after resets and between GS Data Sets. For a summary of a file
// before it is sent.
PacingTime PacedDuration(std::span<const Bytes> messages, const PacingSettings& settings);

// The messages asked for and not yet left, each device's in the order
// asked, and each device's history.
//
// A timed message (one asked with a time, as an animation's frames are)
// leaves at that time, or later when the rules above hold it up; the
// messages asked after it for its device wait behind it. It may be handed
// to the MIDI system ahead of its time, by the lead that the caller names,
// when the MIDI system puts it out at its time itself.
//
// A message asked for as replaceable (a live send from the editor; not a
// file, not the command line) replaces a replaceable message still waiting
// for the same device that shows on the same display (the same
// DisplayKind and device number byte): that one is dropped and the newer is
// put at the end of the device's queue. Putting it at the end keeps the
// messages in the order asked: when a letter message was asked between two
// pictures, the second picture still follows it and stays on the display.
// As the dropped message no longer holds a place, the newer one still
// leaves no later than it would have without the replacement. Every other
// message leaves, in order.
class PacingQueue {
public:
    using Id = std::uint64_t;
    // Names the device; the caller picks what (a port name, a number).
    using DeviceKey = QString;

    struct Asked {
        Id id;
        // The waiting message this one replaced.
        std::optional<Id> replaced;
    };

    struct Due {
        Id id;
        DeviceKey device;
        // The earliest time it may leave: `now` or later (for a timed
        // message, its time or later).
        PacingTime at;
        // When it is to be handed over: `at`, or for a timed message the
        // lead earlier, but not before `now`.
        PacingTime handOver;
    };

    struct Message {
        Id id;
        DeviceKey device;
        Bytes bytes;
        // When the rules let it start, however long ago that was.
        PacingTime allowed;
        // For a timed message, the time it is to leave: its own, or later
        // as the rules hold it up; the past, when it was taken late.
        std::optional<PacingTime> leaves;
    };

    explicit PacingQueue(PacingSettings settings = {}) : settings_(settings) {}

    const PacingSettings& Settings() const { return settings_; }
    // Applies to messages that leave from now on.
    void SetSettings(const PacingSettings& settings) { settings_ = settings; }

    // `at` makes it a timed message: it leaves at that time, not before. A
    // timed message replaces nothing and is never replaced.
    Asked Ask(const DeviceKey& device, Bytes bytes, bool replaceable,
              std::optional<PacingTime> at = std::nullopt);

    // The message to be handed over first from `now` on, across the devices
    // (the one asked first when two are to be handed over at the same
    // time); nothing when none is waiting. A timed message is handed over
    // `lead` before the time it leaves.
    std::optional<Due> Next(PacingTime now, PacingTime lead = PacingTime{0}) const;

    // When Next(now) may leave at `now`: takes it out of the queue, records
    // that it left at `now` and gives it. Nothing when none is due yet.
    std::optional<Message> TakeDue(PacingTime now);
    // When Next(now, lead) is to be handed over at `now`, takes it out of
    // the queue and gives it, but records nothing: the caller records the
    // message with Record once it has gone out (a timed one at the time it
    // leaves), so that one that never reached its device (the device not
    // there, not opened) holds nothing up.
    std::optional<Message> TakeDueUnrecorded(PacingTime now, PacingTime lead = PacingTime{0});
    // Records that `message` left for `device` at `start`.
    void Record(const DeviceKey& device, ByteView message, PacingTime start);

    bool Empty() const;
    std::size_t Waiting() const;

private:
    struct Entry {
        Id id;
        Bytes bytes;
        bool replaceable;
        std::optional<PacingTime> at;
    };
    struct Device {
        DevicePacing pacing;
        std::deque<Entry> waiting;
    };

    PacingSettings settings_;
    std::map<DeviceKey, Device> devices_;
    Id nextId_ = 0;
};

} // namespace xg
