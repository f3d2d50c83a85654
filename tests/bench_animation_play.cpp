// SPDX-License-Identifier: GPL-3.0-or-later
// The player of scripts/bench-animation (not a test; CTest does not run
// it): plays an animation of mixed durations through the MIDI system of
// this machine (the ALSA sequencer when it can be opened, else the JACK
// server), as the program does, with display::AnimationPlayer, to the
// device named, and waits until the last frame has gone out.
//
//   bench_animation_play DEVICE [FRAMES [SEED]]
//
//   DEVICE  the receiver, as --device names it (a name or a part of one)
//   FRAMES  2 to 256 frames (default 200)
//   SEED    the durations' seed (default 20); the same seed, the same
//           durations, on every machine
//
// Frame i shows a picture of its own, the one dot (i % 16, i / 16), so the
// receiver's arrivals tell which frame each picture message belongs to; a
// picture sent again (a frame longer than 2.5 s) has the bytes of its
// frame. Printed on standard output, before playing, one line a frame:
//
//   frame INDEX DURATION_MS PICTURE_BYTES_IN_HEX
//
// then, once played, how far ahead of its time the player handed the
// message over that it handed over latest (one handed over after its time
// cannot leave on time), how many were handed over after their time, and
// of those how many started a frame. Exits with 1 only when the run broke
// (no MIDI system, no such device, a send failed), never because of a
// figure.

#include "cli/device_match.h"
#include "display/animation.h"
#include "display/animation_edit.h"
#include "display/animation_plan.h"
#include "display/animation_player.h"
#include "midi/backend/midi_system.h"
#include "midi/send_event.h"
#include "midi/transmitter.h"
#include "support/transmitter_events.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

// splitmix64: the same numbers from the same seed with every compiler and
// library, unlike the standard distributions.
class Numbers {
public:
    explicit Numbers(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // From `low` to `high`, both included.
    int Between(int low, int high) {
        return low + static_cast<int>(Next() % static_cast<std::uint64_t>(high - low + 1));
    }

private:
    std::uint64_t state_;
};

// Mostly short frames, as a blinking face or a banner has, some of a
// second or two, and a few longer than 2.5 s, which send their picture
// again while they last: about a minute for 200 frames. The second frame
// is the shortest there is and one frame the longest of the mix.
display::Animation MixedAnimation(int frames, std::uint64_t seed) {
    Numbers numbers(seed);
    display::Animation animation;
    for (int i = 0; i < frames; ++i) {
        const int kind = numbers.Between(0, 99);
        int ms = 0;
        if (kind < 70) {
            ms = numbers.Between(20, 120);
        } else if (kind < 91) {
            ms = numbers.Between(121, 500);
        } else if (kind < 96) {
            ms = numbers.Between(501, 2500);
        } else {
            ms = numbers.Between(2501, 3000);
        }
        if (i == 1) {
            ms = 20;
        } else if (i == frames / 2) {
            ms = 3000;
        }
        display::Frame frame;
        frame.picture.SetDot(i % 16, i / 16, true);
        frame.duration = std::chrono::milliseconds(ms);
        animation.frames.push_back(frame);
    }
    return animation;
}

QString Hex(xg::ByteView bytes) {
    QStringList parts;
    for (const std::uint8_t byte : bytes) {
        parts << QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    bool framesOk = true;
    bool seedOk = true;
    const int frames = arguments.size() > 2 ? arguments.at(2).toInt(&framesOk) : 200;
    const std::uint64_t seed = arguments.size() > 3 ? arguments.at(3).toULongLong(&seedOk) : 20;
    if (arguments.size() < 2 || arguments.size() > 4 || !framesOk || !seedOk || frames < 2 ||
        frames > 256) {
        err << "usage: bench_animation_play DEVICE [FRAMES (2-256) [SEED]]\n";
        return 2;
    }

    const auto port = xg::OpenMidiSystem(QStringLiteral("zunovar"));
    if (!port->HasMidiSystem()) {
        err << "bench_animation_play: no MIDI system (neither the ALSA sequencer nor a JACK "
               "server)\n";
        return 1;
    }
    const cli::DeviceMatch match = cli::MatchDevice(arguments.at(1), *port);
    if (!match.choice) {
        err << "bench_animation_play: " << match.error << '\n';
        return 1;
    }
    xg::Transmitter transmitter(*port);
    transmitter.SetDevice(*match.choice);
    QStringList failures;
    testing::OnDiagnostic(transmitter, [&failures](const QString& line) { failures << line; });

    const display::Animation animation = MixedAnimation(frames, seed);
    const display::AnimationPlan plan = display::PlanFirstPass(animation);
    std::chrono::milliseconds length{0};
    for (int i = 0; i < frames; ++i) {
        const display::Frame& frame = animation.frames[static_cast<std::size_t>(i)];
        const auto picture = std::find_if(
            plan.messages.begin(), plan.messages.end(), [i](const display::PlannedMessage& m) {
                return m.frame == i && m.kind == display::PlannedMessage::Kind::Picture;
            });
        out << "frame " << i << ' ' << frame.duration.count() << ' ' << Hex(picture->bytes) << '\n';
        length += frame.duration;
    }
    out.flush();
    if (display::AnimationProblem(animation)) {
        err << "bench_animation_play: the animation cannot be played\n";
        return 1;
    }

    // How long before its time each message was handed over: the plan's
    // messages go in the plan's order.
    std::vector<double> leads;
    display::AnimationPlayer player(transmitter);
    QObject::connect(&transmitter, &xg::Transmitter::Event, [&](const xg::SendEvent& event) {
        if (event.state == xg::SendEvent::State::Sent && leads.size() < plan.messages.size()) {
            const xg::PacingTime due = player.StartTime() + plan.messages[leads.size()].at;
            leads.push_back(
                std::chrono::duration<double, std::milli>(due - transmitter.Clock().Now()).count());
        }
    });

    if (!player.Play(animation) || !player.WaitUntilFinished() || !port->Drain() ||
        !failures.isEmpty()) {
        err << "bench_animation_play: the animation did not play: " << failures.join(u'\n') << '\n';
        return 1;
    }
    const double least = leads.empty() ? 0.0 : *std::min_element(leads.begin(), leads.end());
    const auto late =
        std::count_if(leads.begin(), leads.end(), [](double lead) { return lead < 0; });
    // The frames whose start (their first picture) was handed over after its
    // time: each such frame went out late, and the one before it was cut,
    // though never below its messages' cable time (the pacing).
    std::size_t lateStarts = 0;
    for (std::size_t i = 0; i < leads.size(); ++i) {
        const display::PlannedMessage& message = plan.messages[i];
        if (leads[i] < 0 && message.kind == display::PlannedMessage::Kind::Picture &&
            !message.refresh) {
            ++lateStarts;
        }
    }
    const xg::PacingTime portLead = port->ScheduleLead();
    out << QStringLiteral(
               "played %1 frames, %2 s, %3 messages; handed over %4 ms or more "
               "before their time (the port needs %5 ms, handed over %6 ms ahead); %7 handed "
               "over after their time, %8 of them a frame's start\n")
               .arg(frames)
               .arg(static_cast<double>(length.count()) / 1000.0, 0, 'f', 3)
               .arg(leads.size())
               .arg(least, 0, 'f', 1)
               .arg(static_cast<double>(portLead.count()) / 1000.0, 0, 'f', 1)
               .arg(static_cast<double>(transmitter.ScheduleLead().count()) / 1000.0, 0, 'f', 1)
               .arg(late)
               .arg(lateStarts);
    return 0;
}
