// SPDX-License-Identifier: GPL-3.0-or-later
// The transmitter: echo text, the device sequence against a recording
// port, failed opens, sends asked for while another is under way, and the
// pacing of sends on a clock of the test's own, and its events.

#include "display/letters.h"
#include "display/xg_display.h"
#include "midi/device_names.h"
#include "midi/echo_text.h"
#include "midi/pacing.h"
#include "midi/system_on.h"
#include "midi/transmitter.h"
#include "support/fake_pacing_clock.h"
#include "support/recording_port.h"
#include "support/transmitter_events.h"

#include <QTest>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>

using namespace std::chrono_literals;
using testing::FakePacingClock;
using testing::OnDiagnostic;
using testing::OnEcho;
using testing::OnSent;
using testing::RecordingPort;

namespace {

// A bitmap message whose picture is told by `n`.
xg::Bytes Bitmap(int n) {
    xg::Bytes bytes{0xF0, 0x43, 0x10, 0x4C, 0x07, 0x00, 0x00};
    for (int i = 0; i < 48; ++i) {
        bytes.push_back(static_cast<std::uint8_t>((n + i) & 0x7F));
    }
    bytes.push_back(0xF7);
    return bytes;
}

// One message that left, and when, from the start of the test.
struct Departure {
    int asked; // its place among the messages asked for
    xg::PacingTime at;
    bool operator==(const Departure&) const = default;
};

// "#17 at 17920 us", one a departure, for a readable comparison.
QStringList Described(const std::vector<Departure>& departures) {
    QStringList lines;
    for (const Departure& departure : departures) {
        lines << QStringLiteral("#%1 at %2 us").arg(departure.asked).arg(departure.at.count());
    }
    return lines;
}

// A message asked for on the test's clock: when, and whether with a time
// to leave at (timed) or as a live send that a newer one may replace.
struct TimedAsk {
    xg::PacingTime asked;
    xg::Bytes bytes;
    std::optional<xg::PacingTime> at = std::nullopt;
    bool live = false;
};
using TimedAsks = std::vector<TimedAsk>;

} // namespace

Q_DECLARE_METATYPE(TimedAsks)
Q_DECLARE_METATYPE(std::vector<xg::Bytes>)
Q_DECLARE_METATYPE(std::vector<Departure>)
Q_DECLARE_METATYPE(xg::Replace)
Q_DECLARE_METATYPE(xg::PacingTime)

class TransmitterTest : public QObject {
    Q_OBJECT

private slots:
    void echoText_data() {
        QTest::addColumn<xg::Bytes>("bytes");
        QTest::addColumn<QString>("echo");
        QTest::newRow("one real-time byte") << xg::Bytes{0xFA} << QStringLiteral("FA   (1バイト)");
        QTest::newRow("leading zeros, upper case")
            << xg::Bytes{0x00, 0x0F, 0x10, 0xFF} << QStringLiteral("00 0F 10 FF   (4バイト)");
        QTest::newRow("XG System On")
            << xg::XgSystemOn() << QStringLiteral("F0 43 10 4C 00 00 7E 00 F7   (9バイト)");
        QTest::newRow("GM System On")
            << xg::GmSystemOn() << QStringLiteral("F0 7E 7F 09 01 F7   (6バイト)");
        xg::Bytes bitmap(56, 0x00);
        bitmap.front() = 0xF0;
        bitmap.back() = 0xF7;
        QString expected = QStringLiteral("F0 ");
        for (int i = 1; i < 55; ++i) {
            expected += QStringLiteral("00 ");
        }
        expected += QStringLiteral("F7   (56バイト)");
        QTest::newRow("56 bytes") << bitmap << expected;
    }
    void echoText() {
        QFETCH(xg::Bytes, bytes);
        QFETCH(QString, echo);
        QCOMPARE(xg::EchoText(bytes), echo);
    }

    void eachSendOpensSendsAndClosesThenEchoes() {
        RecordingPort port;
        xg::Transmitter transmitter(port);
        // About the device sequence, not its timing: nothing waits for a cable.
        transmitter.SetPacing({.cablePacing = false});
        QStringList echoes;
        OnEcho(transmitter, [&](const QString& text) { echoes << text; });
        transmitter.SetDevice(1);

        transmitter.SendBytes(xg::Bytes{0xB0, 0x07, 0x64});
        transmitter.SendBytes(xg::Bytes{0xFA});

        QCOMPARE(port.Trace(),
                 QStringList({"open 1", "send B0 07 64", "close", "open 1", "send FA", "close"}));
        QCOMPARE(echoes, QStringList({"B0 07 64   (3バイト)", "FA   (1バイト)"}));
    }

    void mapperIsDeviceMinusOne() {
        RecordingPort port;
        xg::Transmitter transmitter(port);
        transmitter.SetDevice(xg::kMidiMapper);
        transmitter.SendBytes(xg::GmSystemOn());
        QCOMPARE(port.Trace().first(), QStringLiteral("open -1"));
    }

