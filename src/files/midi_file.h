// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/letters.h"
#include "display/picture.h"
#include "files/file_error.h"
#include "settings/display_format.h"

#include <QString>

#include <optional>

namespace files {

// A Standard MIDI File that shows the picture and the letters when a song
// starts: format 0, one track, 480 ticks a quarter note, tempo 120, the
// bitmap message at tick 0 and the letter message an eighth note later
// (tick 240), each as an F0 system exclusive event, then the end of the
// track. The messages are those of DisplayFileBytes. Written atomically
// (see WriteFileAtomically); nothing when written.
std::optional<FileError>
ExportMidiFile(const QString& path, const display::Picture& picture,
               const display::Letters& letters,
               settings::DisplayFormat format = settings::DisplayFormat::Xg);

} // namespace files
