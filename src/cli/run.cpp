// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/run.h"

#include "cli/device_match.h"
#include "cli/play_file.h"
#include "display/animation_edit.h"
#include "display/animation_player.h"
#include "display/display_message.h"
#include "display/letters.h"
#include "files/image_import.h"
#include "files/song_add.h"
#include "files/syx_file.h"
#include "midi/device_names.h"
#include "midi/echo_text.h"
#include "midi/send_event.h"
#include "midi/system_on.h"
#include "midi/transmitter.h"

#include <QCoreApplication>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace cli {

namespace {

// A step made ready: its messages, the device list, or the animation to
// play.
struct Prepared {
    bool listDevices = false;
    std::vector<xg::Bytes> messages;
    std::optional<display::Animation> animation;
};

// In the language installed for the run, as the window tells it.
QString FileProblem(const QString& path, const files::FileError& error) {
    return QStringLiteral("%1: %2").arg(path, files::ErrorText(error));
}

// The messages of a step; false (after telling why) when its file cannot
// be used.
bool Prepare(const Step& step, display::DisplayFormat format, const Console& console,
             Prepared& prepared) {
    switch (step.kind) {
    case Step::Kind::ListDevices:
        prepared.listDevices = true;
        return true;
    case Step::Kind::SendFile: {
        // Checked as File > Open checks it: any fault refuses the whole file.
        const auto messages = files::ReadSyxFile(step.value);
        if (!messages.ok()) {
            console.problem(FileProblem(step.value, messages.error()));
            return false;
        }
        prepared.messages = messages.value();
        return true;
    }
    case Step::Kind::Image: {
        const auto picture = files::ReadImagePicture(step.value);
        if (!picture.ok()) {
            console.problem(FileProblem(step.value, picture.error()));
            return false;
        }
        prepared.messages = {display::PictureMessage(format, picture.value())};
        return true;
    }
    case Step::Kind::Play: {
        const auto animation = ReadPlayFile(step.value);
        if (!animation.ok()) {
            console.problem(FileProblem(step.value, animation.error()));
            return false;
        }
        // A frame the module could not show refuses the whole file, as the
        // Animation window refuses to play it.
        if (const auto problem = display::AnimationProblem(animation.value(), format)) {
            console.problem(QStringLiteral("%1: %2").arg(step.value, *problem));
            return false;
        }
        prepared.animation = animation.value();
        return true;
    }
    case Step::Kind::Text:
        prepared.messages = {display::LettersMessage(format, display::Letters(step.value))};
        return true;
    case Step::Kind::XgSystemOn:
        prepared.messages = {xg::XgSystemOn()};
        return true;
    case Step::Kind::GmSystemOn:
        prepared.messages = {xg::GmSystemOn()};
        return true;
    case Step::Kind::GsReset:
        prepared.messages = {xg::GsReset()};
        return true;
    }
    return false;
}

void ListDevices(xg::OutputPort& port, const Console& console) {
    const QStringList devices = xg::DeviceList(port);
    for (qsizetype entry = 0; entry < devices.size(); ++entry) {
        console.out(QStringLiteral("%1\t%2").arg(entry - 1).arg(devices.at(entry)));
    }
}

// An animation being played, and whether a message of it failed.
struct Playing {
    display::AnimationPlayer* player = nullptr;
    bool failed = false;
};

// Plays the animation `passes` times, each message echoed when it is
// handed over, and returns once the last frame's messages have gone out:
// the last frame is not waited out (nor kept up), as nothing follows it
// that its length would hold back. A message that fails stops the play
// (see Run's receiver of the transmitter's events); false then.
//
// The first frame starts when the device may take its first message (after
// the pause that follows a System On, say), not before: the pacing would
// hold that message back and cut the frame short.
bool PlayAnimation(xg::Transmitter& transmitter, const display::Animation& animation, int passes,
                   display::DisplayFormat format, const xg::DevicePacing& device,
                   Playing& playing) {
    xg::PacingClock& clock = transmitter.Clock();
    const xg::PacingTime lookahead =
        transmitter.ScheduleLead() + display::AnimationPlayer::kHandOverMargin;
    const xg::Bytes first = display::PlanFirstPass(animation, format).messages.front().bytes;
    const xg::PacingTime ready =
        device.EarliestStart(first, clock.Now() + lookahead, transmitter.Pacing());
    if (ready > clock.Now() + lookahead) {
        const std::unique_ptr<xg::PacingClock> waiter = clock.Companion();
        bool woke = false;
        waiter->WakeAt(ready - lookahead, [&woke] { woke = true; });
        waiter->RunUntil([&woke] { return woke; });
    }

    display::AnimationPlayer player(transmitter);
    const int lastFrame = static_cast<int>(animation.frames.size()) - 1;
    QObject::connect(&player, &display::AnimationPlayer::FrameStarted, &player,
                     [&player, lastFrame, passes](int frame, int pass) {
                         if (pass == passes - 1 && frame == lastFrame) {
                             player.Stop();
                         }
                     });
    playing = {&player, false};
    // Play refuses only what AnimationProblem finds, which Prepare has ruled out.
    const bool finished = player.Play(animation, passes, format) && !playing.failed &&
                          player.WaitUntilFinished() && !playing.failed;
    playing.player = nullptr;
    return finished;
}

} // namespace

