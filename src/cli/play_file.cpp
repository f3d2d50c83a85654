// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/play_file.h"

#include "files/animation_file.h"
#include "files/image_import.h"
#include "files/midi_song.h"
#include "files/syx_file.h"

namespace cli {

files::Result<display::Animation> ReadPlayFile(const QString& path) {
    // A MIDI file is tried first and a system exclusive file next; any other file is read as an
    // image.
    if (files::TakenAsMidiFile(path)) {
        const files::Result<files::MidiSong> song = files::ReadMidiAnimationFile(path);
        if (!song.ok()) {
            return song.error();
        }
        // Only the display animation of the song is kept; a reader's error is returned as it
        // stands.
        return song.value().display.animation;
    }
    if (files::TakenAsSyxFile(path)) {
        // Its pictures, as the window opens them.
        return files::ReadSyxFrames(path);
    }
    return files::ReadImageAnimation(path);
}

} // namespace cli
