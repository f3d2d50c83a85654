// SPDX-License-Identifier: GPL-3.0-or-later
// Playing an animation through a real JACK server (its own, dummy driver)
// to a receiver on the MIDI Mapper port: the messages arrive whole and in
// order, each frame's picture at its time within a generous margin (the
// precise figures are the benchmark's, scripts/bench-animation), and a
// send lands on the frame of its time (a timed send's own, an untimed one's
// when it was sent), not at the start of a cycle.

#include "display/animation.h"
#include "display/animation_plan.h"
#include "display/animation_player.h"
#include "display/xg_display.h"
#include "midi/backend/jack_output.h"
#include "midi/transmitter.h"
#include "support/jack_server.h"

#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

using namespace std::chrono_literals;
using display::Animation;
using display::Frame;

namespace {

// How far what arrived was from the times asked, in milliseconds; and
// what the server itself did wrong meanwhile.
struct Timing {
    QStringList errors;
    double largest = 0;
    std::uint32_t lateCycles = 0;
    double cycle = 0; // milliseconds a cycle

    void Add(double error) {
        errors << QString::number(error, 'f', 3);
        largest = std::max(largest, std::abs(error));
    }
    QString Report() const {
        return QStringLiteral("errors, ms: %1; late cycles: %2")
            .arg(errors.join(QStringLiteral(", ")))
            .arg(lateCycles);
    }
};

// Frames apart, in milliseconds, as the receiver saw them.
double Milliseconds(std::uint32_t from, std::uint32_t to, std::uint32_t rate) {
    return (static_cast<double>(to) - static_cast<double>(from)) * 1000.0 / rate;
}

Frame F(int n, int ms, std::optional<QString> letters = std::nullopt) {
    Frame frame;
    frame.picture.SetDot(n, n, true);
    frame.duration = std::chrono::milliseconds(ms);
    if (letters) {
        frame.letters = display::Letters(*letters);
    }
    return frame;
}

} // namespace

class AnimationJackTest : public QObject {
    Q_OBJECT

    // A server whose cycles run late (the receiver misses one on a loaded
    // machine without realtime scheduling; the server counts it) delays
    // what it carries by a cycle, whatever the sender does: such a run is
    // made again, and only when every run had late cycles is a cycle more
    // allowed.
    template <typename Run> void WithinBound(Run run, double bound) {
        constexpr int kRuns = 3;
        for (int attempt = 1; attempt <= kRuns; ++attempt) {
            const Timing timing = run();
            if (QTest::currentTestFailed()) {
                return;
            }
            qInfo("%s", qPrintable(timing.Report()));
            if (timing.largest <= bound) {
                return;
            }
            QVERIFY2(timing.lateCycles > 0, qPrintable(timing.Report()));
            if (attempt == kRuns) {
                QVERIFY2(timing.largest <= bound + timing.cycle, qPrintable(timing.Report()));
                return;
            }
            qWarning("the server ran cycles late; once more");
        }
    }

    // Five frames of mixed durations, with letters that change.
    Timing PlayFiveFrames() {
        Timing timing;
        testing::JackMapperSetup setup;
        const QString started = setup.Start();
        [&] { QVERIFY2(started.isEmpty(), qPrintable(started)); }();
        if (!started.isEmpty()) {
            return timing;
        }
        xg::Transmitter transmitter(*setup.output);
        transmitter.SetDevice(xg::kMidiMapper);
        display::AnimationPlayer player(transmitter);

        const Animation animation{
            {F(0, 120, "HI"), F(1, 40, "HI"), F(2, 300), F(3, 60, "YO"), F(4, 180)}};
        std::vector<xg::Bytes> expected;
        std::vector<std::size_t> pictures;
        for (const display::PlannedMessage& message : display::PlanFirstPass(animation).messages) {
            if (message.kind == display::PlannedMessage::Kind::Picture) {
                pictures.push_back(expected.size());
            }
            expected.push_back(message.bytes);
        }
        [&] {
            QVERIFY(player.Play(animation));
            QVERIFY(player.WaitUntilFinished());
            QVERIFY(setup.output->Drain());
            QCOMPARE(pictures.size(), animation.frames.size());
            QCOMPARE(setup.receiver->CollectAndLinger(expected.size(), 5s), expected);
        }();
        if (QTest::currentTestFailed()) {
            return timing;
        }
        const std::vector<std::uint32_t>& frames = setup.receiver->FrameTimes();
        const std::uint32_t rate = setup.receiver->SampleRate();
        for (std::size_t i = 0; i + 1 < pictures.size(); ++i) {
            timing.Add(Milliseconds(frames[pictures[i]], frames[pictures[i + 1]], rate) -
                       static_cast<double>(animation.frames[i].duration.count()));
        }
        timing.lateCycles = setup.receiver->Xruns();
        timing.cycle = 1000.0 * setup.receiver->CycleFrames() / rate;
        return timing;
    }