int AddToSongRun(const Request& request, display::DisplayFormat format, const Console& console) {
    const AddToSong& add = *request.addToSong;
    display::Animation animation;
    // Whether the last frame got its letters from a --text: a second
    // --text then makes a frame of its own.
    bool lettersFromText = false;
    bool ready = true;
    for (const Step& step : request.steps) {
        switch (step.kind) {
        case Step::Kind::Play: {
            const auto played = ReadPlayFile(step.value);
            if (!played.ok()) {
                console.problem(FileProblem(step.value, played.error()));
                ready = false;
                break;
            }
            animation.frames.insert(animation.frames.end(), played.value().frames.begin(),
                                    played.value().frames.end());
            lettersFromText = false;
            break;
        }
        case Step::Kind::Image: {
            const auto picture = files::ReadImagePicture(step.value);
            if (!picture.ok()) {
                console.problem(FileProblem(step.value, picture.error()));
                ready = false;
                break;
            }
            animation.frames.push_back(
                {picture.value(), std::nullopt, display::kDefaultFrameDuration});
            lettersFromText = false;
            break;
        }
        case Step::Kind::Text:
            if (animation.frames.empty() || lettersFromText) {
                const display::Picture picture =
                    animation.frames.empty() ? display::Picture{} : animation.frames.back().picture;
                animation.frames.push_back({picture, std::nullopt, display::kDefaultFrameDuration});
            }
            animation.frames.back().letters = display::Letters(step.value);
            lettersFromText = true;
            break;
        default:
            // ParseArguments lets no other step go with --add-to-song.
            break;
        }
    }
    if (!ready) {
        return kExitFailure;
    }
    // Frames the module could not show are refused, as --play refuses them.
    if (const auto problem = display::AnimationProblem(animation, format)) {
        console.problem(QStringLiteral("%1: %2").arg(add.song, *problem));
        return kExitFailure;
    }
    if (const auto failed =
            files::AddAnimationToSongFile(add.song, add.output, animation, add.at, format)) {
        const bool aboutOutput = failed->file == files::SongAddError::File::Output;
        console.problem(FileProblem(aboutOutput ? add.output : add.song, failed->error));
        return kExitFailure;
    }
    const int added = static_cast<int>(animation.frames.size());
    console.out(QCoreApplication::translate("cli::Run", "%1: %2 の位置に %n コマを加えました。",
                                            nullptr, added)
                    .arg(add.output, add.at.text));
    return kExitSuccess;
}

