// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <string_view>

// Standard MIDI File bytes, read and written: chunks, variable-length
// numbers, the header, and the events of a track. Pure code on bytes; what
// a song means (its display animation, the notes told about it) is for the
// layers above. The one place that knows how the format is laid out: the
// song reader, adding to songs, the .mid export and the tests' songs all
// go through it.
namespace smf {

// A chunk's head: four letters of type, then the length of its data.
inline constexpr std::size_t kChunkHeadLength = 8;
// The data of the header chunk: format, tracks, division (later versions
// may make it longer).
inline constexpr std::size_t kHeaderDataLength = 6;

// Events of a track, by their status byte.
inline constexpr std::uint8_t kMeta = 0xFF;
// The kinds of meta event this program reads or writes.
inline constexpr std::uint8_t kText = 0x01;
inline constexpr std::uint8_t kTrackName = 0x03;
inline constexpr std::uint8_t kEndOfTrack = 0x2F;
inline constexpr std::uint8_t kSetTempo = 0x51;
inline constexpr std::uint8_t kTimeSignature = 0x58;

// The largest number a variable-length number holds in its four bytes:
// the longest delta time.
inline constexpr std::int64_t kLongestDelta = 0x0FFF'FFFF;

// ---------------------------------------------------------------------------
// Numbers

// A variable-length number: 7 bits a byte, the most significant first, the
// top bit set on all but the last.
void AppendVlq(xg::Bytes& to, std::uint32_t value);
void AppendBigEndian(xg::Bytes& to, std::uint32_t value, int bytes);
void Append(xg::Bytes& to, xg::ByteView bytes);

enum class Vlq { Ok, Cut, TooLong };

// Reads a variable-length number of at most 4 bytes from `p` on, moving
// `p` past what it read: Cut when `end` comes first, TooLong when the
// fourth byte still has its top bit set.
inline Vlq ReadVlq(const std::uint8_t*& p, const std::uint8_t* end, std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (p == end) {
            return Vlq::Cut;
        }
        const std::uint8_t byte = *p++;
        value = (value << 7) | (byte & 0x7Fu);
        if ((byte & 0x80) == 0) {
            return Vlq::Ok;
        }
    }
    return Vlq::TooLong;
}

inline std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

inline int BigEndian16(const std::uint8_t* p) {
    return (p[0] << 8) | p[1];
}

// ---------------------------------------------------------------------------
// Chunks

// The chunk of `type` holding `data`, head included.
void AppendChunk(xg::Bytes& to, std::string_view type, xg::ByteView data);
// The header chunk of a file: format, tracks, ticks a quarter note.
xg::Bytes HeaderChunk(int format, int tracks, int division);

// A chunk after the header: its 8-byte head (type, length) and its data.
struct Chunk {
    std::array<char, 4> type{};
    // Where the head starts in the file.
    qint64 offset = 0;
    // The length of the data as the head gives it.
    qint64 length = 0;
    // Whether all `length` bytes are in the file.
    bool complete = true;

    bool IsTrack() const { return type == std::array<char, 4>{'M', 'T', 'r', 'k'}; }
    // Where the data after the head starts, and where it ends (for a
    // complete chunk).
    qint64 Start() const { return offset + static_cast<qint64>(kChunkHeadLength); }
    qint64 End() const { return Start() + length; }

    bool operator==(const Chunk& other) const = default;
};

// The chunk whose head starts at `at` in `file`, which holds its head
// (kChunkHeadLength bytes) at least.
Chunk ChunkAt(xg::ByteView file, std::size_t at);

// The header chunk as a file starts with it.
struct Header {
    int format = 0;
    int tracks = 0;
    // Ticks a quarter note, or SMPTE time when the top bit is set.
    int division = 0;
    // The length of its data: 6, or more in a later version.
    qint64 length = 6;
};

enum class HeaderFault {
    None,
    Empty,
    // No "MThd" head, or one cut short.
    NoHeader,
    // A length less than 6 or beyond the file.
    BadLength,
};

