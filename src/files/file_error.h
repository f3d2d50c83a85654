// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/language.h"

#include <QString>

#include <utility>
#include <variant>

// Reading and writing the user's files: display pictures and letters as
// system exclusive files, MIDI files, images. Pure code, no widgets.
namespace files {

// What went wrong with a file.
enum class Problem {
    // Any file.
    Unreadable,  // cannot be opened or read (detail: the system's reason)
    IsDirectory, // a folder where a file was wanted
    NotAFile,    // a named pipe, a device or a socket where a file was wanted
    TooLarge,    // a system exclusive file larger than 1 MB
    CannotWrite, // cannot be written (detail: the system's reason)
    // System exclusive files (offset: where in the file).
    Empty,               // no bytes at all
    NoMessageStart,      // a byte other than F0 where a message must start
    UnterminatedMessage, // a message that has no F7 before the next F0 or the end
    DataByteTooLarge,    // a byte of 80 or more (not F7) inside a message
    NoDisplayMessage,    // complete messages, but no display message among them
    // MIDI files (songs): refused as a whole.
    MidiFileTooLarge,       // larger than kMaxMidiFileSize
    NotAMidiFile,           // no header "MThd", a cut header, or 0 ticks a quarter note
    UnsupportedMidiFormat,  // format 2 or an unknown one (byte: the format)
    SmpteTimeDivision,      // times in SMPTE frames rather than ticks a quarter note
    TooManyDisplayMessages, // more than kMaxSongDisplayMessages display messages
    // MIDI files: damage inside, after which the rest of a track or of the
    // file is not read (offset: where).
    ChunkPastEnd,        // a chunk longer than what is left of the file
    MissingTracks,       // the file ends before the header's count of tracks
    TooManyChunks,       // more than kMaxSongChunks chunks
    BadVariableLength,   // a variable-length number of more than 4 bytes
    NoRunningStatus,     // a data byte where a status is due, and none before it (byte)
    EventPastTrackEnd,   // an event running past the end of its track
    UnexpectedStatus,    // a status byte that has no place in a track (byte)
    TooManyTempoChanges, // more than kMaxTempoChanges tempo or time signature changes
    // Images.
    NotAnImage,         // not an image the program can read (detail: the reader's reason)
    NoImageFrames,      // an image that holds no frame
    TooManyImageFrames, // an animation of more than kMaxImageFrames frames
    // An animation whose screen is larger than kMaxAnimatedImagePixels, or
    // whose frames hold more than kMaxImageAnimationPixels together
    // (detail: the screen, "W × H").
    AnimatedImageTooLarge,
    // Animations.
    NotAnAnimation, // a .syx file or an image with fewer than two pictures
    NoPicture,      // a .syx file to play without a single picture message
    // Adding an animation to a song (detail: the time as written, for the
    // song times).
    BadSongTime,        // neither seconds nor bar:beat
    SongTimeOutOfRange, // negative, a bar or beat of 0, or beyond the largest
    BeatPastBar,        // a beat beyond its bar's beats (byte: the bar's beats)
    SongTimePastEnd,    // after the song's end
    OutputIsSong,       // the output is the song's own file
    DamagedSong,        // the song has damage inside (offset: where, or -1)
    TooManySongTracks,  // the song has as many tracks as a file can declare
    NoFramesToAdd,      // an animation without frames
};

struct FileError {
    Problem problem = Problem::Unreadable;
    // The place in the file, counted in bytes from 0, where the problem is;
    // -1 when it is about the file as a whole.
    qint64 offset = -1;
    // The byte found there, for NoMessageStart and DataByteTooLarge; the
    // beats of the bar for BeatPastBar.
    int byte = -1;
    // The system's or the reader's own words, where there are any.
    QString detail;
};

// An error about the file as a whole.
inline FileError Failure(Problem problem, QString detail = {}) {
    FileError error;
    error.problem = problem;
    error.detail = std::move(detail);
    return error;
}

// An error at a place in the file.
inline FileError FaultAt(Problem problem, qint64 offset, int byte = -1) {
    FileError error;
    error.problem = problem;
    error.offset = offset;
    error.byte = byte;
    return error;
}

// One sentence for the user saying what is wrong; the caller names the file.
// In the language the program speaks (the translation installed):
QString ErrorText(const FileError& error);
// In the given language, whatever the program speaks:
QString ErrorText(const FileError& error, settings::Language language);

// Either what was read or made, or the reason why not.
template <typename T> class Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(FileError error) : state_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    // Only when ok().
    const T& value() const { return std::get<T>(state_); }
    // Only when !ok().
    const FileError& error() const { return std::get<FileError>(state_); }

private:
    std::variant<T, FileError> state_;
};

} // namespace files
