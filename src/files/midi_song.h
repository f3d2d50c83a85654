// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/animation.h"
#include "display/display_message.h"
#include "files/file_error.h"
#include "midi/bytes.h"
#include "settings/language.h"

#include <QString>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

// Reading songs: Standard MIDI Files of format 0 and 1 from anywhere, read
// with our own reader, one pass over the bytes, that never trusts a length
// it has not checked. (libsmf does not read them: fed damaged files, its
// loader stops the whole program on an assertion.) fuzz/fuzz_midi_song.cpp keeps fuzzing this
// reader. What it gives: the display animation in the song (the frames its XG and GS display
// messages make, at their times) and the song's layout (chunks, division, tempo map, time
// signatures), which adding an animation to the song builds on.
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
// The longest a song's animation is, from its first frame on: a day. Songs
// are far shorter; what a file shows after that (a hostile file's days of
// silence between two messages) is left out, so that every song's
// animation is planned, saved and added to a song in moments.
inline constexpr std::chrono::hours kLongestSongAnimation{24};
// How long the last frame of a song's animation lasts when the song ends
// with it (no later end of track): about as long as a module shows one
// display message by itself (3 seconds).
inline constexpr std::chrono::milliseconds kLastSongFrameDuration{3000};

// A chunk after the header: its 8-byte head (type, length) and its data.
struct SmfChunk {
    std::array<char, 4> type{};
    // Where the head starts in the file.
    qint64 offset = 0;
    // The length of the data as the head gives it.
    qint64 length = 0;
    // Whether all `length` bytes are in the file.
    bool complete = true;

    bool IsTrack() const { return type == std::array<char, 4>{'M', 'T', 'r', 'k'}; }
    // Where the data after the head ends (for a complete chunk).
    qint64 End() const { return offset + 8 + length; }

    bool operator==(const SmfChunk& other) const = default;
};

// A tempo from a tick on: microseconds a quarter note.
struct TempoChange {
    std::int64_t tick = 0;
    std::uint32_t microsecondsPerQuarter = 500'000;

    bool operator==(const TempoChange& other) const = default;
};

// A time signature from a tick on, as the meta event gives it:
// numerator / 2^denominatorPower, MIDI clocks a metronome click, 32nd
// notes a quarter note.
struct TimeSignature {
    std::int64_t tick = 0;
    int numerator = 4;
    int denominatorPower = 2;
    int clocksPerClick = 24;
    int thirtySecondsPerQuarter = 8;

    bool operator==(const TimeSignature& other) const = default;
};

// Ticks to time and back through a song's tempo changes; 500,000
// microseconds a quarter note (120 a minute) until the first one.
class TempoMap {
public:
    // `division` ticks a quarter note (1 or more); `changes` in tick order,
    // a later one at the same tick replacing an earlier one.
    explicit TempoMap(int division = 480, const std::vector<TempoChange>& changes = {});

    // The time of a tick from the song's start, in microseconds (not
    // rounded), at most kLongest.
    double MicrosecondsAt(std::int64_t tick) const;
    // The same, to the millisecond.
    std::chrono::milliseconds TimeAt(std::int64_t tick) const;
    // The tick nearest to a time from the song's start.
    std::int64_t TickAt(std::chrono::microseconds time) const;

    int Division() const { return division_; }
    // The changes as they take effect: one a tick, in tick order.
    const std::vector<TempoChange>& Changes() const { return changes_; }

    // Times beyond about 30 years are taken as that.
    static constexpr double kLongest = 1e15;

private:
    int division_;
    std::vector<TempoChange> changes_;
    // The time at which each change takes effect, in microseconds.
    std::vector<double> startTimes_;
};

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

// The display animation a song holds.
//
// A frame starts at every time a display message arrives that changes
// what the module shows, and holds what it shows from then on: the last
// picture and the last letters so far. Messages that arrive at the same
// millisecond (at one tick, in the same or different tracks, in track
// order) count together, by the state after all of them: letters and then
// a bitmap at one tick give one frame with both. Messages that leave the
// picture and the letters as the frame before has them (resends that keep
// a long frame up, as the exported files hold them every 2.5 s) start no
// frame: that frame goes on. So two frames in a row never show the same.
// Until the first picture a frame's picture is empty (no dot on), and until
// the first letters it has none (a letter message with no letters gives
// letters of an empty text). Each frame lasts until the next starts; the
// last until the song ends (the time of layout.lastTick, the latest end of
// track), at most kLongestFrame. The animation ends kLongestSongAnimation
// after its first frame starts: frames that would start later are left out
// and the one running then is cut there (cutAt, framesCut).
//
// The frames are those the player can show (display::AnimationProblem
// finds nothing), in the format most of the messages are in:
// - a state that would last less than its messages take (LeastDuration:
//   messages a few milliseconds apart) is no frame of its own: its frame
//   shows the state after the next change, from its own start;
// - a last frame shorter than that lasts kLastSongFrameDuration;
// - a frame longer than kLongestFrame goes on in several of equal length
//   that show the same (the only frames in a row that do).
// So an animation has at most a frame for each display message and
// kLongestSongAnimation / kLongestFrame more, and lasts at most
// kLongestSongAnimation and kLastSongFrameDuration.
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

// The note the Animation window shows after opening a song: how many
// frames, of which format, how long, what was left out and why (display
// messages skipped, the end of an animation longer than
// kLongestSongAnimation), and any damage found, a line each. In the language the program speaks, or
// in the one given.
QString SongDisplayNote(const MidiSong& song);
QString SongDisplayNote(const MidiSong& song, settings::Language language);

} // namespace files