    void failedOpenSendsNothingKeepsEchoAndSaysWhichDevice() {
        RecordingPort port; // devices 0 and 1 only
        xg::Transmitter transmitter(port);
        QString echo = QStringLiteral("earlier");
        QStringList diagnostics;
        OnEcho(transmitter, [&](const QString& text) { echo = text; });
        OnDiagnostic(transmitter, [&](const QString& line) { diagnostics << line; });
        transmitter.SetDevice(5);

        QCOMPARE(transmitter.SendBytes(xg::XgSystemOn()), xg::SendResult::Failed);

        QCOMPARE(port.Trace(), QStringList({"open 5"}));
        QCOMPARE(echo, QStringLiteral("earlier"));
        QCOMPARE(diagnostics.size(), 1);
        QVERIFY2(diagnostics.first().contains(QStringLiteral("device 5")),
                 qPrintable(diagnostics.first()));

        // The next send to a device that works goes out as usual.
        transmitter.SetDevice(0);
        transmitter.SendBytes(xg::Bytes{0xFC});
        QCOMPARE(port.Sent(), std::vector<xg::Bytes>({{0xFC}}));
        QCOMPARE(echo, QStringLiteral("FC   (1バイト)"));
    }

    // A device that opens but does not take the bytes: the device is still
    // closed, the echo keeps its text, one line names the device and the
    // reason, and the caller learns of it.
    void failedSendIsNotEchoed() {
        RecordingPort port;
        xg::Transmitter transmitter(port);
        QString echo = QStringLiteral("earlier");
        QStringList diagnostics;
        std::vector<xg::Bytes> delivered;
        OnEcho(transmitter, [&](const QString& text) { echo = text; });
        OnDiagnostic(transmitter, [&](const QString& line) { diagnostics << line; });
        OnSent(transmitter,
               [&](xg::ByteView bytes) { delivered.emplace_back(bytes.begin(), bytes.end()); });
        transmitter.SetDevice(1);
        port.sendFails = true;

        QCOMPARE(transmitter.SendBytes(xg::GmSystemOn()), xg::SendResult::Failed);

        QCOMPARE(port.Trace(), QStringList({"open 1", "send F0 7E 7F 09 01 F7", "close"}));
        QCOMPARE(echo, QStringLiteral("earlier"));
        QVERIFY(delivered.empty());
        QCOMPARE(diagnostics.size(), 1);
        QVERIFY2(diagnostics.first().contains(QStringLiteral("device 1")) &&
                     diagnostics.first().contains(QStringLiteral("not taken")),
                 qPrintable(diagnostics.first()));

        port.sendFails = false;
        QCOMPARE(transmitter.SendBytes(xg::GmSystemOn()), xg::SendResult::Sent);
        QCOMPARE(echo, QStringLiteral("F0 7E 7F 09 01 F7   (6バイト)"));
        QCOMPARE(delivered, std::vector<xg::Bytes>({xg::GmSystemOn()}));
        QCOMPARE(diagnostics.size(), 1);
    }

    // A send asked for while another is inside its device sequence (here
    // from the port itself) runs after the first has closed its device.
    void sendDuringASendRunsAfterTheFirstClosed() {
        RecordingPort port;
        xg::Transmitter transmitter(port);
        // About the device sequence, not its timing: nothing waits for a cable.
        transmitter.SetPacing({.cablePacing = false});
        QStringList echoes;
        OnEcho(transmitter, [&](const QString& text) { echoes << text; });
        transmitter.SetDevice(0);

        // The caller's buffer, re-dimensioned and refilled meanwhile, the
        // way the main window reuses its buffer.
        xg::Bytes buffer = xg::XgSystemOn();
        int depth = 0;
        port.onSend = [&] {
            if (depth++ == 0) {
                buffer = xg::Bytes{0xFB};
                transmitter.SetDevice(1);
                QCOMPARE(transmitter.SendBytes(buffer), xg::SendResult::Queued);
                buffer = xg::Bytes{0xFC};
                QCOMPARE(transmitter.SendBytes(buffer), xg::SendResult::Queued);
                transmitter.SetDevice(0);
                // Nothing of the nested sends has touched the device yet.
                QCOMPARE(port.calls.size(), std::size_t{2});
            }
        };

        transmitter.SendBytes(buffer);

        QCOMPARE(port.Trace(),
                 QStringList({"open 0", "send F0 43 10 4C 00 00 7E 00 F7", "close", "open 1",
                              "send FB", "close", "open 1", "send FC", "close"}));
        QCOMPARE(echoes, QStringList({"F0 43 10 4C 00 00 7E 00 F7   (9バイト)", "FB   (1バイト)",
                                      "FC   (1バイト)"}));

        // Afterwards sends run straight through again.
        // (Device 0 had a reset: FA leaves when the pause after it is over.)
        transmitter.SendBytes(xg::Bytes{0xFA});
        QTRY_COMPARE(port.Trace().last(2), QStringList({"send FA", "close"}));
    }

