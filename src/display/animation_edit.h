// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/animation.h"
#include "display/display_message.h"
#include "display/letters.h"

#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace display {

// Whether the module can show each frame, and the steps that change the
// frames: pure functions, for the Animation window and its undo steps.
//
// A frame must last at least as long as its messages take on a MIDI cable
// (31,250 baud, 10 bits a byte: 0.32 ms a byte), or the module could not
// show it before the next frame comes: its picture (56 bytes, 17.92 ms),
// and its letters when they go out with it because they differ from those
// of the frame before (animation_plan.h; for the first frame, both when it
// starts the animation and when it follows the last one in a loop).
// Letters sent again only to keep them up do not count: they go out with a
// frame that has room for them wherever one comes in time. The least
// duration is that time rounded up to a whole millisecond, and never less
// than kShortestFrame.
//
// In GS format every message is a Data Set, after which the module wants
// 40 ms before the next one: a frame lasts at least its messages' cable
// time plus 40 ms for each of them (the picture, and the letters when they
// go out with it). The frame steps below check the XG times, which every
// module needs; playing in GS checks the GS ones.

std::chrono::milliseconds LeastDuration(const Animation& animation, int frame,
                                        DisplayFormat format = DisplayFormat::Xg);

// The note for a duration outside kShortestFrame to kLongestFrame; nothing
// for one inside.
std::optional<QString> DurationRangeProblem(std::chrono::milliseconds duration);

// The first frame (from 0) that is too short or outside the range; nothing
// when every frame can be played.
std::optional<int> UnplayableFrame(const Animation& animation,
                                   DisplayFormat format = DisplayFormat::Xg);

// Why the animation cannot be played as it is, naming the first frame (from
// 1, as the user counts) that is too short or outside the range, with the
// least duration it needs; nothing when it can be played.
std::optional<QString> AnimationProblem(const Animation& animation,
                                        DisplayFormat format = DisplayFormat::Xg);

// The frames picked in the strip: indexes from 0.
using FrameSelection = std::vector<int>;

// What a step made of the frames, or why it was refused (then the
// animation and the selection are those given, unchanged).
struct FrameEdit {
    Animation animation;
    // The frames selected after the step, in order.
    FrameSelection selection;
    QString refusal;

    bool Done() const { return refusal.isEmpty(); }
};

// Every step is refused, with a note, when a frame it names is not there,
// when it names none, or when it would leave more frames too short to show
// (see above) than there were; a step that would leave some frame too short
// names the first of them and its least duration.

// A copy of the current frame right after it; the copy is selected.
FrameEdit AddFrameAfter(const Animation& animation, int current);
// Copies of the selected frames, in their order, right after the last of
// them; the copies are selected.
FrameEdit DuplicateFrames(const Animation& animation, const FrameSelection& selection);
// Deletes the selected frames; refused when none would be left. The frame
// that comes to stand where the first of them was (or the last frame) is
// selected.
FrameEdit DeleteFrames(const Animation& animation, const FrameSelection& selection);
// Each selected frame changes place with the frame before it that is not
// selected (a run of selected frames moves as one); refused when the first
// frame is selected. The moved frames stay selected.
FrameEdit MoveFramesEarlier(const Animation& animation, const FrameSelection& selection);
// The same, later; refused when the last frame is selected.
FrameEdit MoveFramesLater(const Animation& animation, const FrameSelection& selection);
// Takes the selected frames out and puts them back, in their order, before
// the frame that was at `before` (after the last one when `before` is the
// number of frames), as a drag does; refused when that puts `before`
// outside 0 to the number of frames. The moved frames stay selected.
FrameEdit MoveFramesTo(const Animation& animation, const FrameSelection& selection, int before);
// Gives the selected frames one duration; refused outside kShortestFrame
// to kLongestFrame.
FrameEdit SetFramesDuration(const Animation& animation, const FrameSelection& selection,
                            std::chrono::milliseconds duration);
// Gives a frame letters, or none.
FrameEdit SetFrameLetters(const Animation& animation, int frame,
                          const std::optional<Letters>& letters);

} // namespace display
