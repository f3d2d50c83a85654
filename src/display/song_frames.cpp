// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/song_frames.h"

#include "display/animation_edit.h"

#include <algorithm>

namespace display {

namespace {

// The frames as the player can show them.
std::vector<Frame> Playable(std::vector<Frame> frames, DisplayFormat format) {
    using std::chrono::milliseconds;
    // A state the module could not show before the next one comes (its
    // messages still on the cable) is no frame of its own: the frame starts
    // then but shows the state after the next change.
    Animation kept;
    for (Frame& frame : frames) {
        kept.frames.push_back(std::move(frame));
        while (kept.frames.size() >= 2) {
            const int before = static_cast<int>(kept.frames.size()) - 2;
            Frame& previous = kept.frames[static_cast<std::size_t>(before)];
            Frame& last = kept.frames.back();
            const bool same = previous.picture == last.picture && previous.letters == last.letters;
            if (!same && previous.duration >= LeastDuration(kept, before, format)) {
                break;
            }
            previous.picture = std::move(last.picture);
            previous.letters = std::move(last.letters);
            previous.duration += last.duration;
            kept.frames.pop_back();
        }
    }
    // The first frame also follows the last, in a loop.
    while (kept.frames.size() >= 2 &&
           kept.frames.front().duration < LeastDuration(kept, 0, format)) {
        Frame& first = kept.frames.front();
        first.picture = kept.frames[1].picture;
        first.letters = kept.frames[1].letters;
        first.duration += kept.frames[1].duration;
        kept.frames.erase(kept.frames.begin() + 1);
    }
    Frame& last = kept.frames.back();
    if (last.duration < LeastDuration(kept, static_cast<int>(kept.frames.size()) - 1, format)) {
        last.duration = kLastSongFrameDuration;
    }
    // A frame longer than a frame may last goes on in frames of equal
    // length that show the same (as the animation lasts at most a day, some
    // 1,440 of them at most).
    std::vector<Frame> playable;
    for (Frame& frame : kept.frames) {
        const auto pieces = static_cast<std::size_t>(
            (frame.duration + kLongestFrame - milliseconds(1)) / kLongestFrame);
        if (pieces <= 1) {
            playable.push_back(std::move(frame));
            continue;
        }
        const milliseconds total = frame.duration;
        milliseconds given{0};
        for (std::size_t k = 1; k <= pieces; ++k) {
            const milliseconds until =
                total * static_cast<milliseconds::rep>(k) / static_cast<milliseconds::rep>(pieces);
            frame.duration = until - given;
            given = until;
            playable.push_back(frame);
        }
    }
    return playable;
}

} // namespace

SongFrames FramesOfSong(std::vector<SongDisplayMessage> messages,
                        std::chrono::milliseconds songLength, DisplayFormat format) {
    SongFrames song;
    Picture picture;
    std::optional<Letters> letters;
    std::vector<std::chrono::milliseconds> starts;
    std::vector<Frame>& frames = song.animation.frames;
    for (std::size_t i = 0; i < messages.size();) {
        // The messages of one millisecond, then what they leave shown.
        const std::chrono::milliseconds time = messages[i].time;
        for (; i < messages.size() && messages[i].time == time; ++i) {
            SongDisplayMessage& message = messages[i];
            if (message.picture) {
                picture = *message.picture;
            } else {
                letters = std::move(message.letters);
            }
        }
        // Sent again, what is shown (a resend that keeps it up) is no new
        // frame: the frame goes on.
        if (!frames.empty() && frames.back().picture == picture &&
            frames.back().letters == letters) {
            continue;
        }
        starts.push_back(time);
        frames.push_back(Frame{picture, letters, {}});
    }
    if (frames.empty()) {
        return song;
    }
    song.start = starts.front();
    // The animation ends a day after its start, whatever the song holds
    // later.
    const std::chrono::milliseconds limit = song.start + kLongestSongAnimation;
    const auto kept = static_cast<std::size_t>(
        std::lower_bound(starts.begin(), starts.end(), limit) - starts.begin());
    std::chrono::milliseconds end;
    if (kept < frames.size()) {
        end = starts[kept];
        song.framesCut = static_cast<int>(frames.size() - kept);
        frames.resize(kept);
        starts.resize(kept);
    } else {
        // The last frame stays up until the song ends, when that leaves it
        // time to be shown.
        end = starts.back() +
              std::clamp(songLength - starts.back(), std::chrono::milliseconds(0), kLongestFrame);
    }
    if (end > limit || song.framesCut > 0) {
        song.cutAt = limit;
        end = std::min(end, limit);
    }
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        frames[i].duration = starts[i + 1] - starts[i];
    }
    frames.back().duration = end - starts.back();
    frames = Playable(std::move(frames), format);
    return song;
}

} // namespace display
