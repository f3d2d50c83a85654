// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/animation_plan.h"

#include "midi/pacing.h"

namespace display {

namespace {

using std::chrono::milliseconds;

// Letters this old go out again with the next picture whose frame has room
// for them; letters would be older than kLettersLimit before the next
// picture goes out, they go out with this one whether it has room or not.
constexpr milliseconds kLettersStale{1500};
constexpr milliseconds kLettersLimit{2500};

AnimationPlan Plan(const Animation& animation, DisplayFormat format, int pass, milliseconds start,
                   std::optional<Letters> up, milliseconds sent) {
    AnimationPlan plan;
    plan.format = format;
    plan.pass = pass;
    plan.start = start;
    plan.length = AnimationLength(animation);
    milliseconds frameStart = start;
    for (std::size_t i = 0; i < animation.frames.size(); ++i) {
        const Frame& frame = animation.frames[i];
        const int index = static_cast<int>(i);
        const milliseconds end = frameStart + frame.duration;
        const std::optional<Letters> letters = ShownLetters(frame);
        const xg::Bytes picture = PictureMessage(format, frame.picture);
        const xg::Bytes lettersMessage = letters ? LettersMessage(format, *letters) : xg::Bytes{};
        // A picture with the frame's letters: what a resend puts on the cable.
        const xg::PacingTime both = xg::CableTime(picture.size() + lettersMessage.size());
        // A resend goes out only when it is off the cable by the frame's end.
        const auto resends = [&](milliseconds at) { return at + both <= end; };

        for (milliseconds at = frameStart; at == frameStart || resends(at);
             at += kRefreshInterval) {
            const bool refresh = at != frameStart;
            plan.messages.push_back({at, index, PlannedMessage::Kind::Picture, refresh, picture});
            if (!refresh && letters != up) {
                plan.messages.push_back({at, index, PlannedMessage::Kind::Letters, false,
                                         letters ? lettersMessage : EmptyLettersMessage(format)});
                up = letters;
                sent = at;
                continue;
            }
            if (!letters) {
                continue;
            }
            const milliseconds next = resends(at + kRefreshInterval) ? at + kRefreshInterval : end;
            const bool room = end - at >= both;
            if (next - sent > kLettersLimit || (at - sent >= kLettersStale && room)) {
                plan.messages.push_back(
                    {at, index, PlannedMessage::Kind::Letters, true, lettersMessage});
                sent = at;
            }
        }
        frameStart = end;
    }
    plan.lettersUp = up;
    plan.lettersSent = sent;
    return plan;
}

} // namespace

milliseconds AnimationLength(const Animation& animation) {
    milliseconds length{0};
    for (const Frame& frame : animation.frames) {
        length += frame.duration;
    }
    return length;
}

std::optional<Letters> ShownLetters(const Frame& frame) {
    if (!frame.letters || frame.letters->IsEmpty()) {
        return std::nullopt;
    }
    return frame.letters;
}

AnimationPlan PlanFirstPass(const Animation& animation, DisplayFormat format) {
    return Plan(animation, format, 0, milliseconds{0}, std::nullopt, milliseconds{0});
}

AnimationPlan PlanNextPass(const Animation& animation, const AnimationPlan& previous) {
    return Plan(animation, previous.format, previous.pass + 1, previous.start + previous.length,
                previous.lettersUp, previous.lettersSent);
}

} // namespace display
