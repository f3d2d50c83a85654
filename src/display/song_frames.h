// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/animation.h"
#include "display/display_format.h"
#include "display/letters.h"
#include "display/picture.h"

#include <chrono>
#include <optional>
#include <vector>

// The rules that make an animation's frames of the display messages a song
// holds at their times, with their bounds. The song reader (files) finds the
// messages and their times; what frames they make is the display model's.
namespace display {

// The longest a song's animation is, from its first frame on: a day. Songs
// are far shorter; what a file shows after that (a hostile file's days of
// silence between two messages) is left out, so that every song's
// animation is planned, saved and added to a song in moments.
inline constexpr std::chrono::hours kLongestSongAnimation{24};
// How long the last frame of a song's animation lasts when the song ends
// with it (no later end of track): about as long as a module shows one
// display message by itself (3 seconds).
inline constexpr std::chrono::milliseconds kLastSongFrameDuration{3000};

// A display message of a song, at its time from the song's start: the
// picture it shows, or else the letters.
struct SongDisplayMessage {
    std::chrono::milliseconds time{0};
    std::optional<Picture> picture;
    Letters letters;
};

// The frames a song's display messages make.
struct SongFrames {
    Animation animation;
    // The time in the song of the first frame: the first display message.
    std::chrono::milliseconds start{0};
    // Set when the song shows more than kLongestSongAnimation from the
    // first frame on: the time in the song at which the animation was cut,
    // and the frames (changes of what is shown) after it, left out.
    std::optional<std::chrono::milliseconds> cutAt;
    int framesCut = 0;
};

// The animation of a song's display messages, given in the order a module
// gets them (by time; those at one time as they came), in a song of
// `songLength` (its latest end of track), shown in `format` (the one most
// of the messages are in).
//
// A frame starts at every time a display message arrives that changes
// what the module shows, and holds what it shows from then on: the last
// picture and the last letters so far. Messages that arrive at the same
// millisecond count together, by the state after all of them: letters and
// then a bitmap at one time give one frame with both. Messages that leave
// the picture and the letters as the frame before has them (resends that
// keep a long frame up, as the exported files hold them every 2.5 s) start
// no frame: that frame goes on. So two frames in a row never show the
// same. Until the first picture a frame's picture is empty (no dot on),
// and until the first letters it has none (a letter message with no
// letters gives letters of an empty text). Each frame lasts until the next
// starts; the last until the song ends, at most kLongestFrame. The
// animation ends kLongestSongAnimation after its first frame starts:
// frames that would start later are left out and the one running then is
// cut there (cutAt, framesCut).
//
// The frames are those the player can show (AnimationProblem finds
// nothing), in the format given:
// - a state that would last less than its messages take (LeastDuration:
//   messages a few milliseconds apart) is no frame of its own: its frame
//   shows the state after the next change, from its own start;
// - a last frame shorter than that lasts kLastSongFrameDuration;
// - a frame longer than kLongestFrame goes on in several of equal length
//   that show the same (the only frames in a row that do).
// So an animation has at most a frame for each display message and
// kLongestSongAnimation / kLongestFrame more, and lasts at most
// kLongestSongAnimation and kLastSongFrameDuration.
SongFrames FramesOfSong(std::vector<SongDisplayMessage> messages,
                        std::chrono::milliseconds songLength, DisplayFormat format);

} // namespace display
