// SPDX-License-Identifier: GPL-3.0-or-later
#include "smf/smf.h"

#include "midi/sysex.h"

#include <cstring>
#include <limits>

namespace smf {

// Seven-bit groups are taken from the low end and stored backwards, then pushed in reverse so the
// most significant group comes first. For example, 200 (0xC8) fills bytes[0]=0x48 and
// bytes[1]=0x81 and is written 81 48. Five bytes hold any 32-bit value.
void AppendVlq(xg::Bytes& to, std::uint32_t value) {
    std::uint8_t bytes[5];
    int count = 0;
    bytes[count++] = static_cast<std::uint8_t>(value & 0x7F);
    while ((value >>= 7) != 0) {
        bytes[count++] = static_cast<std::uint8_t>(0x80 | (value & 0x7F));
    }
    while (count > 0) {
        to.push_back(bytes[--count]);
    }
}

// Writes the low `bytes` bytes of `value`, most significant first; higher bits are dropped. Format
// 0x10001 written in 2 bytes becomes 00 01.
void AppendBigEndian(xg::Bytes& to, std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        to.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void Append(xg::Bytes& to, xg::ByteView bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// The data's size goes into a 32-bit field; AppendChunkTo checks that it fits before calling.
void AppendChunk(xg::Bytes& to, std::string_view type, xg::ByteView data) {
    to.insert(to.end(), type.begin(), type.end());
    AppendBigEndian(to, static_cast<std::uint32_t>(data.size()), 4);
    Append(to, data);
}

xg::Bytes HeaderChunk(int format, int tracks, int division) {
    xg::Bytes data;
    AppendBigEndian(data, static_cast<std::uint32_t>(format), 2);
    AppendBigEndian(data, static_cast<std::uint32_t>(tracks), 2);
    AppendBigEndian(data, static_cast<std::uint32_t>(division), 2);
    xg::Bytes chunk;
    AppendChunk(chunk, "MThd", data);
    return chunk;
}

// The caller must make sure the head's 8 bytes are in `file`. The length is compared only with
// what follows the head, so a chunk cut short by the file's end gets complete false; nothing of
// its data is copied.
Chunk ChunkAt(xg::ByteView file, std::size_t at) {
    Chunk chunk;
    std::memcpy(chunk.type.data(), file.data() + at, 4);
    chunk.offset = static_cast<qint64>(at);
    chunk.length = BigEndian32(file.data() + at + 4);
    chunk.complete =
        static_cast<std::uint64_t>(chunk.length) <= file.size() - at - kChunkHeadLength;
    return chunk;
}

// The checks run in order: empty, then a head that is too short or not "MThd", then the length. A
// length of at least 6 that fits the file guarantees bytes 8 to 13 exist before format, tracks and
// division are read. On any fault the returned header keeps its defaults.
Header ReadHeader(xg::ByteView file, HeaderFault& fault) {
    Header header;
    fault = HeaderFault::None;
    const std::size_t size = file.size();
    if (size == 0) {
        fault = HeaderFault::Empty;
        return header;
    }
    if (size < kChunkHeadLength || std::memcmp(file.data(), "MThd", 4) != 0) {
        fault = HeaderFault::NoHeader;
        return header;
    }
    const std::uint32_t length = BigEndian32(file.data() + 4);
    if (length < kHeaderDataLength || length > size - kChunkHeadLength) {
        fault = HeaderFault::BadLength;
        return header;
    }
    header.length = length;
    header.format = BigEndian16(file.data() + 8);
    header.tracks = BigEndian16(file.data() + 10);
    header.division = BigEndian16(file.data() + 12);
    return header;
}

// Recording the fault also ends the reader, so every later Next returns false at once. Returning
// false lets callers write `return Stop(...)`.
bool TrackReader::Stop(TrackFault fault, const std::uint8_t* at, int byte) {
    fault_ = fault;
    faultAt_ = at;
    faultByte_ = byte;
    ended_ = true;
    return false;
}

bool TrackReader::Next(Event& event) {
    if (ended_) {
        return false;
    }
    // A cut F0 or F7 event was given by the previous call; this call reports its fault, held at
    // that event's start, with no byte.
    if (pending_ != TrackFault::None) {
        return Stop(pending_, faultAt_);
    }
    if (p_ >= end_) {
        ended_ = true;
        return false;
    }
    const std::uint8_t* const eventStart = p_;
    std::uint32_t delta = 0;
    // The delta time comes first. A number cut off by the end counts as an event past the end, one
    // over four bytes as a bad number; both faults are placed at the event's start.
    if (const Vlq vlq = ReadVlq(p_, end_, delta); vlq != Vlq::Ok) {
        return Stop(vlq == Vlq::Cut ? TrackFault::EventPastTrackEnd : TrackFault::BadVariableLength,
                    eventStart);
    }
    // The delta is added before the event is checked, so Tick() includes it even when the event
    // then fails.
    tick_ += delta;
    if (p_ == end_) {
        return Stop(TrackFault::EventPastTrackEnd, eventStart);
    }

    std::uint8_t status = *p_;
    // A data byte in the status position reuses running_; p_ is not moved, since that byte is the
    // event's first data byte.
    if (status < 0x80) {
        if (running_ == 0) {
            return Stop(TrackFault::NoRunningStatus, p_, status);
        }
        status = running_; // the byte is the first data byte
    } else {
        ++p_;
    }
    event.tick = tick_;
    event.status = status;
    event.metaType = 0;
    event.whole = true;

    if (status < 0xF0) {
        // A channel message: program change and channel pressure carry one
        // data byte, the others two.
        running_ = status;
        // (status & 0xE0) == 0xC0 matches 0xC0 to 0xDF. So 0xD3 carries one data byte, and 0x93
        // (0x93 & 0xE0 = 0x80) carries two.
        const std::ptrdiff_t length = (status & 0xE0) == 0xC0 ? 1 : 2;
        if (end_ - p_ < length) {
            return Stop(TrackFault::EventPastTrackEnd, eventStart);
        }
        event.type = EventType::Channel;
        event.data = xg::ByteView(p_, static_cast<std::size_t>(length));
        p_ += length;
        return true;
    }

    // running_ is left as it was for meta and system exclusive events, so running status carries
    // over them.
    if (status != kMeta && status != xg::kSysEx && status != xg::kEndOfSysEx) {
        // System common and real-time messages have no place in a file.
        return Stop(TrackFault::UnexpectedStatus, p_ - 1, status);
    }
    if (status == kMeta) {
        if (p_ == end_) {
            return Stop(TrackFault::EventPastTrackEnd, eventStart);
        }
        event.type = EventType::Meta;
        event.metaType = *p_++;
    } else {
        event.type = status == xg::kSysEx ? EventType::SysEx : EventType::Escape;
    }
    // The length of the data, and the data.
    std::uint32_t length = 0;
    const Vlq vlq = ReadVlq(p_, end_, length);
    if (vlq == Vlq::TooLong) {
        return Stop(TrackFault::BadVariableLength, eventStart);
    }
    // An over-long meta event is a plain fault. A system exclusive event is instead given with
    // what is left of the track, or nothing when its length itself was cut.
    if (vlq == Vlq::Cut || length > static_cast<std::uint64_t>(end_ - p_)) {
        if (event.type == EventType::Meta) {
            return Stop(TrackFault::EventPastTrackEnd, eventStart);
        }
        // What there is of a system exclusive event is given, cut; then
        // the fault.
        const auto rest = vlq == Vlq::Cut ? std::size_t{0} : static_cast<std::size_t>(end_ - p_);
        event.data = xg::ByteView(p_, rest);
        event.whole = false;
        // The fault is held in pending_ so that this call can still return true with the partial
        // event; the next call reports it.
        pending_ = TrackFault::EventPastTrackEnd;
        faultAt_ = eventStart;
        return true;
    }
    // End of track returns false without giving the event or moving past its data, so nothing
    // after it is ever read.
    if (event.type == EventType::Meta && event.metaType == kEndOfTrack) {
        ended_ = true;
        return false;
    }
    event.data = xg::ByteView(p_, length);
    p_ += length;
    return true;
}

// Rejects a tick earlier than the last, one beyond int's range, or a delta too big for a four-byte
// number. On false nothing is written and tick_ stays.
bool TrackWriter::At(std::int64_t tick) {
    if (tick < tick_ || tick > std::numeric_limits<int>::max() || tick - tick_ > kLongestDelta) {
        return false;
    }
    AppendVlq(data_, static_cast<std::uint32_t>(tick - tick_));
    tick_ = tick;
    return true;
}

// The caller must give a tick no earlier than tick_. A delta of 2 × kLongestDelta + 5 becomes two
// kLongestDelta deltas, each carried by an empty text event, then a delta of 5 before the caller's
// event.
void TrackWriter::AtSpread(std::int64_t tick) {
    std::int64_t delta = tick - tick_;
    while (delta > kLongestDelta) {
        AppendVlq(data_, static_cast<std::uint32_t>(kLongestDelta));
        Meta(kText, {});
        delta -= kLongestDelta;
    }
    AppendVlq(data_, static_cast<std::uint32_t>(delta));
    tick_ = tick;
}

// The F0 is written as the status and not counted in the length. The length is therefore size - 1,
// and subspan(1) is the rest up to its F7; the message must hold at least the F0.
void TrackWriter::SysEx(xg::ByteView message) {
    data_.push_back(xg::kSysEx);
    AppendVlq(data_, static_cast<std::uint32_t>(message.size() - 1));
    Append(data_, message.subspan(1));
}

void TrackWriter::Meta(std::uint8_t type, xg::ByteView data) {
    data_.push_back(kMeta);
    data_.push_back(type);
    AppendVlq(data_, static_cast<std::uint32_t>(data.size()));
    Append(data_, data);
}

// A tempo event's data is three bytes, most significant first, and the top byte of the 32-bit
// value is dropped: 500,000 (0x07A120) becomes 07 A1 20.
void TrackWriter::Tempo(std::uint32_t microsecondsPerQuarter) {
    const std::uint8_t tempo[] = {static_cast<std::uint8_t>(microsecondsPerQuarter >> 16),
                                  static_cast<std::uint8_t>(microsecondsPerQuarter >> 8),
                                  static_cast<std::uint8_t>(microsecondsPerQuarter)};
    Meta(kSetTempo, tempo);
}

void TrackWriter::EndOfTrack() {
    Meta(kEndOfTrack, {});
}

// On false, `to` is left unchanged.
bool TrackWriter::AppendChunkTo(xg::Bytes& to) const {
    if (data_.size() > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    AppendChunk(to, "MTrk", data_);
    return true;
}

} // namespace smf
