// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"
#include "midi/send_event.h"

#include <QDateTime>
#include <QString>

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

namespace xg {

// Every message handed to the transmitter, oldest first, as the send log
// window lists them: one entry a message, which follows the message from
// waiting to sent, failed or replaced. Only the newest entries are kept.
class SendLog {
public:
    static constexpr std::size_t kKeptEntries = 10'000;

    struct Entry {
        std::uint64_t id = 0;
        QDateTime time; // of its latest step
        QString device; // as the user knows it
        Bytes bytes;
        SendEvent::State state = SendEvent::State::Waiting;
        // In the language the program speaks.
        QString result;
        // For a message that failed, the MIDI system's own words, as they
        // came (for a bug report); empty otherwise.
        QString systemWords;
    };

    // Where an event goes: a new entry at `row` (after the oldest entry
    // has been dropped, when `dropsOldest`), or a change to the entry at
    // `row`; nothing for a message whose entry was dropped already.
    struct Place {
        enum class Kind { Nothing, NewEntry, Change };
        Kind kind = Kind::Nothing;
        std::size_t row = 0;
        bool dropsOldest = false;
    };

    explicit SendLog(std::size_t kept = kKeptEntries) : kept_(kept) {}

    // Where Apply will put the event. A view learns this first, so that it
    // can announce the change.
    Place PlaceOf(const SendEvent& event) const;
    // Records the event at `time`, for a device the user knows as `device`.
    void Apply(const SendEvent& event, const QDateTime& time, const QString& device);

    std::size_t Size() const { return entries_.size(); }
    const Entry& At(std::size_t row) const { return entries_.at(row); }
    void Clear() { entries_.clear(); }
    void DropOldest() { entries_.pop_front(); }

    // The entry as one line of text: time, device, byte count, bytes and
    // result, separated by tabs, then the system's words when there are any.
    QString LineText(std::size_t row) const;
    // The messages that went out, oldest first.
    std::vector<Bytes> SentMessages() const;

private:
    std::optional<std::size_t> Find(std::uint64_t id) const;

    std::size_t kept_;
    // In the order of the messages' ids, which is the order they were
    // handed over.
    std::deque<Entry> entries_;
};

} // namespace xg
