// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"
#include "smf/smf.h"

#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <string_view>

// Standard MIDI Files put together event by event, for tests and fuzzing
// corpora to build songs with (any bytes, damaged songs too): a thin layer
// over the program's own writer in smf/smf.h, whose numbers and chunks the
// kept files of test_midi_bytes and mido's readings hold to.
namespace testing::smf {

inline void Append(xg::Bytes& to, const xg::Bytes& bytes) {
    ::smf::Append(to, bytes);
}

// A variable-length number.
inline xg::Bytes Vlq(std::uint32_t value) {
    xg::Bytes bytes;
    ::smf::AppendVlq(bytes, value);
    return bytes;
}

inline xg::Bytes Be32(std::uint32_t value) {
    xg::Bytes bytes;
    ::smf::AppendBigEndian(bytes, value, 4);
    return bytes;
}

inline xg::Bytes Be16(int value) {
    xg::Bytes bytes;
    ::smf::AppendBigEndian(bytes, static_cast<std::uint32_t>(value), 2);
    return bytes;
}

inline xg::Bytes Chunk(std::string_view type, const xg::Bytes& data) {
    xg::Bytes bytes;
    ::smf::AppendChunk(bytes, type, data);
    return bytes;
}

inline xg::Bytes Header(int format, int tracks, int division) {
    return ::smf::HeaderChunk(format, tracks, division);
}

// A track of the events, each with its delta time, ended by end of track.
inline xg::Bytes Track(std::initializer_list<xg::Bytes> events) {
    xg::Bytes data;
    for (const xg::Bytes& event : events) {
        Append(data, event);
    }
    Append(data, {0x00, ::smf::kMeta, ::smf::kEndOfTrack, 0x00});
    return Chunk("MTrk", data);
}

inline xg::Bytes Song(int format, int division, std::initializer_list<xg::Bytes> tracks) {
    xg::Bytes song = Header(format, static_cast<int>(tracks.size()), division);
    for (const xg::Bytes& track : tracks) {
        Append(song, track);
    }
    return song;
}

// Events, after their delta time.
inline xg::Bytes Event(std::uint32_t delta, const xg::Bytes& bytes) {
    xg::Bytes event = Vlq(delta);
    Append(event, bytes);
    return event;
}

// A whole system exclusive message (F0 ... F7) as one F0 event.
inline xg::Bytes SysEx(std::uint32_t delta, const xg::Bytes& message) {
    xg::Bytes bytes{0xF0};
    Append(bytes, Vlq(static_cast<std::uint32_t>(message.size() - 1)));
    bytes.insert(bytes.end(), message.begin() + 1, message.end());
    return Event(delta, bytes);
}

// An F0 or F7 event holding exactly `packet` after its length.
inline xg::Bytes Packet(std::uint32_t delta, std::uint8_t status, const xg::Bytes& packet) {
    xg::Bytes bytes{status};
    Append(bytes, Vlq(static_cast<std::uint32_t>(packet.size())));
    Append(bytes, packet);
    return Event(delta, bytes);
}

inline xg::Bytes Tempo(std::uint32_t delta, std::uint32_t microsecondsPerQuarter) {
    return Event(delta, {::smf::kMeta, ::smf::kSetTempo, 0x03,
                         static_cast<std::uint8_t>(microsecondsPerQuarter >> 16),
                         static_cast<std::uint8_t>(microsecondsPerQuarter >> 8),
                         static_cast<std::uint8_t>(microsecondsPerQuarter)});
}

inline xg::Bytes NoteOn(std::uint32_t delta, int key) {
    return Event(delta, {0x90, static_cast<std::uint8_t>(key), 0x40});
}

// The display messages, written out by hand.
//
// XG bitmap, device number n (0-15): F0 43 1n 4C 07 00 00, 48 bytes, F7.
inline xg::Bytes XgBitmap(int device, const xg::Bytes& data48) {
    xg::Bytes bytes{0xF0, 0x43, static_cast<std::uint8_t>(0x10 | device), 0x4C, 0x07, 0x00, 0x00};
    Append(bytes, data48);
    bytes.push_back(0xF7);
    return bytes;
}

inline xg::Bytes XgLetters(int device, std::string_view text) {
    xg::Bytes bytes{0xF0, 0x43, static_cast<std::uint8_t>(0x10 | device), 0x4C, 0x06, 0x00, 0x00};
    for (const char c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c));
    }
    bytes.push_back(0xF7);
    return bytes;
}

// GS Data Set to 10 `area` 00 with its checksum (plus `checksumError`).
inline xg::Bytes GsDataSet(int device, std::uint8_t area, const xg::Bytes& data,
                           int checksumError = 0) {
    xg::Bytes bytes{0xF0, 0x41, static_cast<std::uint8_t>(device), 0x45, 0x12, 0x10, area, 0x00};
    Append(bytes, data);
    int sum = 0;
    for (std::size_t i = 5; i < bytes.size(); ++i) {
        sum += bytes[i];
    }
    bytes.push_back(static_cast<std::uint8_t>(((128 - sum % 128) % 128 + checksumError) % 128));
    bytes.push_back(0xF7);
    return bytes;
}

inline xg::Bytes GsDots(int device, const xg::Bytes& data64, int checksumError = 0) {
    return GsDataSet(device, 0x01, data64, checksumError);
}

inline xg::Bytes GsLetters(int device, std::string_view text, int checksumError = 0) {
    xg::Bytes characters;
    for (const char c : text) {
        characters.push_back(static_cast<std::uint8_t>(c));
    }
    return GsDataSet(device, 0x00, characters, checksumError);
}

inline QByteArray Raw(const xg::Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

} // namespace testing::smf
