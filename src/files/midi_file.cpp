// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/midi_file.h"

#include "display/display_message.h"
#include "files/file_access.h"
#include "midi/sysex.h"
#include "smf/smf.h"

namespace files {

namespace {

constexpr int kLettersTick = kExportTicksPerQuarter / 2;
// 500,000 microseconds a quarter note: 120 a minute.
constexpr std::uint32_t kTempo120 = 500'000;

FileError BuildFailed() {
    return Failure(Problem::CannotWrite, QStringLiteral("the MIDI file could not be built"));
}

} // namespace

Result<xg::Bytes> Format0MidiBytes(const std::vector<TimedMessage>& messages,
                                   std::optional<std::int64_t> endTick) {
    // The track's events, each after the ticks since the one before, one
    // pass in the order given.
    smf::TrackWriter track;
    // The tempo and the end (7 and 4 bytes), and each message with room for
    // its delta time and length.
    std::size_t size = 7 + 4 + 8;
    for (const TimedMessage& message : messages) {
        size += message.bytes.size() + 8;
    }
    track.Reserve(size);
    track.At(0);
    track.Tempo(kTempo120);
    for (const TimedMessage& message : messages) {
        const xg::Bytes& bytes = message.bytes;
        if (bytes.size() < 2 || bytes.front() != xg::kSysEx || !track.At(message.tick)) {
            return BuildFailed();
        }
        track.SysEx(bytes);
    }
    if (!track.At(endTick.value_or(track.Tick()))) {
        return BuildFailed();
    }
    track.EndOfTrack();

    xg::Bytes file = smf::HeaderChunk(0, 1, kExportTicksPerQuarter);
    file.reserve(file.size() + smf::kChunkHeadLength + track.Data().size());
    if (!track.AppendChunkTo(file)) {
        return BuildFailed();
    }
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
