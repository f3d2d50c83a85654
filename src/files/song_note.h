// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/midi_song.h"
#include "settings/language.h"

#include <QString>

// What the Animation window tells after opening a song, in words: kept
// apart from the reader, which gives numbers only.
namespace files {

// The note the Animation window shows after opening a song: how many
// frames, of which format, how long, what was left out and why (display
// messages skipped, the end of an animation longer than
// kLongestSongAnimation), and any damage found, a line each. In the
// language the program speaks, or in the one given.
QString SongDisplayNote(const MidiSong& song);
QString SongDisplayNote(const MidiSong& song, settings::Language language);

} // namespace files