int Run(const Request& request, xg::OutputPort& port, const xg::DeviceChoice& stored,
        const Console& console, const RunOptions& options) {
    if (request.addToSong) {
        return AddToSongRun(request, options.displayFormat, console);
    }
    std::vector<Prepared> steps(request.steps.size());
    bool ready = true;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Every file is looked at, so that one run tells of all bad files.
        ready = Prepare(request.steps[i], options.displayFormat, console, steps[i]) && ready;
    }
    if (!ready) {
        return kExitFailure;
    }

    xg::SteadyPacingClock steadyClock;
    xg::Transmitter transmitter(port, options.clock ? *options.clock : steadyClock);
    const xg::PacingSettings& pacing = options.pacing;
    transmitter.Apply({stored, pacing});
    if (request.device) {
        const DeviceMatch match = MatchDevice(*request.device, port);
        if (!match.choice) {
            console.problem(match.error);
            return kExitFailure;
        }
        transmitter.SetDevice(*match.choice);
    }
    // The run's mapper port is new, so nothing is connected to it unless a
    // patchbay connects it at once: said once, with the way out.
    bool warnedNobody = false;
    Playing playing;
    // When the device may take the next message, for the start of an
    // animation; the run sends to one device.
    xg::DevicePacing devicePacing;
    std::vector<xg::Bytes> sent;
    // The player hands its messages over by itself: they are counted as
    // they go out.
    bool countSent = false;
    QObject::connect(&transmitter, &xg::Transmitter::Event, [&](const xg::SendEvent& event) {
        if (event.state == xg::SendEvent::State::Sent) {
            console.out(xg::EchoText(event.bytes));
            devicePacing.Record(event.bytes, event.leaves.value_or(transmitter.Clock().Now()),
                                pacing);
            if (countSent) {
                sent.push_back(event.bytes);
            }
        }
        if (event.state == xg::SendEvent::State::Failed && event.failure) {
            console.problem(xg::DiagnosticText(*event.failure));
            if (playing.player) {
                // What follows is not sent.
                playing.failed = true;
                playing.player->Stop();
            }
        }
        if (event.reachedNobody && !warnedNobody) {
            warnedNobody = true;
            console.problem(QStringLiteral("nothing is connected to the MIDI Mapper port \"%1\", "
                                           "so the messages reach no one; choose a device with "
                                           "--device (--list-devices lists them)")
                                .arg(port.MapperName()));
        }
    });

    const auto runSteps = [&] {
        for (const Prepared& step : steps) {
            if (step.listDevices) {
                ListDevices(port, console);
            }
            if (step.animation) {
                countSent = true;
                const bool played = PlayAnimation(transmitter, *step.animation, request.repeat,
                                                  options.displayFormat, devicePacing, playing);
                countSent = false;
                if (!played) {
                    return false;
                }
            }
            for (const xg::Bytes& message : step.messages) {
                sent.push_back(message);
                // A message that has to wait is waited for, so that echoes
                // and listings keep the order of the options and a failure
                // stops what follows. The transmitter has told why; what
                // follows may build on this message, so it is not sent
                // either.
                const xg::SendResult result = transmitter.SendBytes(message);
                if (result == xg::SendResult::Failed ||
                    (result == xg::SendResult::Queued && !transmitter.WaitUntilEmpty())) {
                    return false;
                }
            }
        }
        return true;
    };
    int status = runSteps() ? kExitSuccess : kExitFailure;
    const bool sentAny = !sent.empty();
    if (status == kExitSuccess && sentAny && options.cableTime) {
        const auto time = std::chrono::duration<double>(xg::PacedDuration(sent, pacing));
        options.cableTime(QStringLiteral("cable time: %1 s").arg(time.count(), 0, 'f', 3));
    }
    if (sentAny && !port.Drain()) {
        console.problem(QStringLiteral("the MIDI system did not take every message in time"));
        status = kExitFailure;
    }
    return status;
}

} // namespace cli
