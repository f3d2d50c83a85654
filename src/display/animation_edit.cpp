// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/animation_edit.h"

#include "display/animation_plan.h"
#include "display/xg_display.h"
#include "midi/pacing.h"

#include <QCoreApplication>

#include <algorithm>

namespace display {

namespace {

using std::chrono::milliseconds;

// The bytes of the letter message that goes out with a frame showing
// `shown` after one showing `before`: none when they are the same.
std::size_t LettersBytes(const std::optional<Letters>& shown, const std::optional<Letters>& before,
                         DisplayFormat format) {
    // Equal letters, including none after none, need no message, because the module already shows
    // them.
    if (shown == before) {
        return 0;
    }
    // New or changed letters cost their own message, and none after letters costs the empty
    // letters message.
    return shown ? LettersMessage(format, *shown).size() : EmptyLettersMessage(format).size();
}

bool Valid(const Animation& animation, int frame) {
    // Negative indexes are refused before the cast, so -1 cannot wrap to a huge size_t that would
    // pass.
    return frame >= 0 && static_cast<std::size_t>(frame) < animation.frames.size();
}

// The user counts frames from 1, so frame 0 is shown as コマ 1. %3 appears twice in each note, and
// both take the least duration.
QString TooShortNote(int frame, milliseconds duration, milliseconds least, DisplayFormat format) {
    if (format == DisplayFormat::Gs) {
        return QCoreApplication::translate(
                   "display::Animation",
                   "コマ %1 は短すぎます (%2 ms)。GS の音源には、このコマのメッセージを "
                   "MIDI ケーブルで送り、次のメッセージまで 40 ms ずつ空けるのに %3 ms "
                   "かかります。%3 ms 以上にしてください。")
            .arg(frame + 1)
            .arg(duration.count())
            .arg(least.count());
    }
    return QCoreApplication::translate(
               "display::Animation",
               "コマ %1 は短すぎます (%2 ms)。このコマのメッセージは MIDI ケーブルで %3 ms "
               "かかるので、音源には表示できません。%3 ms 以上にしてください。")
        .arg(frame + 1)
        .arg(duration.count())
        .arg(least.count());
}

// Without a format this checks XG times, which is what every edit step uses.
bool TooShort(const Animation& animation, int frame, DisplayFormat format = DisplayFormat::Xg) {
    return animation.frames[static_cast<std::size_t>(frame)].duration <
           LeastDuration(animation, frame, format);
}

int CountTooShort(const Animation& animation) {
    int count = 0;
    for (int i = 0; i < static_cast<int>(animation.frames.size()); ++i) {
        count += TooShort(animation, i) ? 1 : 0;
    }
    return count;
}

// The animation and selection come back exactly as given, with the note, so Done() is false
// whenever the note is not empty.
FrameEdit Refused(const Animation& animation, const FrameSelection& selection, QString why) {
    return {animation, selection, std::move(why)};
}

// The selection in order, each frame once; nothing when it names no frame
// or one that is not there.
std::optional<FrameSelection> Sorted(const Animation& animation, FrameSelection selection) {
    // Sorting and dropping repeats turns {3, 1, 3} into {1, 3}. Once the selection is sorted,
    // checking the first and last index covers every index in between.
    std::sort(selection.begin(), selection.end());
    selection.erase(std::unique(selection.begin(), selection.end()), selection.end());
    if (selection.empty() || !Valid(animation, selection.front()) ||
        !Valid(animation, selection.back())) {
        return std::nullopt;
    }
    return selection;
}

QString NoFrameNote() {
    return QCoreApplication::translate("display::Animation", "コマが選ばれていません。");
}

// The step's result, unless it leaves more frames too short than before.
FrameEdit Checked(const Animation& before, const FrameSelection& selection, FrameEdit after) {
    // Comparing counts lets an animation that already has too-short frames still be edited, as
    // long as the step adds none. The note then names the first too-short frame of the result,
    // which need not be one this step made short.
    if (CountTooShort(after.animation) > CountTooShort(before)) {
        for (int i = 0; i < static_cast<int>(after.animation.frames.size()); ++i) {
            if (TooShort(after.animation, i)) {
                return Refused(before, selection,
                               TooShortNote(i, after.animation.frames[std::size_t(i)].duration,
                                            LeastDuration(after.animation, i), DisplayFormat::Xg));
            }
        }
    }
    return after;
}

// Moves each selected frame one place: `step` -1 earlier, +1 later.
FrameEdit MoveByOne(const Animation& animation, const FrameSelection& given, int step) {
    const std::optional<FrameSelection> selection = Sorted(animation, given);
    if (!selection) {
        return Refused(animation, given, NoFrameNote());
    }
    const int count = static_cast<int>(animation.frames.size());
    // Moving earlier needs a free place before the first selected frame; with frame 0 selected
    // there is none.
    if (step < 0 && selection->front() == 0) {
        return Refused(animation, given,
                       QCoreApplication::translate("display::Animation",
                                                   "最初のコマはこれ以上前に移せません。"));
    }
    if (step > 0 && selection->back() == count - 1) {
        return Refused(animation, given,
                       QCoreApplication::translate("display::Animation",
                                                   "最後のコマはこれ以上後ろに移せません。"));
    }
    // The edit starts as a full copy of the animation, and the swaps below work on it in place.
    FrameEdit edit{animation, {}, {}};
    std::vector<bool> picked(static_cast<std::size_t>(count), false);
    for (const int frame : *selection) {
        picked[static_cast<std::size_t>(frame)] = true;
    }
    // Each selected frame, from the end it moves towards, changes place
    // with the unselected one beside it; a run of them passes it along.
    for (int k = 0; k < count; ++k) {
        // The walk starts at the end the frames move towards. Moving {2, 3} of frames 0 to 4
        // earlier: i = 2 swaps with 1, giving 0 2 1 3 4; i = 3 then swaps with the unselected
        // frame now at 2, giving 0 2 3 1 4 and selection {1, 2}.
        const int i = step < 0 ? k : count - 1 - k;
        const int j = i + step;
        if (j < 0 || j >= count) {
            continue;
        }
        const auto a = static_cast<std::size_t>(i);
        const auto b = static_cast<std::size_t>(j);
        if (picked[a] && !picked[b]) {
            std::swap(edit.animation.frames[a], edit.animation.frames[b]);
            // The flags move with the frame, so the next step of the walk sees the unselected
            // frame at its new place.
            picked[a] = false;
            picked[b] = true;
        }
    }
    // The new selection is read back from the flags, so it is already in order.
    for (int i = 0; i < count; ++i) {
        if (picked[static_cast<std::size_t>(i)]) {
            edit.selection.push_back(i);
        }
    }
    // A refusal returns the selection as the caller gave it, not the sorted one.
    return Checked(animation, given, std::move(edit));
}

} // namespace

milliseconds LeastDuration(const Animation& animation, int frame, DisplayFormat format) {
    // An index outside the frames asks for only the floor.
    if (!Valid(animation, frame)) {
        return kShortestFrame;
    }
    const auto& frames = animation.frames;
    const std::optional<Letters> shown = ShownLetters(frames[static_cast<std::size_t>(frame)]);
    // Frame 0 follows nothing when playback starts and follows the last frame when it loops, so it
    // must allow for whichever of the two costs more letter bytes.
    const std::size_t letters =
        frame > 0
            ? LettersBytes(shown, ShownLetters(frames[static_cast<std::size_t>(frame - 1)]), format)
            : std::max(LettersBytes(shown, std::nullopt, format),
                       LettersBytes(shown, ShownLetters(frames.back()), format));
    const std::size_t picture =
        PictureMessage(format, frames[static_cast<std::size_t>(frame)].picture).size();
    // For an XG picture alone, 56 bytes at 0.32 ms each make 17.92 ms.
    xg::PacingTime time = xg::CableTime(picture + letters);
    if (format == DisplayFormat::Gs) {
        // Every GS message is a Data Set, and the module wants 40 ms of quiet
        // after each before the next: after the picture (and the letters),
        // before the next frame's picture.
        time += xg::kGsDataSetGap * (letters > 0 ? 2 : 1);
    }
    // Rounding up keeps the duration at least the cable time: 17.92 ms becomes 18 ms, which
    // kShortestFrame then raises to 20 ms.
    return std::max(kShortestFrame, std::chrono::ceil<milliseconds>(time));
}

std::optional<QString> DurationRangeProblem(milliseconds duration) {
    // Both ends count as inside, so 20 ms and 60,000 ms both pass.
    if (duration >= kShortestFrame && duration <= kLongestFrame) {
        return std::nullopt;
    }
    return QCoreApplication::translate("display::Animation",
                                       "コマの長さは %1 ms から %2 ms までです。")
        .arg(kShortestFrame.count())
        .arg(kLongestFrame.count());
}

std::optional<int> UnplayableFrame(const Animation& animation, DisplayFormat format) {
    for (int i = 0; i < static_cast<int>(animation.frames.size()); ++i) {
        // Each frame is checked for range and then for time in the given format, and the first
        // failing index is returned.
        if (DurationRangeProblem(animation.frames[static_cast<std::size_t>(i)].duration) ||
            TooShort(animation, i, format)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<QString> AnimationProblem(const Animation& animation, DisplayFormat format) {
    // An empty animation must be caught here, because UnplayableFrame finds no failing frame in it
    // and would report it playable.
    if (animation.frames.empty()) {
        return QCoreApplication::translate("display::Animation", "コマがありません。");
    }
    const std::optional<int> frame = UnplayableFrame(animation, format);
    if (!frame) {
        return std::nullopt;
    }
    const int i = *frame;
    const milliseconds duration = animation.frames[static_cast<std::size_t>(i)].duration;
    // A frame that is both out of range and too short gets the range note.
    if (DurationRangeProblem(duration)) {
        return QCoreApplication::translate(
                   "display::Animation",
                   "コマ %1 の長さ (%2 ms) が範囲を外れています。コマの長さは %3 ms から "
                   "%4 ms までです。")
            .arg(i + 1)
            .arg(duration.count())
            .arg(kShortestFrame.count())
            .arg(kLongestFrame.count());
    }
    return TooShortNote(i, duration, LeastDuration(animation, i, format), format);
}

FrameEdit AddFrameAfter(const Animation& animation, int current) {
    if (!Valid(animation, current)) {
        // An invalid current frame gives a refusal with an empty selection.
        return Refused(animation, {}, NoFrameNote());
    }
    // The copy lands at current + 1 and becomes the selection.
    FrameEdit edit{animation, {current + 1}, {}};
    const Frame copy = animation.frames[static_cast<std::size_t>(current)];
    edit.animation.frames.insert(edit.animation.frames.begin() + current + 1, copy);
    // If the step is refused, the current frame stays selected.
    return Checked(animation, {current}, std::move(edit));
}

FrameEdit DuplicateFrames(const Animation& animation, const FrameSelection& given) {
    const std::optional<FrameSelection> selection = Sorted(animation, given);
    if (!selection) {
        return Refused(animation, given, NoFrameNote());
    }
    std::vector<Frame> copies;
    for (const int frame : *selection) {
        copies.push_back(animation.frames[static_cast<std::size_t>(frame)]);
    }
    // The copies go right after the last selected frame: copying {1, 3} of five frames inserts
    // them at 4 and 5 and selects {4, 5}.
    const int at = selection->back() + 1;
    FrameEdit edit{animation, {}, {}};
    edit.animation.frames.insert(edit.animation.frames.begin() + at, copies.begin(), copies.end());
    for (int i = 0; i < static_cast<int>(copies.size()); ++i) {
        edit.selection.push_back(at + i);
    }
    return Checked(animation, given, std::move(edit));
}

FrameEdit DeleteFrames(const Animation& animation, const FrameSelection& given) {
    const std::optional<FrameSelection> selection = Sorted(animation, given);
    if (!selection) {
        return Refused(animation, given, NoFrameNote());
    }
    // The selection is sorted, unique and valid here, so an equal size means every frame is
    // selected.
    if (selection->size() == animation.frames.size()) {
        return Refused(
            animation, given,
            QCoreApplication::translate(
                "display::Animation", "コマをすべて削除することはできません。1 コマは残ります。"));
    }
    FrameEdit edit{{}, {}, {}};
    for (int i = 0; i < static_cast<int>(animation.frames.size()); ++i) {
        // binary_search relies on the selection being sorted.
        if (!std::binary_search(selection->begin(), selection->end(), i)) {
            edit.animation.frames.push_back(animation.frames[static_cast<std::size_t>(i)]);
        }
    }
    // The frame now at the first deleted index is selected, clamped to the last frame: deleting
    // {3, 4} of five frames leaves three and selects 2.
    edit.selection = {
        std::min(selection->front(), static_cast<int>(edit.animation.frames.size()) - 1)};
    return Checked(animation, given, std::move(edit));
}

FrameEdit MoveFramesEarlier(const Animation& animation, const FrameSelection& selection) {
    return MoveByOne(animation, selection, -1);
}

FrameEdit MoveFramesLater(const Animation& animation, const FrameSelection& selection) {
    return MoveByOne(animation, selection, +1);
}

FrameEdit MoveFramesTo(const Animation& animation, const FrameSelection& given, int before) {
    const std::optional<FrameSelection> selection = Sorted(animation, given);
    if (!selection) {
        return Refused(animation, given, NoFrameNote());
    }
    const int count = static_cast<int>(animation.frames.size());
    // A `before` equal to the count puts the frames at the end.
    if (before < 0 || before > count) {
        return Refused(
            animation, given,
            QCoreApplication::translate("display::Animation", "そこへはコマを移せません。"));
    }
    std::vector<Frame> moved;
    std::vector<Frame> rest;
    int at = 0; // where the moved frames go among the rest
    for (int i = 0; i < count; ++i) {
        const Frame& frame = animation.frames[static_cast<std::size_t>(i)];
        if (std::binary_search(selection->begin(), selection->end(), i)) {
            moved.push_back(frame);
        } else {
            rest.push_back(frame);
            // `at` counts the unselected frames before `before`. Moving {1} of frames 0 to 4
            // before 4 keeps 0 2 3 4, sets `at` to 3, and gives 0 2 3 1 4 with selection {3}.
            if (i < before) {
                ++at;
            }
        }
    }
    FrameEdit edit{{}, {}, {}};
    edit.animation.frames = rest;
    edit.animation.frames.insert(edit.animation.frames.begin() + at, moved.begin(), moved.end());
    for (int i = 0; i < static_cast<int>(moved.size()); ++i) {
        edit.selection.push_back(at + i);
    }
    return Checked(animation, given, std::move(edit));
}

FrameEdit SetFramesDuration(const Animation& animation, const FrameSelection& given,
                            milliseconds duration) {
    const std::optional<FrameSelection> selection = Sorted(animation, given);
    if (!selection) {
        return Refused(animation, given, NoFrameNote());
    }
    if (const std::optional<QString> problem = DurationRangeProblem(duration)) {
        return Refused(animation, given, *problem);
    }
    // On success the selection is the sorted, deduplicated one.
    FrameEdit edit{animation, *selection, {}};
    for (const int frame : *selection) {
        // A shorter duration can make a frame too short, and Checked then refuses the step.
        edit.animation.frames[static_cast<std::size_t>(frame)].duration = duration;
    }
    return Checked(animation, given, std::move(edit));
}

FrameEdit SetFrameLetters(const Animation& animation, int frame,
                          const std::optional<Letters>& letters) {
    if (!Valid(animation, frame)) {
        return Refused(animation, {}, NoFrameNote());
    }
    FrameEdit edit{animation, {frame}, {}};
    // Empty letters count as none for timing, since ShownLetters treats them that way.
    edit.animation.frames[static_cast<std::size_t>(frame)].letters = letters;
    // New letters change the letter bytes of this frame and of the frame after it (frame 0 when
    // this is the last), so either may become too short.
    return Checked(animation, {frame}, std::move(edit));
}

} // namespace display
