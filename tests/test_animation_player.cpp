// SPDX-License-Identifier: GPL-3.0-or-later
// Playing an animation on the test's clock through the transmitter to a
// recording port: the order and times of the messages, letters only when
// they change, the resends of a long frame, the loop, stopping in the
// middle of a frame, wake-ups that come late, a busy window beside a paced
// file, and what the strip is told.

#include "display/animation.h"
#include "display/animation_plan.h"
#include "display/animation_player.h"
#include "display/xg_display.h"
#include "midi/system_on.h"
#include "midi/transmitter.h"
#include "support/fake_pacing_clock.h"
#include "support/numbered_frames.h"
#include "support/recording_port.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <vector>

using namespace std::chrono_literals;
using display::Animation;
using display::AnimationPlayer;
using display::Frame;
using testing::FakePacingClock;
using testing::RecordingPort;

using testing::F;
using testing::PictureNumber;

namespace {

QString What(const xg::Bytes& bytes) {
    if (const auto picture = display::DecodeXgBitmapMessage(bytes)) {
        for (int n = 0; n < display::kColumns; ++n) {
            if (*picture == PictureNumber(n)) {
                return QStringLiteral("picture %1").arg(n);
            }
        }
    }
    if (const auto letters = display::DecodeXgLettersMessage(bytes)) {
        return letters->letters.IsEmpty() ? QStringLiteral("letters none")
                                          : QStringLiteral("letters ") + letters->letters.Text();
    }
    return QStringLiteral("something else");
}

// The port, the transmitter and the player on one clock of the test's own.
struct Bench {
    explicit Bench(std::chrono::microseconds lead = 0us) {
        port.clock = &clock;
        port.scheduleLead = lead;
    }

    // "17920 letters HI": each send, at the time it is to leave, in
    // microseconds from the start of the animation; "(handed h)" when it
    // was handed over at another time.
    QStringList Departures() const {
        QStringList lines;
        for (const RecordingPort::Call& call : port.calls) {
            if (call.kind != RecordingPort::Call::Kind::Send) {
                continue;
            }
            const xg::PacingTime at = call.at.value_or(*call.when);
            QString line = QStringLiteral("%1 %2")
                               .arg((at - player.StartTime()).count())
                               .arg(What(call.bytes));
            if (*call.when != at) {
                line +=
                    QStringLiteral(" (handed %1)").arg((*call.when - player.StartTime()).count());
            }
            lines << line;
        }
        return lines;
    }
    // The time from the start of the animation, in microseconds.
    qint64 Elapsed() const { return (clock.Now() - player.StartTime()).count(); }

    RecordingPort port;
    FakePacingClock clock;
    xg::Transmitter transmitter{port, clock};
    AnimationPlayer player{transmitter};
};

} // namespace

class AnimationPlayerTest : public QObject {
    Q_OBJECT

private slots:
    // Every message at its time: letters behind the picture as the cable
    // lets them, not again while they stay the same, cleared when they go;
    // the long frame sent again 2.5 s on. The strip is told of each frame
    // at its time, and of the end.
    void playsEachMessageAtItsTime() {
        Bench bench;
        QStringList told;
        QObject::connect(&bench.player, &AnimationPlayer::FrameStarted, [&](int frame, int pass) {
            told
                << QStringLiteral("%1: frame %2 pass %3").arg(bench.Elapsed()).arg(frame).arg(pass);
        });
        QSignalSpy finished(&bench.player, &AnimationPlayer::Finished);

        QVERIFY(bench.player.Play(
            Animation{{F(0, 500, "HI"), F(1, 500, "HI"), F(2, 3000), F(3, 500, "YO")}}));
        QVERIFY(bench.player.IsPlaying());
        bench.clock.RunUntil([&] { return !bench.player.IsPlaying(); });

        QCOMPARE(bench.Departures(),
                 QStringList({"0 picture 0", "17920 letters HI", "500000 picture 1",
                              "1000000 picture 2", "1017920 letters none", "3500000 picture 2",
                              "4000000 picture 3", "4017920 letters YO"}));
        QCOMPARE(told, QStringList({"0: frame 0 pass 0", "500000: frame 1 pass 0",
                                    "1000000: frame 2 pass 0", "4000000: frame 3 pass 0"}));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(bench.Elapsed(), 4'500'000);
        QCOMPARE(bench.player.CurrentFrame(), std::optional(3));
        QCOMPARE(bench.transmitter.Waiting(), std::size_t{0});
    }

