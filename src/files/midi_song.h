// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/animation.h"
#include "display/song_frames.h"
#include "files/file_error.h"
#include "midi/bytes.h"
#include "smf/smf.h"
#include "smf/tempo_map.h"

#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

// Reading songs: Standard MIDI Files of format 0 and 1 from anywhere, read
// with our own reader (smf/smf.h), one pass over the bytes, that never
// trusts a length it has not checked. fuzz/fuzz_midi_song.cpp keeps fuzzing
// this reader. What it gives: the display animation in the song (the frames
// its XG and GS display messages make at their times, by the rules of
// display/song_frames.h) and the song's layout (chunks, division, tempo
// map, time signatures), which adding an animation to the song builds on.
// The note told about it is in files/song_note.h.
namespace files {

// The largest song read; larger files are refused (MidiFileTooLarge).
inline constexpr qint64 kMaxMidiFileSize = 32 * 1024 * 1024;
// The most display messages a song may hold; a song with more gives no
// animation (TooManyDisplayMessages), as frames beyond them would be cut.
inline constexpr int kMaxSongDisplayMessages = 20'000;
// The most chunks read after the header (65,535 tracks and some others).
inline constexpr int kMaxSongChunks = 70'000;
// The most tempo changes and, apart, time signatures kept.
inline constexpr int kMaxTempoChanges = 100'000;
// The bounds of a song's animation (display/song_frames.h).
inline constexpr std::chrono::hours kLongestSongAnimation = display::kLongestSongAnimation;
inline constexpr std::chrono::milliseconds kLastSongFrameDuration = display::kLastSongFrameDuration;

using SmfChunk = smf::Chunk;
using smf::TempoChange;
using smf::TempoMap;
using smf::TimeSignature;

// What adding to a song needs to know of it.
struct SongLayout {
    // The header: format 0 or 1, the track count it gives, ticks a quarter
    // note, and the length of its data (6, or more in a later version).
    int format = 0;
    int declaredTracks = 0;
    int division = 0;
    qint64 headerLength = 6;
    // The chunks read after the header, tracks and others, in file order:
    // chunks are read until the header's count of tracks has been.
    std::vector<SmfChunk> chunks;
    // Where the bytes after the last chunk read begin: bytes from there to
    // the end of the file (random bytes, or chunks beyond the header's count
    // of tracks) were not read.
    qint64 endOfChunks = 0;
    // The tempo changes and time signatures of the first track (format 1,
    // the conductor track) or of the only track (format 0).
    TempoMap tempo;
    std::vector<TimeSignature> timeSignatures;
    // The latest tick any track reaches, its end of track included, and
    // its time: the length of the song.
    std::int64_t lastTick = 0;
    std::chrono::milliseconds length{0};
    // Events other than display messages, tempo changes, time signatures,
    // track names and ends of track: what the song holds beside its display
    // animation (notes, controllers, other system exclusive messages, other
    // meta events).
    std::int64_t otherEvents = 0;
    // The first thing found wrong inside the file when it could still be
    // read in part (a track cut short, a bad event: that track was read up
    // to it, and the next track on), and how many such places there were.
    std::optional<FileError> damage;
    int damageCount = 0;
};

// How many display messages were left out, by why.
struct SkippedDisplayMessages {
    int cut = 0;
    int badChecksum = 0;
    int dataByteTooLarge = 0;

    int Total() const { return cut + badChecksum + dataByteTooLarge; }
    bool operator==(const SkippedDisplayMessages& other) const = default;
};

// The display animation a song holds: the frames its display messages
// make (display::FramesOfSong), with what was left out.
struct SongDisplay {
    display::Animation animation;
    // The time in the song of the first frame: the first display message.
    std::chrono::milliseconds start{0};
    // Display messages shown, by format.
    int xgMessages = 0;
    int gsMessages = 0;
    SkippedDisplayMessages skipped;
    // Set when the song holds more than kMaxSongDisplayMessages display
    // messages: the animation is then left empty.
    bool tooManyMessages = false;
    // Set when the song shows more than kLongestSongAnimation from the
    // first frame on: the time in the song at which the animation was cut,
    // and the frames (changes of what is shown) after it, left out.
    std::optional<std::chrono::milliseconds> cutAt;
    int framesCut = 0;

    // The animation's length: the durations of its frames added up.
    std::chrono::milliseconds Length() const;
};

struct MidiSong {
    SongLayout layout;
    SongDisplay display;
};

// The song in the bytes of a Standard MIDI File. Errors, when nothing can
// be read: Empty, NotAMidiFile (no header, or a cut one, or 0 ticks a
// quarter note), UnsupportedMidiFormat (format 2 or an unknown one; byte:
// the format), SmpteTimeDivision. Damage inside the file gives what could
// be read, with layout.damage saying where reading stopped: a track longer
// than the file, a number of more than 4 bytes, a data byte with no status
// before it, an event running past its track's end, a byte that has no
// place in a track, missing tracks, too many chunks or tempo changes.
//
// Tracks are read event by event: running status carries over meta and
// system exclusive events; an end of track event ends the track (what
// follows it in the chunk is not read). System exclusive messages are put
// together as a module gets them: an F0 event whose data does not end with
// F7 goes on in the F7 events after it, the last of which gives its time;
// a channel message, a new F0 event or the end of the track cuts it off.
// An F7 event outside such a message sends its bytes as they are, which
// may themselves be a whole message starting with F0.
Result<MidiSong> ReadMidiSong(xg::ByteView bytes);

// ReadMidiSong on the file; besides: IsDirectory, NotAFile, Unreadable,
// MidiFileTooLarge (more than kMaxMidiFileSize bytes).
Result<MidiSong> ReadMidiSongFile(const QString& path);

// ReadMidiSongFile for its animation, for opening a song: also
// NoDisplayMessage when the song holds no display message that can be
// shown, and TooManyDisplayMessages when it holds too many.
Result<MidiSong> ReadMidiAnimationFile(const QString& path);

// Whether a file is to be opened as a song: its name ends in .mid, .midi,
// .smf or .kar, in any case, or it starts with "MThd". Only an ordinary
// file is opened to look at its first bytes.
bool TakenAsMidiFile(const QString& path);

} // namespace files
