// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/animation.h"
#include "display/display_format.h"
#include "files/file_error.h"
#include "midi/bytes.h"

#include <QString>

#include <optional>

// The display tab's document as an animation: its frames kept in files and
// read back. A one-frame animation is kept exactly as the one picture of
// the display tab always was.
namespace files {

// The .syx bytes of the animation: for each frame in order its picture
// message, then its letter message (for a frame without letters, the one
// that clears them: EmptyLettersMessage). For one frame, DisplayFileBytes
// of its picture and letters (none: an empty text). Durations are not
// kept.
xg::Bytes AnimationSyxBytes(const display::Animation& animation, display::DisplayFormat format);

// The bytes of a Standard MIDI File that plays the animation as the player
// does: format 0, one track, 480 ticks a quarter note, tempo 120, every
// message of one pass of the plan (PlanFirstPass, animation_plan.h) at its
// time, to the nearest tick, the 2.5 s resends of long frames included,
// and the end of the track at the end of the last frame. For one frame,
// the file ExportMidiFile writes for its picture and letters. Empty in the
// unlikely case that the file cannot be built (see Format0MidiBytes).
xg::Bytes AnimationMidiBytes(const display::Animation& animation, display::DisplayFormat format);

// Writes the animation as `path`, atomically (see WriteFileAtomically):
// AnimationMidiBytes for a name ending in .mid, .midi, .smf or .kar (in
// any case), AnimationSyxBytes for any other. Nothing when written.
std::optional<FileError> WriteAnimationFile(const QString& path,
                                            const display::Animation& animation,
                                            display::DisplayFormat format);

// Writes AnimationMidiBytes as `path` whatever its name ("MIDIファイルに書き
// 出す"). Nothing when written.
std::optional<FileError> ExportAnimationMidi(const QString& path,
                                             const display::Animation& animation,
                                             display::DisplayFormat format);

// An animation read from a file, with the note the Animation window shows
// about it (empty when there is nothing to tell).
struct OpenedAnimation {
    display::Animation animation;
    QString note;
    // Whether saving the animation back over the file keeps all it held: a
    // .syx file of display messages only, or a MIDI file holding nothing
    // but its display animation (SongLayout::otherEvents 0, nothing
    // skipped or cut off). A song with notes, a .syx file with other messages and an image are not
    // kept by saving over them, so the document does not take them as its file.
    bool keptBySaving = false;
};

// The animation of a file that holds more than one picture:
// - a song (TakenAsMidiFile): ReadMidiAnimationFile, with SongDisplayNote;
// - a .syx file (TakenAsSyxFile) with two or more picture messages, XG or
//   GS: a frame for each picture, holding the letters up once the letter
//   messages after it (up to the next picture) have gone out, so that the
//   file AnimationSyxBytes writes gives its frames back; each frame
//   kDefaultFrameDuration long, and a note saying so;
// - any other file: an animated image (ReadImageAnimation) of two or more
//   frames, with a note of its frames, its length and the delays changed
//   to fit what a frame may last.
// Errors are those of the readers; NotAnAnimation for a .syx file of
// fewer than two pictures or an image of one frame, which the caller opens
// as one picture, as always.
Result<OpenedAnimation> ReadAnimationFile(const QString& path);

// The frames of a .syx file as ReadAnimationFile reads them (a frame of
// kDefaultFrameDuration for each picture, with its letters), however many
// pictures it has: one picture gives one frame. The errors of ReadSyxFile;
// NoPicture when it has no picture message.
Result<display::Animation> ReadSyxFrames(const QString& path);

} // namespace files