    // A port that holds messages until their time gets each its lead and
    // the transmitter's allowance for a late wake-up (30 + 300 ms) ahead,
    // with the time it is to leave; the first frame too, as playing starts
    // that much after Play.
    void portThatSchedulesGetsThemAhead() {
        Bench bench(30ms);
        const xg::PacingTime asked = bench.clock.Now();
        QVERIFY(bench.player.Play(Animation{{F(0, 200, "HI"), F(1, 300)}}));
        QCOMPARE(bench.player.StartTime(), asked + 30ms + xg::Transmitter::kLateWakeUpAllowance +
                                               AnimationPlayer::kHandOverMargin);
        bench.clock.RunUntil([&] { return !bench.player.IsPlaying(); });
        QCOMPARE(bench.Departures(),
                 QStringList({"0 picture 0 (handed -330000)", "17920 letters HI (handed -312080)",
                              "200000 picture 1 (handed -130000)",
                              "217920 letters none (handed -112080)"}));
    }

    // A loaded machine: for a while every wake-up (of the player and of the
    // transmitter) comes late, at the first frame, at the seam of a loop or
    // of a pass played again. Up to the transmitter's allowance late, every
    // message still reaches the port by its lead and leaves at its time.
    // Later than that, what was late goes out late, but no message leaves
    // closer to the one before than that one's cable time (letters after
    // their picture, a frame after its letters), and the frames after the
    // late ones are at their times again.
    void lateWakeUpsOnALoadedMachine_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("lateMs");
        for (const char* where : {"first frame", "loop seam", "repeat seam"}) {
            for (const int late : {100, 175, 400}) {
                QTest::addRow("%s, %d ms late", where, late) << QString::fromLatin1(where) << late;
            }
        }
    }
    void lateWakeUpsOnALoadedMachine() {
        QFETCH(QString, where);
        QFETCH(int, lateMs);
        const std::chrono::milliseconds late(lateMs);
        constexpr auto kPortLead = 40ms;
        Bench bench(kPortLead);
        // Letters with every frame, across the seam too; a 200 ms frame.
        const Animation animation{{F(0, 100, "A"), F(1, 100, "BB"), F(2, 200, "A"), F(3, 100, "BB"),
                                   F(4, 100, "A"), F(5, 100, "BB")}};
        const auto length = 700ms;
        const auto window = [&](xg::PacingTime from, xg::PacingTime to) {
            bench.clock.AdvanceTo(from);
            bench.clock.late = late;
            bench.clock.AdvanceTo(to);
            bench.clock.late = 0us;
        };
        const xg::PacingTime lookahead =
            bench.transmitter.ScheduleLead() + AnimationPlayer::kHandOverMargin;
        if (where == u"first frame") {
            bench.clock.late = late;
            QVERIFY(bench.player.Play(animation, 2));
            bench.clock.AdvanceTo(bench.player.StartTime() + 50ms);
            bench.clock.late = 0us;
        } else {
            bench.player.SetLoop(where == u"loop seam");
            QVERIFY(bench.player.Play(animation, 2));
            const xg::PacingTime seam = bench.player.StartTime() + length;
            window(seam - lookahead - 50ms, seam + 50ms);
        }
        bench.clock.AdvanceTo(bench.player.StartTime() + 2 * length - 1ms);
        bench.player.Stop();
        bench.clock.RunUntil([&] { return bench.transmitter.Waiting() == 0; });

        // The plan of both passes, against what the port was given.
        display::AnimationPlan plan = display::PlanFirstPass(animation);
        std::vector<display::PlannedMessage> planned = plan.messages;
        plan = display::PlanNextPass(animation, plan);
        planned.insert(planned.end(), plan.messages.begin(), plan.messages.end());
        std::vector<const RecordingPort::Call*> sends;
        for (const RecordingPort::Call& call : bench.port.calls) {
            if (call.kind == RecordingPort::Call::Kind::Send) {
                sends.push_back(&call);
            }
        }
        // A loop stopped in its second pass has handed over the start of
        // its third.
        QVERIFY(sends.size() >= planned.size());
        const bool inTime = late <= xg::Transmitter::kLateWakeUpAllowance;
        const xg::PacingTime lateUntil = bench.player.StartTime() +
                                         (where == u"first frame" ? 0ms : length) + late +
                                         xg::CableTime(200);
        for (std::size_t i = 0; i < planned.size(); ++i) {
            const RecordingPort::Call& call = *sends[i];
            const xg::PacingTime due = bench.player.StartTime() + planned[i].at;
            QCOMPARE(call.bytes, planned[i].bytes);
            QVERIFY(call.at.has_value());
            // Never before its time, nor closer to the one before than
            // that one's cable time.
            QVERIFY(*call.at >= due);
            if (i > 0) {
                QVERIFY2(*call.at >= *sends[i - 1]->at + xg::CableTime(sends[i - 1]->bytes.size()),
                         qPrintable(QStringLiteral("message %1").arg(i)));
            }
            const bool picture = planned[i].kind == display::PlannedMessage::Kind::Picture;
            if (inTime || due > lateUntil) {
                // The pictures exactly at their times, the letters right
                // behind them, each handed over by the port's lead.
                if (picture) {
                    QCOMPARE(*call.at, due);
                } else {
                    QCOMPARE(*call.at,
                             *sends[i - 1]->at + xg::CableTime(sends[i - 1]->bytes.size()));
                }
                QVERIFY2(*call.when + kPortLead <= *call.at,
                         qPrintable(QStringLiteral("message %1").arg(i)));
            }
        }
        if (!inTime) {
            // The wake-ups were late enough to make something late.
            QVERIFY(std::any_of(sends.begin(), sends.end(), [&](const RecordingPort::Call* call) {
                return *call->when > *call->at;
            }));
        }
    }

    // The window's event loop busy for 200 ms (every wake-up of the player
    // and of the transmitter due meanwhile comes when it is free again; or
    // every wake-up 200 ms late, throughout) while an animation plays to
    // one device and a paced file goes to another: every message still
    // leaves exactly at its time, handed to the port at least its lead
    // ahead. The file is XG System On and 40 pictures, each leaving as
    // soon as the pause after the reset and the cable let it.
    void busyWindowDelaysNothing_data() {
        QTest::addColumn<int>("busyFromMs"); // from Play; -1: throughout
        QTest::newRow("right after Play") << 0;
        QTest::newRow("in the first pass") << 250;
        QTest::newRow("at the seam of the passes") << 750;
        QTest::newRow("every wake-up 200 ms late, throughout") << -1;
    }
    void busyWindowDelaysNothing() {
        QFETCH(int, busyFromMs);
        constexpr auto kBusy = 200ms;
        constexpr auto kPortLead = 11ms; // two JACK periods of 256 frames at 48 kHz
        Bench bench(kPortLead);
        const Animation animation{
            {F(0, 100, "A"), F(1, 100, "BB"), F(2, 200, "A"), F(3, 100), F(4, 200, "CC")}};
        const auto length = 700ms;
        std::vector<xg::Bytes> file{xg::XgSystemOn()};
        for (int n = 0; n < 40; ++n) {
            xg::Bytes bitmap{0xF0, 0x43, 0x10, 0x4C, 0x07, 0x00, 0x00};
            bitmap.resize(7 + 48, static_cast<std::uint8_t>(n));
            bitmap.push_back(0xF7);
            file.push_back(bitmap);
        }
        if (busyFromMs < 0) {
            bench.clock.late = kBusy;
        }
        const xg::PacingTime asked = bench.clock.Now();
        bench.transmitter.SetDevice(1);
        for (const xg::Bytes& message : file) {
            QVERIFY(bench.transmitter.SendBytes(message) != xg::SendResult::Failed);
        }
        bench.transmitter.SetDevice(0);
        QVERIFY(bench.player.Play(animation, 2));
        if (busyFromMs >= 0) {
            // Due meanwhile, a wake-up comes when the loop is free again.
            const xg::PacingTime busyFrom = asked + std::chrono::milliseconds(busyFromMs);
            bench.clock.AdvanceTo(busyFrom);
            bench.clock.late = kBusy;
            bench.clock.AdvanceTo(busyFrom + kBusy);
            bench.clock.late = 0us;
        }
        bench.clock.RunUntil(
            [&] { return !bench.player.IsPlaying() && bench.transmitter.Waiting() == 0; });
        QVERIFY(!bench.player.IsPlaying());
        QVERIFY(bench.player.StartTime() + 2 * length <= bench.clock.Now());

        display::AnimationPlan plan = display::PlanFirstPass(animation);
        std::vector<display::PlannedMessage> planned = plan.messages;
        plan = display::PlanNextPass(animation, plan);
        planned.insert(planned.end(), plan.messages.begin(), plan.messages.end());

        // Each device's sends in order: the bytes, when each leaves and
        // when it was handed over.
        std::map<xg::DeviceNumber, std::vector<const RecordingPort::Call*>> sends;
        xg::DeviceNumber device = 0;
        for (const RecordingPort::Call& call : bench.port.calls) {
            if (call.kind == RecordingPort::Call::Kind::Open) {
                device = call.device;
            } else if (call.kind == RecordingPort::Call::Kind::Send) {
                sends[device].push_back(&call);
            }
        }
        QCOMPARE(sends[1].size(), file.size());
        QCOMPARE(sends[0].size(), planned.size());
        const auto leaves = [](const RecordingPort::Call* call) {
            return call->at.value_or(*call->when);
        };

        // The file: System On at once, each picture when the one before
        // has ended on the cable, the first 50 ms after the reset ended.
        QCOMPARE(sends[1][0]->bytes, file[0]);
        QCOMPARE(leaves(sends[1][0]), asked);
        for (std::size_t i = 1; i < file.size(); ++i) {
            const RecordingPort::Call& call = *sends[1][i];
            const xg::PacingTime due = asked + xg::CableTime(file[0].size()) + xg::kResetPause +
                                       xg::CableTime(file[1].size()) * static_cast<int>(i - 1);
            QCOMPARE(call.bytes, file[i]);
            QCOMPARE(leaves(&call), due);
            QVERIFY2(*call.when + kPortLead <= due, qPrintable(QStringLiteral("file %1").arg(i)));
        }

        // The animation: each message at its time, or right behind the one
        // before on the cable (letters behind their picture).
        std::optional<xg::PacingTime> cableFree;
        for (std::size_t i = 0; i < planned.size(); ++i) {
            const RecordingPort::Call& call = *sends[0][i];
            const xg::PacingTime due =
                std::max(bench.player.StartTime() + planned[i].at, cableFree.value_or(0us));
            QCOMPARE(call.bytes, planned[i].bytes);
            QCOMPARE(leaves(&call), due);
            QVERIFY2(*call.when + kPortLead <= due, qPrintable(QStringLiteral("frame %1").arg(i)));
            cableFree = due + xg::CableTime(call.bytes.size());
        }
    }

    // Wake-ups that come late hand the messages over late, but every time
    // stays where it was: over 100 frames nothing adds up.
    void lateWakeUpsDoNotAddUp() {
        Bench bench(30ms);
        bench.clock.late = 7ms;
        Animation animation;
        for (int i = 0; i < 100; ++i) {
            animation.frames.push_back(F(i % 16, 20 + i));
        }
        QVERIFY(bench.player.Play(animation));
        bench.clock.RunUntil([&] { return !bench.player.IsPlaying(); });

        std::vector<qint64> starts;
        qint64 start = 0;
        for (const Frame& frame : animation.frames) {
            starts.push_back(start);
            start += std::chrono::microseconds(frame.duration).count();
        }
        QCOMPARE(bench.port.calls.size(), std::size_t{300}); // open, send, close
        std::size_t frame = 0;
        for (const RecordingPort::Call& call : bench.port.calls) {
            if (call.kind == RecordingPort::Call::Kind::Send) {
                QCOMPARE((*call.at - bench.player.StartTime()).count(), starts.at(frame));
                // Handed over in time all the same: the lead covers the lateness.
                QVERIFY(*call.when < *call.at);
                ++frame;
            }
        }
    }

    // A loop starts again after the last frame, the first frame's letters
    // going out again as the last frame had none; played a number of
    // times, it ends after the last.
    void loopsAndRepeats() {
        const Animation animation{{F(0, 500, "HI"), F(1, 700)}};
        const QStringList pass = {"0 picture 0", "17920 letters HI", "500000 picture 1",
                                  "517920 letters none"};
        const auto shifted = [&](int k) {
            QStringList lines;
            for (const QString& line : pass) {
                const qint64 at = line.section(u' ', 0, 0).toLongLong() + k * 1'200'000;
                lines << QString::number(at) + u' ' + line.section(u' ', 1);
            }
            return lines;
        };

        Bench looping;
        looping.player.SetLoop(true);
        QVERIFY(looping.player.Play(animation));
        // The fourth pass would be handed over from 3,580 ms on.
        looping.clock.AdvanceTo(looping.player.StartTime() + 3'500ms);
        QVERIFY(looping.player.IsPlaying());
        looping.player.Stop();
        looping.clock.Advance(10s);
        QCOMPARE(looping.Departures(), shifted(0) + shifted(1) + shifted(2));

        Bench thrice;
        QSignalSpy finished(&thrice.player, &AnimationPlayer::Finished);
        QVERIFY(thrice.player.Play(animation, 3));
        QVERIFY(thrice.player.WaitUntilFinished());
        QCOMPARE(thrice.Departures(), shifted(0) + shifted(1) + shifted(2));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(thrice.Elapsed(), 3'600'000);
    }

    // Loop switched off while playing: the pass under way is the last.
    void loopSwitchedOffEndsThePass() {
        Bench bench;
        QSignalSpy finished(&bench.player, &AnimationPlayer::Finished);
        bench.player.SetLoop(true);
        QVERIFY(bench.player.Play(Animation{{F(0, 500), F(1, 500)}}));
        bench.clock.AdvanceTo(bench.player.StartTime() + 2'600ms);
        bench.player.SetLoop(false);
        bench.clock.RunUntil([&] { return !bench.player.IsPlaying(); });
        QCOMPARE(finished.count(), 1);
        QCOMPARE(bench.Elapsed(), 3'000'000);
        QCOMPARE(bench.Departures().last(), QStringLiteral("2500000 picture 1"));
    }

    // Stopped in the middle of a long frame: its resend never goes, nor
    // anything after it, and the end is not told.
    void stopInTheMiddleOfAFrame() {
        Bench bench;
        QSignalSpy finished(&bench.player, &AnimationPlayer::Finished);
        QVERIFY(bench.player.Play(Animation{{F(0, 300), F(1, 6000), F(2, 500)}}));
        bench.clock.AdvanceTo(bench.player.StartTime() + 1'300ms);
        bench.player.Stop();
        QVERIFY(!bench.player.IsPlaying());
        bench.clock.Advance(20s);

        QCOMPARE(bench.Departures(), QStringList({"0 picture 0", "300000 picture 1"}));
        QCOMPARE(finished.count(), 0);
        QCOMPARE(bench.player.CurrentFrame(), std::optional(1));

        // Played again, it starts from its first frame.
        bench.port.calls.clear();
        QVERIFY(bench.player.Play(Animation{{F(5, 300)}}));
        bench.clock.RunUntil([&] { return !bench.player.IsPlaying(); });
        QCOMPARE(bench.Departures(), QStringList({"0 picture 5"}));
    }

    // An animation that cannot be shown is not played, and nothing goes out.
    void refusesWhatCannotBeShown() {
        Bench bench;
        QVERIFY(!bench.player.Play(Animation{}));
        QVERIFY(!bench.player.Play(Animation{{F(0, 500), F(1, 25, "HI")}}));
        QVERIFY(!bench.player.IsPlaying());
        bench.clock.Advance(5s);
        QVERIFY(bench.port.calls.empty());
    }

    // A receiver of the strip's signal may stop the player; nothing more
    // goes out then.
    void stoppedFromItsOwnSignal() {
        Bench bench;
        QObject::connect(&bench.player, &AnimationPlayer::FrameStarted, [&](int frame, int) {
            if (frame == 1) {
                bench.player.Stop();
            }
        });
        QVERIFY(bench.player.Play(Animation{{F(0, 100), F(1, 100), F(2, 100)}}));
        bench.clock.Advance(5s);
        QCOMPARE(bench.Departures(), QStringList({"0 picture 0", "100000 picture 1"}));
    }
};

QTEST_GUILESS_MAIN(AnimationPlayerTest)
#include "test_animation_player.moc"