    // A receiver of the transmitter's events may send in turn (the window
    // stops a play, the keep-alive resends): that send waits its turn and
    // goes out right after the one being told of, in order, without
    // recursing into the first one's device sequence.
    void sendFromAReceiverRunsAfterTheFirst() {
        RecordingPort port;
        xg::Transmitter transmitter(port);
        transmitter.SetPacing({.cablePacing = false});
        std::vector<xg::SendResult> nested;
        QStringList told;
        QObject::connect(&transmitter, &xg::Transmitter::Event, [&](const xg::SendEvent& event) {
            told << QString::number(event.bytes.front(), 16).toUpper();
            if (event.state == xg::SendEvent::State::Sent && event.bytes == xg::Bytes{0xFC}) {
                // The device sequence of FC is over.
                QCOMPARE(port.Trace().last(), QStringLiteral("close"));
                nested.push_back(transmitter.SendBytes(xg::Bytes{0xFA}));
            }
        });

        QCOMPARE(transmitter.SendBytes(xg::Bytes{0xFC}), xg::SendResult::Sent);

        QVERIFY(nested == std::vector<xg::SendResult>({xg::SendResult::Queued}));
        QCOMPARE(port.Trace(),
                 QStringList({"open 0", "send FC", "close", "open 0", "send FA", "close"}));
        // FC sent, FA waiting (told inside FC's event), FA sent.
        QCOMPARE(told, QStringList({"FC", "FA", "FA"}));
        QCOMPARE(transmitter.Waiting(), std::size_t{0});
    }

    // A device chosen by name is looked up for every send among the devices
    // listed at that moment, with the names the port keeps (here without
    // ALSA's numbers), and opened under its number of that moment.
    void namedDeviceFollowsItsName() {
        RecordingPort port;
        port.names = {"Synth A 128:0", "Synth B 129:0"};
        port.stableName = xg::WithoutAlsaNumbers;
        xg::Transmitter transmitter(port);
        // About the device looked up, not the timing: nothing waits for a cable.
        transmitter.SetPacing({.cablePacing = false});
        transmitter.SetDevice(xg::DeviceChoice::Named("Synth B", 1));

        QCOMPARE(transmitter.SendBytes(xg::Bytes{0xFA}), xg::SendResult::Sent);
        // Another device comes in before it, with numbers of its own.
        port.names = {"Synth A 128:0", "USB Keys 20:0", "Synth B 131:0"};
        QCOMPARE(transmitter.SendBytes(xg::Bytes{0xFC}), xg::SendResult::Sent);

        QCOMPARE(port.Trace(),
                 QStringList({"open 1", "send FA", "close", "open 2", "send FC", "close"}));
        // The choice itself stays as it was made.
        QCOMPARE(transmitter.Device(), xg::DeviceChoice::Named("Synth B", 1));
    }

    // Gone: nothing goes to any device (not to the one that now has its
    // number), the echo keeps its text, and one line says which device.
    void namedDeviceGoneSendsNothing() {
        RecordingPort port;
        port.names = {"Synth A", "Piano"};
        xg::Transmitter transmitter(port);
        QString echo = QStringLiteral("earlier");
        QStringList diagnostics;
        int delivered = 0;
        OnEcho(transmitter, [&](const QString& text) { echo = text; });
        OnDiagnostic(transmitter, [&](const QString& line) { diagnostics << line; });
        OnSent(transmitter, [&](xg::ByteView) { ++delivered; });
        transmitter.SetDevice(xg::DeviceChoice::Named("Synth B", 1));

        QCOMPARE(transmitter.SendBytes(xg::XgSystemOn()), xg::SendResult::Failed);

        QVERIFY(port.calls.empty());
        QCOMPARE(echo, QStringLiteral("earlier"));
        QCOMPARE(delivered, 0);
        QCOMPARE(diagnostics, QStringList({"the MIDI output device \"Synth B\" is not connected"}));

        // Back again, under another number: found and sent.
        port.names = {"Synth A", "Piano", "Synth B"};
        QCOMPARE(transmitter.SendBytes(xg::Bytes{0xFC}), xg::SendResult::Sent);
        QCOMPARE(port.Trace(), QStringList({"open 2", "send FC", "close"}));
        QCOMPARE(echo, QStringLiteral("FC   (1バイト)"));
    }

    // A send queued during another looks its device up when it runs, not
    // when it was asked for, and keeps the choice in force when it was.
    void queuedSendLooksUpWhenItRuns() {
        RecordingPort port;
        port.names = {"Synth A", "Synth B"};
        xg::Transmitter transmitter(port);
        // About the device sequence, not its timing: nothing waits for a cable.
        transmitter.SetPacing({.cablePacing = false});
        QStringList diagnostics;
        OnDiagnostic(transmitter, [&](const QString& line) { diagnostics << line; });
        transmitter.SetDevice(xg::DeviceChoice::Named("Synth B", 1));
        int depth = 0;
        port.onSend = [&] {
            if (depth++ == 0) {
                QCOMPARE(transmitter.SendBytes(xg::Bytes{0xFB}), xg::SendResult::Queued);
                transmitter.SetDevice(xg::DeviceChoice::Named("Piano", 0));
                QCOMPARE(transmitter.SendBytes(xg::Bytes{0xFC}), xg::SendResult::Queued);
                port.names = {"Piano", "Synth A", "Synth B"};
            }
        };

        transmitter.SendBytes(xg::Bytes{0xFA});

        QCOMPARE(port.Trace(), QStringList({"open 1", "send FA", "close", "open 2", "send FB",
                                            "close", "open 0", "send FC", "close"}));
        QVERIFY(diagnostics.isEmpty());
    }

