// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/animation.h"
#include "files/file_error.h"
#include "files/midi_song.h"
#include "midi/bytes.h"
#include "settings/display_format.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

// Adding an animation to a song: the song's chunks are copied byte for
// byte and the animation goes into one new track after them, its messages
// at the times they were placed at in milliseconds, through the song's own
// division and tempo map.
//
// The song is not read into events and written anew: its chunks are kept
// as they are, so running status, the order of events at one tick, unknown
// chunks and odd but valid encodings survive. The new track is written by
// smf::TrackWriter (smf/smf.h).
namespace files {

// The name the new track gets (a track name meta event at its start).
inline constexpr char kSongDisplayTrackName[] = "Zunovar display";

// The largest times a user may give, well beyond any song: a day, and
// 99,999 bars. A beat is at most 255, the most a time signature can give a
// bar.
inline constexpr std::chrono::seconds kLatestSongTime{24 * 60 * 60};
inline constexpr int kMostSongBars = 99'999;
inline constexpr int kMostSongBeats = 255;

// Where in a song to add an animation, as the user wrote it: seconds from
// the song's start ("12.5", "0"), or a bar and a beat in it ("5:1", both
// counted from 1).
struct SongTime {
    enum class Kind { Seconds, BarBeat };
    Kind kind = Kind::Seconds;
    // For Seconds: the time from the song's start.
    std::chrono::microseconds time{0};
    // For BarBeat.
    int bar = 1;
    int beat = 1;
    // The text it was read from, for messages about it.
    QString text = QStringLiteral("0");

    bool operator==(const SongTime& other) const = default;
};

// The song time in `text` (spaces around it do not matter). Seconds are
// digits with a decimal point and fraction or without (to the microsecond;
// finer digits are rounded); a bar and a beat are two whole numbers with a
// colon between. Errors: BadSongTime for anything else (detail: the text),
// SongTimeOutOfRange for a negative time, a bar or beat of 0, or one beyond
// kLatestSongTime, kMostSongBars or kMostSongBeats (detail: the text).
Result<SongTime> ParseSongTime(const QString& text);

// The tick of a song time in the song laid out so. Seconds go through the
// tempo map (TickAt). A bar and a beat go through the time signatures, 4/4
// until the first: a bar holds the signature's numerator of beats, each a
// 1/2^denominatorPower note long; a time signature starts a new bar where
// it stands, even in the middle of one (cutting that bar short); one with
// no beats is passed over. Errors: BeatPastBar when the bar has fewer
// beats (detail: the text; byte: the bar's beats), SongTimePastEnd for a
// tick after the song's last (detail: the text).
Result<std::int64_t> SongTimeTick(const SongLayout& layout, const SongTime& time);

// The Standard MIDI File of `song` with the animation added as one new
// track, starting at `startTick` (SongTimeTick gives it):
// - the header with format 1 (a format 0 song becomes format 1, its one
//   track unchanged) and one track more; its other bytes, and any beyond
//   the usual six, as they were;
// - every chunk of the song that was read (all of the header's tracks and
//   any other chunks among them), byte for byte, in order;
// - the new track, named kSongDisplayTrackName: every message of one pass of
//   the animation's plan in the format given (display::PlanFirstPass, the
//   2.5 s resends of long frames included) as a system exclusive event at
//   the tick of its time (start + the message's time, through the tempo
//   map), except resends of the last frame at or after the song's last
//   tick; then its end at the last message. The track adds no length to
//   the song beyond the messages themselves;
// - the bytes after the last chunk read, if the song has any (random bytes,
//   or chunks beyond the header's count of tracks, which readers did not
//   read before and do not now), as they were, at the end.
// Errors: those of ReadMidiSong; DamagedSong when the song has damage
// (layout.damage: its offset, -1 when it was not at one place), as its
// chunks could not be kept as they are and played as before;
// TooManySongTracks for a song that already declares 65,535 tracks;
// NoFramesToAdd for an animation without frames.
Result<xg::Bytes> AddAnimationToSong(xg::ByteView song, const display::Animation& animation,
                                     std::int64_t startTick, settings::DisplayFormat format);

// Why AddAnimationToSongFile wrote nothing, and which of its two files
// that is about, for the message that names it: the same problem (a folder
// where a file was wanted, say) can be either's.
struct SongAddError {
    enum class File { Song, Output };
    File file = File::Song;
    FileError error;
};

// The song in `songPath` with the animation added at `at` (see above),
// written as `outputPath` atomically (WriteFileAtomically). The song is
// read as ReadMidiSongFile reads it and never written: OutputIsSong (about
// the output) when the output is the song's file, also through another
// spelling of its path or a symbolic link. The errors of reading the song,
// and of a time that does not fit it, are about the song; those of writing
// are about the output. Nothing when written.
std::optional<SongAddError> AddAnimationToSongFile(const QString& songPath,
                                                   const QString& outputPath,
                                                   const display::Animation& animation,
                                                   const SongTime& at,
                                                   settings::DisplayFormat format);

// The name proposed for the result: beside the song, its name without its
// suffix and with "-display.mid" ("dir/song.mid" -> "dir/song-display.mid").
QString SongWithDisplayName(const QString& songPath);

} // namespace files
