// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/send_log.h"

#include "midi/echo_text.h"

#include <algorithm>

namespace xg {

namespace {

// Serves as the comparator for lower_bound, which holds because entries_ stays sorted by id,
// ascending.
auto IdBelow = [](const SendLog::Entry& entry, std::uint64_t id) { return entry.id < id; };

} // namespace

// A binary search; nothing for an id never recorded, or one whose entry was dropped already.
std::optional<std::size_t> SendLog::Find(std::uint64_t id) const {
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), id, IdBelow);
    if (at == entries_.end() || at->id != id) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(at - entries_.begin());
}

SendLog::Place SendLog::PlaceOf(const SendEvent& event) const {
    if (const std::optional<std::size_t> row = Find(event.id)) {
        return {Place::Kind::Change, *row, false};
    }
    // With a limit of zero, nothing is ever kept.
    if (kept_ == 0) {
        return {};
    }
    // The insertion point keeps the ids in order; as ids grow, it is usually the end.
    const std::size_t row = static_cast<std::size_t>(
        std::lower_bound(entries_.begin(), entries_.end(), event.id, IdBelow) - entries_.begin());
    if (entries_.size() < kept_) {
        return {Place::Kind::NewEntry, row, false};
    }
    // Full: the oldest goes, unless this one would be older still.
    if (row == 0) {
        return {};
    }
    // Dropping the oldest shifts every row down by one, hence row - 1. For example, with a limit
    // of 3 holding ids 5, 7 and 9, id 8 gives row 2: 5 goes, and 8 is inserted at row 1, giving 7,
    // 8, 9.
    return {Place::Kind::NewEntry, row - 1, true};
}

// Acts exactly as PlaceOf says, so a view that announced that place sees the same change.
void SendLog::Apply(const SendEvent& event, const QDateTime& time, const QString& device) {
    const Place place = PlaceOf(event);
    Entry* entry = nullptr;
    switch (place.kind) {
    case Place::Kind::Nothing:
        return;
    case Place::Kind::Change:
        entry = &entries_[place.row];
        break;
    case Place::Kind::NewEntry:
        if (place.dropsOldest) {
            entries_.pop_front();
        }
        // The time, result and system words are left empty here and filled in below, as they are
        // for a changed entry.
        entry = &*entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(place.row),
                                  Entry{event.id,
                                        {},
                                        device,
                                        Bytes(event.bytes.begin(), event.bytes.end()),
                                        event.state,
                                        {},
                                        {}});
        break;
    }
    entry->time = time;
    entry->state = event.state;
    entry->result = LogResultText(event);
    // Any later state that is not Failed clears the words left by an earlier step.
    entry->systemWords = event.state == SendEvent::State::Failed && event.failure
                             ? event.failure->cause.words
                             : QString();
}

QString SendLog::LineText(std::size_t row) const {
    // at() throws std::out_of_range for a row past the end.
    const Entry& entry = entries_.at(row);
    QStringList fields{entry.time.toString(QStringLiteral("HH:mm:ss.zzz")), entry.device,
                       QString::number(entry.bytes.size()), HexText(entry.bytes), entry.result};
    if (!entry.systemWords.isEmpty()) {
        fields << entry.systemWords;
    }
    return fields.join(QLatin1Char('\t'));
}

// The messages come in id order, since that is the order the entries are kept in.
std::vector<Bytes> SendLog::SentMessages() const {
    std::vector<Bytes> sent;
    for (const Entry& entry : entries_) {
        if (entry.state == SendEvent::State::Sent) {
            sent.push_back(entry.bytes);
        }
    }
    return sent;
}

} // namespace xg
