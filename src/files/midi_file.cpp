// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/midi_file.h"

#include "display/display_message.h"
#include "files/file_access.h"

#include <QFile>
#include <QTemporaryDir>

#include <smf.h>

#include <limits>
#include <memory>

namespace files {

namespace {

constexpr int kLettersTick = kExportTicksPerQuarter / 2;
// Set tempo, 500000 microseconds a quarter note: 120 a minute.
constexpr std::uint8_t kTempo120[] = {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};

using Smf = std::unique_ptr<smf_t, decltype(&smf_delete)>;

// Adds the event to the track, which then owns it. The library copies the
// bytes (it only reads them, though it asks for them unqualified) and
// writes an F0 message as F0, its length, the rest.
bool AddEvent(smf_track_t* track, xg::ByteView bytes, std::int64_t tick) {
    if (tick < 0 || tick > std::numeric_limits<int>::max()) {
        return false;
    }
    smf_event_t* event = smf_event_new_from_pointer(const_cast<std::uint8_t*>(bytes.data()),
                                                    static_cast<int>(bytes.size()));
    if (event == nullptr) {
        return false;
    }
    smf_track_add_event_pulses(track, event, static_cast<int>(tick));
    return true;
}

FileError BuildFailed() {
    return Failure(Problem::CannotWrite, QStringLiteral("the MIDI file could not be built"));
}

xg::Bytes AsBytes(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    return xg::Bytes(data, data + bytes.size());
}

} // namespace

Result<xg::Bytes> Format0MidiBytes(const std::vector<TimedMessage>& messages,
                                   std::optional<std::int64_t> endTick) {
    Smf smf(smf_new(), &smf_delete);
    if (!smf || smf_set_ppqn(smf.get(), kExportTicksPerQuarter) != 0) {
        return BuildFailed();
    }
    smf_track_t* track = smf_track_new();
    if (track == nullptr) {
        return BuildFailed();
    }
    smf_add_track(smf.get(), track);
    if (smf_set_format(smf.get(), 0) != 0 || !AddEvent(track, kTempo120, 0)) {
        return BuildFailed();
    }
    // The library keeps a track's events in order of time, each new one
    // after those at its tick: added in order, they stay in order.
    std::int64_t last = 0;
    for (const TimedMessage& message : messages) {
        if (message.tick < last || !AddEvent(track, message.bytes, message.tick)) {
            return BuildFailed();
        }
        last = message.tick;
    }
    // Without an end of track the library puts one at the last event.
    if (endTick && (*endTick < last || *endTick > std::numeric_limits<int>::max() ||
                    smf_track_add_eot_pulses(track, static_cast<int>(*endTick)) != 0)) {
        return BuildFailed();
    }

    // The library writes only to a file of a name: the bytes are read back
    // from a scratch file.
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        return Failure(Problem::CannotWrite, scratch.errorString());
    }
    const QString scratchFile = scratch.filePath(QStringLiteral("export.mid"));
    if (smf_save(smf.get(), QFile::encodeName(scratchFile).constData()) != 0) {
        return BuildFailed();
    }
    QFile built(scratchFile);
    if (!built.open(QIODevice::ReadOnly)) {
        return Failure(Problem::CannotWrite, built.errorString());
    }
    const QByteArray bytes = built.readAll();
    if (built.error() != QFileDevice::NoError) {
        return Failure(Problem::CannotWrite, built.errorString());
    }
    return AsBytes(bytes);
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
