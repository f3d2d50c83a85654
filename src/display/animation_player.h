// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/animation.h"
#include "display/animation_plan.h"
#include "midi/pacing.h"
#include "midi/pacing_clock.h"
#include "midi/transmitter.h"

#include <QObject>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace display {

// Plays an animation to the module: the messages of its plan
// (animation_plan.h), each handed to the transmitter as a timed send with
// its time, so that it takes the one road (the device of that moment, the
// echo, the send log, the pacing) and the MIDI system puts it out exactly
// then where it can (OutputPort::SendAt).
//
// Every time is reckoned from one start on the transmitter's clock, taken
// when playing begins, and never by adding up the waits between wake-ups:
// a wake-up that comes late delays nothing after it. A message is handed
// over ahead of its time, by what the port needs and what a wake-up of the
// transmitter may come late while the window is busy or the machine loaded
// (Transmitter::ScheduleLead) and a margin for a wake-up of the player that
// comes late: the MIDI system holds it until its time, so a window busy for
// a fifth of a second delays no frame;
// the first frame starts that much after Play, so that it too leaves at its
// exact time however long the port then takes to open. A message that the
// wake-ups made late anyway still leaves its cable time after the one
// before (the transmitter's pacing): a frame then lasts at least as long as
// its messages take.
class AnimationPlayer : public QObject {
    Q_OBJECT

public:
    // How much earlier than the port needs a message is handed over.
    static constexpr std::chrono::milliseconds kHandOverMargin{20};

    // Wakes up on a companion of the transmitter's clock
    // (PacingClock::Companion). The transmitter outlives the player.
    explicit AnimationPlayer(xg::Transmitter& transmitter, QObject* parent = nullptr);
    ~AnimationPlayer() override;

    // Plays the animation from its first frame, `passes` times (at least
    // once), or without end while Loop is on; whatever was playing stops
    // first. Refused (false, and nothing changes) when AnimationProblem
    // finds a problem: the caller shows its note.
    // The messages are in the format given.
    bool Play(const Animation& animation, int passes = 1, DisplayFormat format = DisplayFormat::Xg);
    // Stops at once, also in the middle of a frame: nothing more is handed
    // over. What was handed over already (the messages due within the
    // lookahead: to a JACK or ALSA port, about a third of a second) still
    // goes out. Finished is not emitted.
    void Stop();

    // While on, the animation starts again after its last frame; switched
    // off while playing, the pass that is playing (or, within the lead of
    // its end, the next one already begun) is the last.
    void SetLoop(bool loop);
    bool Loops() const { return loop_; }

    bool IsPlaying() const { return playing_; }
    // The frame shown now (the last one FrameStarted told of); nothing
    // before the first.
    std::optional<int> CurrentFrame() const { return current_; }
    // When the first pass starts, on the transmitter's clock.
    xg::PacingTime StartTime() const { return start_; }

    // Waits, without an event loop of its own, until the animation has
    // ended (or was stopped) and every message has gone out; for a run
    // without a window. Not for a loop, which never ends. False when a
    // message failed.
    bool WaitUntilFinished();

signals:
    // The time of a frame has come (in pass `pass`, from 0). Told once for
    // each frame unless the player woke up too late for it, when only the
    // latest frame whose time has come is told.
    void FrameStarted(int frame, int pass);
    // The last pass has ended.
    void Finished();

private:
    // Hands over what is due, tells of frames and the end, and asks for the
    // next wake-up.
    void Step();
    int LastPass() const;
    xg::PacingTime FrameTime(int pass, int frame) const;
    xg::PacingTime Lookahead() const;

    xg::Transmitter& transmitter_;
    std::unique_ptr<xg::PacingClock> clock_;
    Animation animation_;
    // Where each frame starts within a pass.
    std::vector<std::chrono::milliseconds> frameStarts_;
    std::chrono::milliseconds length_{0};
    xg::PacingTime start_{0};
    int passes_ = 1;
    bool loop_ = false;
    bool playing_ = false;
    // Counts every Play and Stop, so that a step sees one made by a
    // receiver of its signals.
    std::uint64_t generation_ = 0;

    // The pass whose messages are being handed over, the next of them, and
    // the last pass of which any was handed over.
    AnimationPlan handing_;
    std::size_t next_ = 0;
    int handedPass_ = 0;
    // The next frame to tell of.
    int toldPass_ = 0;
    int toldFrame_ = 0;
    std::optional<int> current_;
};

} // namespace display