// The header at the start of `file`; `fault` says why there is none.
Header ReadHeader(xg::ByteView file, HeaderFault& fault);

// ---------------------------------------------------------------------------
// Tracks, read

enum class EventType {
    // A channel message; data: its data bytes (its status may be running).
    Channel,
    // A meta event; data: what follows its length.
    Meta,
    // An F0 event; data: what follows its length (the message after F0).
    SysEx,
    // An F7 event (a packet going on from an F0 one, or an escape); data:
    // what follows its length.
    Escape,
};

struct Event {
    std::int64_t tick = 0;
    EventType type = EventType::Channel;
    std::uint8_t status = 0;
    // The type of a meta event.
    std::uint8_t metaType = 0;
    xg::ByteView data;
    // For SysEx and Escape: false when the track ends before the data the
    // event's length gives (what there is, or nothing, is `data`).
    bool whole = true;
};

enum class TrackFault {
    None,
    // A variable-length number of more than 4 bytes.
    BadVariableLength,
    // An event running past the track's end.
    EventPastTrackEnd,
    // A data byte with no status before it.
    NoRunningStatus,
    // A status byte that has no place in a track (system common, real time).
    UnexpectedStatus,
};

// The events of a track's data, one at a time, in one pass, never reading
// past `end`. Running status carries over meta and system exclusive events
// (as files in the wild have it). An end of track event ends the track:
// what follows it is not read.
class TrackReader {
public:
    TrackReader(const std::uint8_t* begin, const std::uint8_t* end) : p_(begin), end_(end) {}

    // The next event; false at the track's end or at a fault (Fault()). An
    // F0 or F7 event cut off by the track's end is given (whole false)
    // before the fault is.
    bool Next(Event& event);

    // The tick of the last delta time read (up to a fault, the delta time
    // before it included).
    std::int64_t Tick() const { return tick_; }
    TrackFault Fault() const { return fault_; }
    // Where the fault is: the start of its event, or for a status byte
    // without a place or a data byte without status, that byte; and the
    // byte for those two.
    const std::uint8_t* FaultAt() const { return faultAt_; }
    int FaultByte() const { return faultByte_; }

private:
    bool Stop(TrackFault fault, const std::uint8_t* at, int byte = -1);

    const std::uint8_t* p_;
    const std::uint8_t* end_;
    std::int64_t tick_ = 0;
    std::uint8_t running_ = 0;
    bool ended_ = false;
    TrackFault fault_ = TrackFault::None;
    // A fault found while giving a cut event, given by the next call.
    TrackFault pending_ = TrackFault::None;
    const std::uint8_t* faultAt_ = nullptr;
    int faultByte_ = -1;
};

// ---------------------------------------------------------------------------
// Tracks, written

// A track's events written one after another at ticks that never go back,
// each after its delta time.
class TrackWriter {
public:
    // Reserves room for about `bytes` bytes of events.
    void Reserve(std::size_t bytes) { data_.reserve(bytes); }

    // The delta time to `tick`, when it is no earlier than the last event's
    // and at most kLongestDelta after it, and at most 2^31 - 1; false,
    // writing nothing, otherwise.
    bool At(std::int64_t tick);
    // The delta time to `tick` (no earlier than the last event's), however
    // far: a longer one goes over empty text events kLongestDelta apart.
    void AtSpread(std::int64_t tick);

    // The events, after At or AtSpread.
    // A whole system exclusive message, F0 to F7, as an F0 event: F0, the
    // length of what follows it, the rest of the message with its F7.
    void SysEx(xg::ByteView message);
    void Meta(std::uint8_t type, xg::ByteView data);
    void Tempo(std::uint32_t microsecondsPerQuarter);
    void EndOfTrack();

    std::int64_t Tick() const { return tick_; }
    const xg::Bytes& Data() const { return data_; }
    // The track chunk (head included) appended to `to`; false when the data
    // is too long for a chunk.
    bool AppendChunkTo(xg::Bytes& to) const;

private:
    xg::Bytes data_;
    std::int64_t tick_ = 0;
};

} // namespace smf