    // Notes asked for well ahead, 7.3 ms apart: not a whole number of
    // cycles of 256 or 1,024 frames.
    Timing SendTimedNotes() {
        Timing timing;
        testing::JackMapperSetup setup;
        const QString started = setup.Start();
        [&] { QVERIFY2(started.isEmpty(), qPrintable(started)); }();
        if (!started.isEmpty()) {
            return timing;
        }
        std::vector<xg::Bytes> sent;
        [&] {
            QVERIFY(setup.output->Open(xg::kMidiMapper));
            const auto now = std::chrono::duration_cast<xg::PortTime>(
                std::chrono::steady_clock::now().time_since_epoch());
            for (int k = 0; k < 6; ++k) {
                sent.push_back({0x90, static_cast<std::uint8_t>(0x30 + k), 0x40});
                QVERIFY(setup.output->SendAt(sent.back(), now + 300ms + k * 7'300us));
            }
            setup.output->Close();
            QVERIFY(setup.output->Drain());
            QCOMPARE(setup.receiver->CollectAndLinger(sent.size(), 5s), sent);
        }();
        if (QTest::currentTestFailed()) {
            return timing;
        }
        const std::vector<std::uint32_t>& frames = setup.receiver->FrameTimes();
        const std::uint32_t rate = setup.receiver->SampleRate();
        for (std::size_t k = 1; k < sent.size(); ++k) {
            timing.Add(Milliseconds(frames[0], frames[k], rate) - static_cast<double>(k) * 7.3);
        }
        timing.lateCycles = setup.receiver->Xruns();
        timing.cycle = 1000.0 * setup.receiver->CycleFrames() / rate;
        return timing;
    }

    // Notes sent without a time, 7.3 ms apart by the steady clock: each
    // taken as sent, halfway through its Send call.
    Timing SendUntimedNotes() {
        Timing timing;
        testing::JackMapperSetup setup;
        const QString started = setup.Start();
        [&] { QVERIFY2(started.isEmpty(), qPrintable(started)); }();
        if (!started.isEmpty()) {
            return timing;
        }
        std::vector<xg::Bytes> sent;
        std::vector<std::chrono::steady_clock::time_point> sentAt;
        [&] {
            QVERIFY(setup.output->Open(xg::kMidiMapper));
            const auto start = std::chrono::steady_clock::now();
            for (int k = 0; k < 6; ++k) {
                std::this_thread::sleep_until(start + k * 7'300us);
                sent.push_back({0x90, static_cast<std::uint8_t>(0x30 + k), 0x40});
                const auto before = std::chrono::steady_clock::now();
                QVERIFY(setup.output->Send(sent.back()));
                sentAt.push_back(before + (std::chrono::steady_clock::now() - before) / 2);
            }
            setup.output->Close();
            QVERIFY(setup.output->Drain());
            QCOMPARE(setup.receiver->CollectAndLinger(sent.size(), 5s), sent);
        }();
        if (QTest::currentTestFailed()) {
            return timing;
        }
        const std::vector<std::uint32_t>& frames = setup.receiver->FrameTimes();
        const std::uint32_t rate = setup.receiver->SampleRate();
        for (std::size_t k = 1; k < sent.size(); ++k) {
            const std::chrono::duration<double, std::milli> apart = sentAt[k] - sentAt[0];
            timing.Add(Milliseconds(frames[0], frames[k], rate) - apart.count());
        }
        timing.lateCycles = setup.receiver->Xruns();
        timing.cycle = 1000.0 * setup.receiver->CycleFrames() / rate;
        return timing;
    }

private slots:
    // What the plan says arrives, in its order, and the pictures the
    // frames' durations apart. A wake-up of the player or the transmitter
    // later than the lead (tens of milliseconds) would put a frame late;
    // the margin allows for a loaded machine, and is still well below any
    // frame's length.
    void framesArriveAtTheirTimes() {
        WithinBound([this] { return PlayFiveFrames(); }, 15.0);
    }

    // Handed over well ahead, each arrives at the frame of its time, within
    // a millisecond; at the start of its cycle it would be up to a whole
    // cycle (5.3 ms or more) early.
    void timedSendsLandOnTheirFrames() {
        WithinBound([this] { return SendTimedNotes(); }, 1.0);
    }

    // Sent without a time, each arrives as far after the one before as it
    // was sent, within a millisecond: a paced gap between untimed sends, or
    // between an untimed and a timed one, arrives whole. At the start of
    // the next cycle, a gap could arrive up to a cycle short or long.
    void untimedSendsKeepTheirSpans() {
        WithinBound([this] { return SendUntimedNotes(); }, 1.0);
    }
};

QTEST_GUILESS_MAIN(AnimationJackTest)
#include "test_animation_jack.moc"
