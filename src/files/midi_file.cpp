// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/midi_file.h"

#include "display/display_message.h"

#include "display/xg_display.h"
#include "files/file_access.h"

#include <QFile>
#include <QTemporaryDir>

#include <smf.h>

#include <memory>

namespace files {

namespace {

constexpr int kTicksPerQuarter = 480;
constexpr int kLettersTick = kTicksPerQuarter / 2;
// Set tempo, 500000 microseconds a quarter note: 120 a minute.
constexpr std::uint8_t kTempo120[] = {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};

using Smf = std::unique_ptr<smf_t, decltype(&smf_delete)>;

// Adds the event to the track, which then owns it. The library copies the
// bytes and writes an F0 message as F0, its length, the rest.
bool AddEvent(smf_track_t* track, xg::Bytes bytes, int tick) {
    smf_event_t* event = smf_event_new_from_pointer(bytes.data(), static_cast<int>(bytes.size()));
    if (event == nullptr) {
        return false;
    }
    smf_track_add_event_pulses(track, event, tick);
    return true;
}

FileError BuildFailed() {
    return Failure(Problem::CannotWrite, QStringLiteral("the MIDI file could not be built"));
}

} // namespace

std::optional<FileError> ExportMidiFile(const QString& path, const display::Picture& picture,
                                        const display::Letters& letters,
                                        settings::DisplayFormat format) {
    Smf smf(smf_new(), &smf_delete);
    if (!smf || smf_set_ppqn(smf.get(), kTicksPerQuarter) != 0) {
        return BuildFailed();
    }
    smf_track_t* track = smf_track_new();
    if (track == nullptr) {
        return BuildFailed();
    }
    smf_add_track(smf.get(), track);
    if (smf_set_format(smf.get(), 0) != 0 ||
        !AddEvent(track, xg::Bytes(std::begin(kTempo120), std::end(kTempo120)), 0) ||
        !AddEvent(track, display::PictureMessage(format, picture), 0) ||
        !AddEvent(track, display::LettersMessage(format, letters), kLettersTick)) {
        return BuildFailed();
    }

    // The library writes only to a file of a name; it writes there first,
    // and the bytes then go to the target as any other file does.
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
    return WriteFileAtomically(path, bytes);
}

} // namespace files