    // Failures of a named device name it beside its number.
    void failedOpenOfANamedDeviceNamesIt() {
        RecordingPort port;
        port.failing = {1};
        xg::Transmitter transmitter(port);
        QStringList diagnostics;
        OnDiagnostic(transmitter, [&](const QString& line) { diagnostics << line; });
        transmitter.SetDevice(xg::DeviceChoice::Named("Synth B", 0));

        QCOMPARE(transmitter.SendBytes(xg::Bytes{0xFA}), xg::SendResult::Failed);

        QCOMPARE(port.Trace(), QStringList({"open 1"}));
        QCOMPARE(diagnostics.size(), 1);
        QVERIFY2(diagnostics.first().contains(QStringLiteral("device 1 (\"Synth B\")")),
                 qPrintable(diagnostics.first()));
    }

    // Messages asked for one after another, `spacing` apart, on a test's
    // clock: which of them leave, and when.
    void pacedSends_data() {
        QTest::addColumn<std::vector<xg::Bytes>>("messages");
        QTest::addColumn<xg::Replace>("replace");
        QTest::addColumn<xg::PacingTime>("spacing");
        QTest::addColumn<bool>("cablePacing");
        QTest::addColumn<xg::PacingTime>("interval");
        QTest::addColumn<std::vector<Departure>>("departures");

        const xg::Bytes letters = display::XgLettersMessage(display::Letters(u"HELLO"));
        // XG System On is 9 bytes: 2.88 ms on the cable, then 50 ms of quiet.
        QTest::newRow("System On, then letters 50 ms after it ended")
            << std::vector<xg::Bytes>{xg::XgSystemOn(), letters} << xg::Replace::Never
            << xg::PacingTime{0} << true << xg::PacingTime{0}
            << std::vector<Departure>{{0, 0us}, {1, 52'880us}};
        QTest::newRow("the pause after a reset holds without cable pacing")
            << std::vector<xg::Bytes>{xg::XgSystemOn(), letters} << xg::Replace::Never
            << xg::PacingTime{0} << false << xg::PacingTime{0}
            << std::vector<Departure>{{0, 0us}, {1, 50'000us}};
        // A letter message is 40 bytes, 12.8 ms, then the interval; the
        // short message after it waits only for the cable.
        QTest::newRow("the interval between system exclusive messages")
            << std::vector<xg::Bytes>{display::XgLettersMessage(display::Letters(u"ONE")),
                                      display::XgLettersMessage(display::Letters(u"TWO")),
                                      xg::Bytes{0xB0, 0x07, 0x64}}
            << xg::Replace::Never << xg::PacingTime{0} << true << xg::PacingTime{10'000}
            << std::vector<Departure>{{0, 0us}, {1, 22'800us}, {2, 35'600us}};

        // 100 pictures painted within 100 ms; a picture (56 bytes) takes
        // 17.92 ms on the cable.
        std::vector<xg::Bytes> pictures;
        for (int n = 0; n < 100; ++n) {
            pictures.push_back(Bitmap(n));
        }
        std::vector<Departure> everyOne;
        for (int n = 0; n < 100; ++n) {
            everyOne.push_back({n, 17'920us * n});
        }
        // Each time the cable is free, the newest picture painted by then
        // leaves; the last one painted leaves last.
        QTest::newRow("live pictures: the newest waiting one leaves")
            << pictures << xg::Replace::SameDisplayKind << xg::PacingTime{1'000} << true
            << xg::PacingTime{0}
            << std::vector<Departure>{{0, 0us},       {17, 17'920us}, {35, 35'840us},
                                      {53, 53'760us}, {71, 71'680us}, {89, 89'600us},
                                      {99, 107'520us}};
        QTest::newRow("the same from a file: every one leaves, in order")
            << pictures << xg::Replace::Never << xg::PacingTime{1'000} << true << xg::PacingTime{0}
            << everyOne;
        std::vector<Departure> asAsked;
        for (int n = 0; n < 100; ++n) {
            asAsked.push_back({n, 1'000us * n});
        }
        QTest::newRow("without cable pacing each leaves when asked")
            << pictures << xg::Replace::SameDisplayKind << xg::PacingTime{1'000} << false
            << xg::PacingTime{0} << asAsked;
    }
    void pacedSends() {
        QFETCH(std::vector<xg::Bytes>, messages);
        QFETCH(xg::Replace, replace);
        QFETCH(xg::PacingTime, spacing);
        QFETCH(bool, cablePacing);
        QFETCH(xg::PacingTime, interval);
        QFETCH(std::vector<Departure>, departures);

        RecordingPort port;
        FakePacingClock clock;
        const xg::PacingTime start = clock.Now();
        std::vector<xg::PacingTime> sendTimes;
        port.onSend = [&] { sendTimes.push_back(clock.Now() - start); };
        QStringList echoes;
        std::vector<xg::Bytes> delivered;
        std::vector<xg::Bytes> replaced;
        {
            xg::Transmitter transmitter(port, clock);
            transmitter.SetPacing({cablePacing, interval});
            OnEcho(transmitter, [&](const QString& text) { echoes << text; });
            OnSent(transmitter,
                   [&](xg::ByteView bytes) { delivered.emplace_back(bytes.begin(), bytes.end()); });
            // Each replaced message, and the newer one that replaced it.
            std::map<std::uint64_t, xg::Bytes> waiting;
            std::vector<std::pair<xg::Bytes, std::uint64_t>> replacedBy;
            QObject::connect(&transmitter, &xg::Transmitter::Event,
                             [&](const xg::SendEvent& event) {
                                 if (event.state == xg::SendEvent::State::Waiting) {
                                     waiting[event.id] = event.bytes;
                                 } else if (event.state == xg::SendEvent::State::Replaced) {
                                     replaced.push_back(event.bytes);
                                     replacedBy.emplace_back(event.bytes, event.replacedBy);
                                 }
                             });

            for (std::size_t i = 0; i < messages.size(); ++i) {
                if (i > 0) {
                    clock.Advance(spacing);
                }
                const std::size_t before = port.Sent().size();
                const xg::SendResult result = transmitter.SendBytes(messages[i], replace);
                // Sent means it went out inside the call; Queued that it did not.
                QCOMPARE(result == xg::SendResult::Sent, port.Sent().size() > before);
                QVERIFY(result != xg::SendResult::Failed);
            }
            clock.RunUntil([&] { return transmitter.Waiting() == 0; });
            QCOMPARE(transmitter.Waiting(), std::size_t{0});
            QVERIFY(!clock.WakeTime());
            // Only by a newer message of the same kind.
            for (const auto& [dropped, by] : replacedBy) {
                QVERIFY(waiting.contains(by));
                QCOMPARE(xg::ClassifyDisplay(waiting[by]), xg::ClassifyDisplay(dropped));
            }
        }

        std::vector<Departure> left;
        const std::vector<xg::Bytes> sent = port.Sent();
        QCOMPARE(sent.size(), sendTimes.size());
        for (std::size_t i = 0; i < sent.size(); ++i) {
            const auto asked = std::find(messages.begin(), messages.end(), sent[i]);
            QVERIFY(asked != messages.end());
            left.push_back({static_cast<int>(asked - messages.begin()), sendTimes[i]});
        }
        QCOMPARE(Described(left), Described(departures));
        QCOMPARE(delivered, sent);
        QCOMPARE(echoes.size(), static_cast<qsizetype>(sent.size()));
        QCOMPARE(echoes.last(),
                 xg::EchoText(messages[static_cast<std::size_t>(departures.back().asked)]));
        // Every message asked for either left or was replaced.
        QCOMPARE(sent.size() + replaced.size(), messages.size());
    }

    // Wake-ups that come a little late (a fraction of a millisecond, as a
    // timer of the event loop does) do not add up over a file: each
    // picture still leaves on the cable's schedule. Later than the margin,
    // the rest of the delay is carried on, so no picture ever starts
    // before the one before it has ended on the cable.
    void lateWakeUpsDoNotAddUp_data() {
        QTest::addColumn<xg::PacingTime>("late");
        QTest::addColumn<xg::PacingTime>("second");
        QTest::addColumn<xg::PacingTime>("last");
        QTest::newRow("on time") << xg::PacingTime{0} << xg::PacingTime{17'920}
                                 << xg::PacingTime{99 * 17'920};
        QTest::newRow("0.3 ms late: taken up")
            << xg::PacingTime{300} << xg::PacingTime{18'220} << xg::PacingTime{99 * 17'920 + 300};
        QTest::newRow("5 ms late: 3 ms carried on")
            << xg::PacingTime{5'000} << xg::PacingTime{22'920}
            << xg::PacingTime{99 * 20'920 + 2'000};
    }
    void lateWakeUpsDoNotAddUp() {
        QFETCH(xg::PacingTime, late);
        QFETCH(xg::PacingTime, second);
        QFETCH(xg::PacingTime, last);
        RecordingPort port;
        FakePacingClock clock;
        clock.late = late;
        const xg::PacingTime start = clock.Now();
        std::vector<xg::PacingTime> times;
        port.onSend = [&] { times.push_back(clock.Now() - start); };
        xg::Transmitter transmitter(port, clock);
        for (int n = 0; n < 100; ++n) {
            transmitter.SendBytes(Bitmap(n));
        }
        clock.RunUntil([&] { return transmitter.Waiting() == 0; });
        QCOMPARE(times.size(), std::size_t{100});
        QCOMPARE(times[1], second);
        QCOMPARE(times.back(), last);
        for (std::size_t i = 1; i < times.size(); ++i) {
            QVERIFY(times[i] - times[i - 1] >= 17'920us);
        }
    }

    // Timed sends: when each message is handed to the port and the time it
    // is handed over with, on ports that send at once (lead 0) and ports
    // that hold a message until its time (a lead), with the cable's pace
    // and other messages around them. "#n handed h at t": message n, in
    // microseconds from the start.
    void timedSends_data() {
        QTest::addColumn<xg::PacingTime>("lead");
        QTest::addColumn<xg::PacingTime>("late");
        QTest::addColumn<TimedAsks>("asks");
        QTest::addColumn<QStringList>("handed");

        const xg::Bytes picture = Bitmap(1);
        const xg::Bytes letters = display::XgLettersMessage(display::Letters(u"HELLO"));
        const xg::Bytes volume{0xB0, 0x07, 0x64};
        const xg::PacingTime zero{0};
        QTest::newRow("at its time, to a port that sends at once")
            << zero << zero << TimedAsks{{0us, picture, 100'000us}}
            << QStringList{"#0 handed 100000 at 100000"};
        // To a port that holds timed sends, the port's lead and the
        // allowance for a late wake-up ahead: 30 ms and 300 ms.
        QTest::newRow("its lead ahead, to a port that holds it")
            << xg::PacingTime{30'000} << zero << TimedAsks{{0us, picture, 400'000us}}
            << QStringList{"#0 handed 70000 at 400000"};
        QTest::newRow("asked within the lead: handed over at once")
            << xg::PacingTime{30'000} << zero << TimedAsks{{300'000us, picture, 400'000us}}
            << QStringList{"#0 handed 300000 at 400000"};
        QTest::newRow("the cable holds the letters behind the picture")
            << zero << zero << TimedAsks{{0us, picture, 100'000us}, {0us, letters, 100'000us}}
            << QStringList{"#0 handed 100000 at 100000", "#1 handed 117920 at 117920"};
        QTest::newRow("the same, handed over ahead")
            << xg::PacingTime{30'000} << zero
            << TimedAsks{{0us, picture, 400'000us}, {0us, letters, 400'000us}}
            << QStringList{"#0 handed 70000 at 400000", "#1 handed 87920 at 417920"};
        QTest::newRow("a send without a time waits behind a timed one")
            << zero << zero << TimedAsks{{0us, picture, 100'000us}, {1'000us, volume}}
            << QStringList{"#0 handed 100000 at 100000", "#1 handed 117920"};
        QTest::newRow("a live picture does not replace a timed one")
            << zero << zero
            << TimedAsks{{0us, picture, 100'000us}, {1'000us, Bitmap(2), std::nullopt, true}}
            << QStringList{"#0 handed 100000 at 100000", "#1 handed 117920"};
        // Late wake-ups hand over late; the time a message leaves at stays,
        // and so does every time after it.
        QTest::newRow("a wake-up 5 ms late, to a port that holds it")
            << xg::PacingTime{30'000} << xg::PacingTime{5'000}
            << TimedAsks{{0us, picture, 400'000us},
                         {0us, letters, 400'000us},
                         {0us, Bitmap(3), 800'000us}}
            << QStringList{"#0 handed 75000 at 400000", "#1 handed 92920 at 417920",
                           "#2 handed 475000 at 800000"};
        // A loaded machine: still the port's lead ahead.
        QTest::newRow("a wake-up 295 ms late, to a port that holds it")
            << xg::PacingTime{30'000} << xg::PacingTime{295'000}
            << TimedAsks{{0us, picture, 400'000us},
                         {0us, letters, 400'000us},
                         {0us, Bitmap(3), 800'000us}}
            << QStringList{"#0 handed 365000 at 400000", "#1 handed 365000 at 417920",
                           "#2 handed 765000 at 800000"};
        // Later than the allowance, the picture goes out late; the letters
        // keep the picture's whole cable time behind it, and the next
        // picture its own time.
        QTest::newRow("a wake-up 420 ms late, to a port that holds it")
            << xg::PacingTime{30'000} << xg::PacingTime{420'000}
            << TimedAsks{{0us, picture, 400'000us},
                         {0us, letters, 400'000us},
                         {0us, Bitmap(3), 920'000us}}
            << QStringList{"#0 handed 490000 at 400000", "#1 handed 490000 at 507920",
                           "#2 handed 1010000 at 920000"};
        QTest::newRow("a wake-up 1 ms late, to a port that sends at once")
            << zero << xg::PacingTime{1'000}
            << TimedAsks{{0us, picture, 100'000us}, {0us, letters, 100'000us}}
            << QStringList{"#0 handed 101000 at 100000", "#1 handed 118920 at 117920"};
    }
    void timedSends() {
        QFETCH(xg::PacingTime, lead);
        QFETCH(xg::PacingTime, late);
        QFETCH(TimedAsks, asks);
        QFETCH(QStringList, handed);

        RecordingPort port;
        port.scheduleLead = lead;
        FakePacingClock clock;
        clock.late = late;
        port.clock = &clock;
        const xg::PacingTime start = clock.Now();
        xg::Transmitter transmitter(port, clock);
        QStringList echoes;
        OnEcho(transmitter, [&](const QString& text) { echoes << text; });
        for (const TimedAsk& ask : asks) {
            clock.AdvanceTo(start + ask.asked);
            const xg::SendResult result =
                ask.at ? transmitter.SendBytesAt(ask.bytes, start + *ask.at)
                       : transmitter.SendBytes(ask.bytes, ask.live ? xg::Replace::SameDisplayKind
                                                                   : xg::Replace::Never);
            QVERIFY(result != xg::SendResult::Failed);
        }
        clock.RunUntil([&] { return transmitter.Waiting() == 0; });

        QStringList got;
        for (const RecordingPort::Call& call : port.calls) {
            if (call.kind != RecordingPort::Call::Kind::Send) {
                continue;
            }
            const auto asked = std::find_if(asks.begin(), asks.end(), [&](const TimedAsk& ask) {
                return ask.bytes == call.bytes;
            });
            QString line = QStringLiteral("#%1 handed %2")
                               .arg(asked - asks.begin())
                               .arg((*call.when - start).count());
            if (call.at) {
                line += QStringLiteral(" at %1").arg((*call.at - start).count());
            }
            got << line;
        }
        QCOMPARE(got, handed);
        // Each is echoed as it is handed over.
        QCOMPARE(echoes.size(), handed.size());
    }

    // A message that fails when its turn comes reports it then; the ones
    // behind it still go, and the failed one holds none of them up.
    void failureWhileQueued() {
        RecordingPort port;
        FakePacingClock clock;
        xg::Transmitter transmitter(port, clock);
        QStringList diagnostics;
        QStringList echoes;
        std::vector<xg::Bytes> delivered;
        OnDiagnostic(transmitter, [&](const QString& line) { diagnostics << line; });
        OnEcho(transmitter, [&](const QString& text) { echoes << text; });
        OnSent(transmitter,
               [&](xg::ByteView bytes) { delivered.emplace_back(bytes.begin(), bytes.end()); });
        int sends = 0;
        port.onSend = [&] { port.sendFails = sends++ == 1; };
        const xg::Bytes first = display::XgLettersMessage(display::Letters(u"FIRST"));
        const xg::Bytes second = display::XgLettersMessage(display::Letters(u"SECOND"));

        QCOMPARE(transmitter.SendBytes(xg::XgSystemOn()), xg::SendResult::Sent);
        QCOMPARE(transmitter.SendBytes(first), xg::SendResult::Queued);
        QCOMPARE(transmitter.SendBytes(second), xg::SendResult::Queued);
        QVERIFY(diagnostics.isEmpty());

        clock.Advance(52'879us);
        QCOMPARE(port.Sent().size(), std::size_t{1});
        clock.Advance(1us);
        // The first letters failed at their time; the second went at once
        // after them, as the failed message did not occupy the cable.
        QCOMPARE(port.Sent(), std::vector<xg::Bytes>({xg::XgSystemOn(), first, second}));
        QCOMPARE(diagnostics.size(), 1);
        QVERIFY2(diagnostics.first().contains(QStringLiteral("not taken")),
                 qPrintable(diagnostics.first()));
        QCOMPARE(delivered, std::vector<xg::Bytes>({xg::XgSystemOn(), second}));
        QCOMPARE(echoes.last(), xg::EchoText(second));
        QCOMPARE(transmitter.Waiting(), std::size_t{0});
        QVERIFY(!clock.WakeTime());
    }

    // A send asked for during a paced one waits for its own time, behind
    // messages already waiting, and keeps its device.
    void sendDuringASendWaitsItsTurn() {
        RecordingPort port;
        FakePacingClock clock;
        xg::Transmitter transmitter(port, clock);
        transmitter.SetDevice(0);
        int depth = 0;
        const xg::PacingTime start = clock.Now();
        std::vector<xg::PacingTime> times;
        port.onSend = [&] {
            times.push_back(clock.Now() - start);
            if (depth++ == 0) {
                transmitter.SetDevice(1);
                QCOMPARE(transmitter.SendBytes(xg::Bytes{0xFA}), xg::SendResult::Queued);
                transmitter.SetDevice(0);
                QCOMPARE(transmitter.SendBytes(xg::Bytes{0xFB}), xg::SendResult::Queued);
            }
        };

        QCOMPARE(transmitter.SendBytes(xg::XgSystemOn()), xg::SendResult::Sent);
        // Device 1 has no reset to wait for: FA went right after the close.
        QCOMPARE(port.Trace(), QStringList({"open 0", "send F0 43 10 4C 00 00 7E 00 F7", "close",
                                            "open 1", "send FA", "close"}));
        QCOMPARE(transmitter.Waiting(), std::size_t{1});
        QCOMPARE(clock.WakeTime(), start + 52'880us);
        clock.RunUntil([&] { return transmitter.Waiting() == 0; });
        QCOMPARE(port.Trace().last(3), QStringList({"open 0", "send FB", "close"}));
        QCOMPARE(times, std::vector<xg::PacingTime>({0us, 0us, 52'880us}));
    }

    // WaitUntilEmpty, as a run without a window uses it: it returns when
    // the last message has left, and tells whether any failed meanwhile.
    void waitUntilEmpty() {
        RecordingPort port;
        FakePacingClock clock;
        xg::Transmitter transmitter(port, clock);
        transmitter.SendBytes(xg::XgSystemOn());
        transmitter.SendBytes(xg::GmSystemOn());
        QVERIFY(transmitter.WaitUntilEmpty());
        QCOMPARE(port.Sent().size(), std::size_t{2});
        QCOMPARE(transmitter.Waiting(), std::size_t{0});

        port.failing = {0};
        QCOMPARE(transmitter.SendBytes(xg::Bytes{0xFA}), xg::SendResult::Queued);
        QVERIFY(!transmitter.WaitUntilEmpty());
        QVERIFY(transmitter.WaitUntilEmpty()); // nothing waits any more
    }

    // Every step of every message reaches the event sink, once, in the
    // order it happens, with why a send failed and whether a message to
    // the mapper reached anyone.
    void eventsTellEachStep() {
        const auto trace = [](const xg::SendEvent& event) {
            static const char* const kStates[] = {"waiting", "sent", "failed", "replaced"};
            QString line = QStringLiteral("%1 %2").arg(event.id).arg(
                QLatin1String(kStates[static_cast<int>(event.state)]));
            if (event.failure) {
                static const char* const kKinds[] = {"no-system", "not-connected", "open", "send"};
                line += u' ' + QLatin1String(kKinds[static_cast<int>(event.failure->kind)]);
            }
            if (event.reachedNobody) {
                line += QStringLiteral(" nobody");
            }
            return line + QStringLiteral(" %1B").arg(event.bytes.size());
        };
        RecordingPort port;
        FakePacingClock clock;
        xg::Transmitter transmitter(port, clock);
        QStringList events;
        QObject::connect(&transmitter, &xg::Transmitter::Event,
                         [&](const xg::SendEvent& event) { events << trace(event); });

        // At once; System On waits for the cable behind it, and after the
        // reset a live picture waits and is replaced by a newer one.
        transmitter.SetDevice(0);
        transmitter.SendBytes(xg::Bytes{0xFA});
        transmitter.SendBytes(xg::XgSystemOn());
        transmitter.SendBytes(Bitmap(1), xg::Replace::SameDisplayKind);
        transmitter.SendBytes(Bitmap(2), xg::Replace::SameDisplayKind);
        clock.RunUntil([&] { return transmitter.Waiting() == 0; });
        QCOMPARE(events,
                 QStringList({"0 sent 1B", "1 waiting 9B", "2 waiting 56B", "2 replaced 56B",
                              "3 waiting 56B", "1 sent 9B", "3 sent 56B"}));

        // Each way of failing (the cable's pace is not what is looked at).
        events.clear();
        transmitter.SetPacing({.cablePacing = false});
        transmitter.SetDevice(xg::DeviceChoice::Named(QStringLiteral("Gone"), 3));
        transmitter.SendBytes(xg::Bytes{0xFA});
        transmitter.SetDevice(7);
        transmitter.SendBytes(xg::Bytes{0xFA});
        transmitter.SetDevice(1);
        port.sendFails = true;
        transmitter.SendBytes(xg::Bytes{0xFA});
        port.sendFails = false;
        port.midiSystem = false;
        transmitter.SendBytes(xg::Bytes{0xFA});
        port.midiSystem = true;
        QCOMPARE(events, QStringList({"4 failed not-connected 1B", "5 failed open 1B",
                                      "6 failed send 1B", "7 failed no-system 1B"}));

        // The mapper, connected to nothing, to something, or unknown.
        events.clear();
        transmitter.SetDevice(xg::kMidiMapper);
        port.mapperConnections = QStringList{};
        transmitter.SendBytes(xg::Bytes{0xFA});
        port.mapperConnections = QStringList{QStringLiteral("synth:in")};
        transmitter.SendBytes(xg::Bytes{0xFA});
        port.mapperConnections.reset();
        transmitter.SendBytes(xg::Bytes{0xFA});
        QCOMPARE(events, QStringList({"8 sent nobody 1B", "9 sent 1B", "10 sent 1B"}));
    }

    void emptyBufferIsNotSent() {
        RecordingPort port;
        xg::Transmitter transmitter(port);
        transmitter.SendBytes(xg::Bytes{});
        QVERIFY(port.calls.empty());
    }
};

QTEST_GUILESS_MAIN(TransmitterTest)
#include "test_transmitter.moc"
