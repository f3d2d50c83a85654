// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/midi_file.h"

#include "display/display_message.h"
#include "files/file_access.h"
#include "midi/sysex.h"

#include <limits>

namespace files {

namespace {

constexpr int kLettersTick = kExportTicksPerQuarter / 2;
// Set tempo, 500000 microseconds a quarter note: 120 a minute.
constexpr std::uint8_t kTempo120[] = {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
constexpr std::uint8_t kEndOfTrack[] = {0xFF, 0x2F, 0x00};
// The largest number a variable-length number of four bytes holds.
constexpr std::int64_t kLongestDelta = 0x0FFF'FFFF;

void Append(xg::Bytes& to, xg::ByteView bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

void AppendBigEndian(xg::Bytes& to, std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) {
        to.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// A variable-length number: 7 bits a byte, the most significant first, the
// top bit set on all but the last.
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

FileError BuildFailed() {
    return Failure(Problem::CannotWrite, QStringLiteral("the MIDI file could not be built"));
}

} // namespace

Result<xg::Bytes> Format0MidiBytes(const std::vector<TimedMessage>& messages,
                                   std::optional<std::int64_t> endTick) {
    // The track's events, each after the ticks since the one before, one
    // pass in the order given.
    xg::Bytes track;
    std::size_t size = sizeof kTempo120 + sizeof kEndOfTrack + 8;
    for (const TimedMessage& message : messages) {
        size += message.bytes.size() + 8;
    }
    track.reserve(size);
    std::int64_t last = 0;
    const auto appendDelta = [&track, &last](std::int64_t tick) {
        if (tick < last || tick > std::numeric_limits<int>::max() || tick - last > kLongestDelta) {
            return false;
        }
        AppendVlq(track, static_cast<std::uint32_t>(tick - last));
        last = tick;
        return true;
    };
    appendDelta(0);
    Append(track, kTempo120);
    for (const TimedMessage& message : messages) {
        const xg::Bytes& bytes = message.bytes;
        if (bytes.size() < 2 || bytes.front() != xg::kSysEx || !appendDelta(message.tick)) {
            return BuildFailed();
        }
        // F0, the length of what follows it, the rest with its F7.
        track.push_back(xg::kSysEx);
        AppendVlq(track, static_cast<std::uint32_t>(bytes.size() - 1));
        track.insert(track.end(), bytes.begin() + 1, bytes.end());
    }
    if (!appendDelta(endTick.value_or(last))) {
        return BuildFailed();
    }
    Append(track, kEndOfTrack);
    if (track.size() > std::numeric_limits<std::uint32_t>::max()) {
        return BuildFailed();
    }

    xg::Bytes file{'M', 'T', 'h', 'd'};
    file.reserve(22 + track.size());
    AppendBigEndian(file, 6, 4);
    AppendBigEndian(file, 0, 2); // format 0
    AppendBigEndian(file, 1, 2); // one track
    AppendBigEndian(file, kExportTicksPerQuarter, 2);
    Append(file, {reinterpret_cast<const std::uint8_t*>("MTrk"), 4});
    AppendBigEndian(file, static_cast<std::uint32_t>(track.size()), 4);
    Append(file, track);
    return file;
}

std::optional<FileError> ExportMidiFile(const QString& path, const display::Picture& picture,
                                        const display::Letters& letters,
                                        settings::DisplayFormat format) {
    const Result<xg::Bytes> bytes =
        Format0MidiBytes({{0, display::PictureMessage(format, picture)},
                          {kLettersTick, display::LettersMessage(format, letters)}});
    if (!bytes.ok()) {
        return bytes.error();
    }
    const xg::Bytes& file = bytes.value();
    return WriteFileAtomically(path, QByteArray(reinterpret_cast<const char*>(file.data()),
                                                static_cast<qsizetype>(file.size())));
}

} // namespace files
