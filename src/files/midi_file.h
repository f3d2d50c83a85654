// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/letters.h"
#include "display/picture.h"
#include "files/file_error.h"
#include "midi/bytes.h"
#include "settings/display_format.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace files {

// The ticks a quarter note of the files written here; at their tempo of
// 120 a minute a tick is 1 1/24 ms.
inline constexpr int kExportTicksPerQuarter = 480;

// A system exclusive message, F0 to F7, at its tick in a track.
struct TimedMessage {
    std::int64_t tick = 0;
    xg::Bytes bytes;
};

// The bytes of a Standard MIDI File of format 0: one track,
// kExportTicksPerQuarter ticks a quarter note, tempo 120 at tick 0, then
// the messages, in tick order, each as an F0 system exclusive event. The
// end of the track is at `endTick`, or, without one, at the last message.
// Written here byte by byte, in one pass: its time and memory grow with
// the messages and no faster. CannotWrite when the file cannot be built: a
// message out of tick order, a tick beyond 2^31 - 1 or more than 2^28 - 1
// after the one before (what a delta time holds), a message that is no
// system exclusive one, an end before the last message.
Result<xg::Bytes> Format0MidiBytes(const std::vector<TimedMessage>& messages,
                                   std::optional<std::int64_t> endTick = std::nullopt);

// A Standard MIDI File that shows the picture and the letters when a song
// starts: format 0, one track, 480 ticks a quarter note, tempo 120, the
// bitmap message at tick 0 and the letter message an eighth note later
// (tick 240), each as an F0 system exclusive event, then the end of the
// track. The messages are those of DisplayFileBytes; the bytes are
// Format0MidiBytes of the two messages. Written atomically
// (see WriteFileAtomically); nothing when written.
std::optional<FileError>
ExportMidiFile(const QString& path, const display::Picture& picture,
               const display::Letters& letters,
               settings::DisplayFormat format = settings::DisplayFormat::Xg);

} // namespace files
