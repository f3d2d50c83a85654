// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/animation.h"
#include "display/display_message.h"
#include "display/letters.h"
#include "midi/bytes.h"

#include <chrono>
#include <optional>
#include <vector>

namespace display {

// What goes out to the module while an animation plays, and when: pure
// code, without a clock. Times are milliseconds from the start of the first
// pass.
//
// - Each frame's picture goes out at the frame's start.
// - Its letters go out with the picture when they differ from those of the
//   frame before: for the first frame of the first pass, when it has
//   letters; across the loop seam, against the last frame. A frame with no
//   letters (or an empty text) after one with letters clears them (the
//   letter message without letters), so that they do not stay up into it.
// - The module drops a picture, and letters, after about 3 seconds. A
//   frame longer than 2.5 s therefore sends its picture again every 2.5 s
//   while it lasts, its letters (if it has any) with each; a resend that
//   would still be on the cable when the frame ends is left out, as the
//   next frame follows at once.
// - Letters that stay the same over several shorter frames go out again
//   with a picture before they are 2.5 s old: from 1.5 s on, with the first
//   picture whose frame has room for them on the cable; at the latest with
//   the picture after which the letters would otherwise be older than 2.5 s
//   before the next picture goes out.
//
// The pictures of pass k are those of the first pass, k times the length
// later. The letters depend on what the pass before left up (the seam, and
// when the letters last went out), so each pass is planned from the one
// before it (PlanNextPass).

// How often a frame's picture goes out again while it lasts.
inline constexpr std::chrono::milliseconds kRefreshInterval{2500};

struct PlannedMessage {
    enum class Kind {
        Picture, // the bitmap message
        Letters, // the letter message, or the one without letters that clears them
    };
    // From the start of the first pass.
    std::chrono::milliseconds at{0};
    // The frame it belongs to, from 0.
    int frame = 0;
    Kind kind = Kind::Picture;
    // Sent again to keep up what is already shown, not a change.
    bool refresh = false;
    xg::Bytes bytes;

    bool operator==(const PlannedMessage&) const = default;
};

// One pass through the frames.
struct AnimationPlan {
    // The format of the messages.
    DisplayFormat format = DisplayFormat::Xg;
    // The pass, from 0.
    int pass = 0;
    // When the pass starts and how long it lasts.
    std::chrono::milliseconds start{0};
    std::chrono::milliseconds length{0};
    // In order of time; for one time, the picture first.
    std::vector<PlannedMessage> messages;

    // What the pass leaves up, for the pass after it: the letters on the
    // display (none when they were cleared or never sent) and when they
    // last went out.
    std::optional<Letters> lettersUp;
    std::chrono::milliseconds lettersSent{0};
};

// The sum of the frames' durations.
std::chrono::milliseconds AnimationLength(const Animation& animation);

// The letters a frame shows: none when it has none or an empty text.
std::optional<Letters> ShownLetters(const Frame& frame);

// The first pass, with messages in the format given.
AnimationPlan PlanFirstPass(const Animation& animation, DisplayFormat format = DisplayFormat::Xg);
// The pass after `previous`, which was planned for the same animation; in
// its format.
AnimationPlan PlanNextPass(const Animation& animation, const AnimationPlan& previous);

} // namespace display
