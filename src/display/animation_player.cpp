// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/animation_player.h"

#include "display/animation_edit.h"

#include <algorithm>
#include <limits>

namespace display {

AnimationPlayer::AnimationPlayer(xg::Transmitter& transmitter, QObject* parent)
    : QObject(parent), transmitter_(transmitter), clock_(transmitter.Clock().Companion()) {}

AnimationPlayer::~AnimationPlayer() {
    // Cancels the pending wake-up, whose callback calls Step on this player, so that it does not
    // run once the player is gone.
    clock_->CancelWake();
}

bool AnimationPlayer::Play(const Animation& animation, int passes, DisplayFormat format) {
    if (AnimationProblem(animation, format)) {
        return false;
    }
    // Stop raises the generation and cancels the old wake-up, so a Step of the earlier animation
    // that is still running (inside one of its signals) returns rather than handing over anything
    // of this one.
    Stop();
    animation_ = animation;
    frameStarts_.clear();
    length_ = std::chrono::milliseconds{0};
    // Each frame starts where the ones before it end: durations of 500, 1000 and 300 ms give
    // starts 0, 500 and 1500, and a length of 1800.
    for (const Frame& frame : animation_.frames) {
        frameStarts_.push_back(length_);
        length_ += frame.duration;
    }
    passes_ = std::max(passes, 1);
    handing_ = PlanFirstPass(animation_, format);
    next_ = 0;
    handedPass_ = 0;
    toldPass_ = 0;
    toldFrame_ = 0;
    current_.reset();
    // The first frame lies one lookahead ahead, so this very Step may hand its messages over and
    // they still leave at their time.
    start_ = clock_->Now() + Lookahead();
    playing_ = true;
    Step();
    return true;
}

void AnimationPlayer::Stop() {
    // A Step whose signal receiver called Stop sees the changed generation and returns without
    // touching anything more.
    ++generation_;
    playing_ = false;
    clock_->CancelWake();
}

void AnimationPlayer::SetLoop(bool loop) {
    loop_ = loop;
    if (playing_) {
        // The last pass and the end time depend on the loop, so the wake-up is asked for again
        // with them.
        Step();
    }
}

bool AnimationPlayer::WaitUntilFinished() {
    // Only failures that come after this count, not those of earlier sends.
    const std::size_t failures = transmitter_.LaterFailures();
    clock_->RunUntil([this] { return !playing_; });
    return transmitter_.WaitUntilEmpty() && transmitter_.LaterFailures() == failures;
}

int AnimationPlayer::LastPass() const {
    // While the loop is on there is no last pass. Otherwise a pass whose messages were already
    // partly handed over still counts, so switching the loop off then lets that pass play out:
    // with one pass asked for and pass 3 begun, the last is 3.
    return loop_ ? std::numeric_limits<int>::max() : std::max(passes_ - 1, handedPass_);
}

xg::PacingTime AnimationPlayer::FrameTime(int pass, int frame) const {
    // With the starts above, frame 1 of pass 2 comes at start_ + 2 × 1800 + 500 ms.
    return start_ + pass * length_ + frameStarts_[static_cast<std::size_t>(frame)];
}

xg::PacingTime AnimationPlayer::Lookahead() const {
    return transmitter_.ScheduleLead() + kHandOverMargin;
}

void AnimationPlayer::Step() {
    if (!playing_) {
        return;
    }
    const std::uint64_t generation = generation_;
    const xg::PacingTime now = clock_->Now();
    const xg::PacingTime lookahead = Lookahead();

    // Hand over every message due within the lookahead, planning each pass
    // when the one before has been handed over.
    while (handing_.pass <= LastPass()) {
        // Once a pass is handed over whole, the next is planned from it, as its letters depend on
        // what it left up.
        if (next_ == handing_.messages.size()) {
            if (handing_.pass == LastPass()) {
                break;
            }
            handing_ = PlanNextPass(animation_, handing_);
            next_ = 0;
            continue;
        }
        const PlannedMessage& message = handing_.messages[next_];
        const xg::PacingTime due = start_ + message.at;
        // Messages are in time order, so when this one is not yet within the lookahead, none after
        // it is.
        if (due - lookahead > now) {
            break;
        }
        // Moved on before the send, so a Step re-entered from an event of the send does not hand
        // the same message over twice.
        ++next_;
        handedPass_ = handing_.pass;
        transmitter_.SendBytesAt(message.bytes, due);
        if (generation != generation_) {
            return; // stopped by a receiver of the send's event
        }
    }

    // The latest frame whose time has come.
    const int frames = static_cast<int>(animation_.frames.size());
    std::optional<std::pair<int, int>> started;
    // A late wake-up passes several frame times at once; all are counted off, but only the latest
    // is told.
    while (toldPass_ <= LastPass() && FrameTime(toldPass_, toldFrame_) <= now) {
        started = std::pair(toldFrame_, toldPass_);
        if (++toldFrame_ == frames) {
            toldFrame_ = 0;
            ++toldPass_;
        }
    }
    if (started) {
        current_ = started->first;
        emit FrameStarted(started->first, started->second);
        if (generation != generation_) {
            return;
        }
    }

    const int last = LastPass();
    const bool loops = last == std::numeric_limits<int>::max();
    // The end is where the pass after the last would start: two passes of 1800 ms end at start_ +
    // 3600.
    const xg::PacingTime end = loops ? xg::PacingTime::max() : start_ + (last + 1) * length_;
    if (!loops && now >= end) {
        playing_ = false;
        clock_->CancelWake();
        emit Finished();
        return;
    }

    xg::PacingTime wake = end;
    if (handing_.pass <= last && next_ < handing_.messages.size()) {
        wake = std::min(wake, start_ + handing_.messages[next_].at - lookahead);
    }
    if (toldPass_ <= last) {
        wake = std::min(wake, FrameTime(toldPass_, toldFrame_));
    }
    // The wake-up comes at the earliest of the end, the next hand-over and the next frame; a time
    // already past wakes at once.
    clock_->WakeAt(std::max(wake, now), [this] { Step(); });
}

} // namespace display
