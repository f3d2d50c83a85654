// SPDX-License-Identifier: GPL-3.0-or-later
// The transmitter: echo text, the device sequence against a recording
// port, failed opens and sends asked for while another is under way.

#include "midi/device_names.h"
#include "midi/echo_text.h"
#include "midi/system_on.h"
#include "midi/transmitter.h"
#include "support/recording_port.h"

#include <QTest>

using testing::RecordingPort;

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
        QStringList echoes;
        transmitter.SetEchoSink([&](const QString& text) { echoes << text; });
        int pumps = 0;
        transmitter.SetEventPump([&] {
            ++pumps;
            // The pause comes after the bytes went out and before the close.
            QCOMPARE(port.calls.back().kind, RecordingPort::Call::Kind::Send);
        });
        transmitter.SetDevice(1);

        transmitter.SendBytes(xg::Bytes{0xB0, 0x07, 0x64});
        transmitter.SendBytes(xg::Bytes{0xFA});

        QCOMPARE(port.Trace(),
                 QStringList({"open 1", "send B0 07 64", "close", "open 1", "send FA", "close"}));
        QCOMPARE(pumps, 2);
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
        transmitter.SetEchoSink([&](const QString& text) { echo = text; });
        transmitter.SetDiagnosticSink([&](const QString& line) { diagnostics << line; });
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
        transmitter.SetEchoSink([&](const QString& text) { echo = text; });
        transmitter.SetDiagnosticSink([&](const QString& line) { diagnostics << line; });
        transmitter.SetSentSink(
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

    void sendDuringThePauseRunsAfterTheFirstClosed() {
        RecordingPort port;
        xg::Transmitter transmitter(port);
        QStringList echoes;
        transmitter.SetEchoSink([&](const QString& text) { echoes << text; });
        transmitter.SetDevice(0);

        // The caller's buffer, re-dimensioned and refilled by a handler that
        // runs in the pause, the way the main window reuses its buffer.
        xg::Bytes buffer = xg::XgSystemOn();
        int depth = 0;
        transmitter.SetEventPump([&] {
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
        });

        transmitter.SendBytes(buffer);

        QCOMPARE(port.Trace(),
                 QStringList({"open 0", "send F0 43 10 4C 00 00 7E 00 F7", "close", "open 1",
                              "send FB", "close", "open 1", "send FC", "close"}));
        QCOMPARE(echoes, QStringList({"F0 43 10 4C 00 00 7E 00 F7   (9バイト)", "FB   (1バイト)",
                                      "FC   (1バイト)"}));

        // Afterwards sends run straight through again.
        transmitter.SendBytes(xg::Bytes{0xFA});
        QCOMPARE(port.Trace().last(2), QStringList({"send FA", "close"}));
    }

    // A handler that runs in the pause may hand the transmitter a new pump
    // (a window going away does); the send in progress carries on.
    void pumpReplacedDuringThePause() {
        RecordingPort port;
        xg::Transmitter transmitter(port);
        const QString owner = QStringLiteral("kept alive by the pump");
        QString seen;
        transmitter.SetEventPump([&transmitter, &seen, owner] {
            transmitter.SetEventPump({});
            seen = owner;
        });
        transmitter.SendBytes(xg::Bytes{0xFC});
        QCOMPARE(seen, owner);
        QCOMPARE(port.Trace(), QStringList({"open 0", "send FC", "close"}));
    }

    // A device chosen by name is looked up for every send among the devices
    // listed at that moment, with the names the port keeps (here without
    // ALSA's numbers), and opened under its number of that moment.
    void namedDeviceFollowsItsName() {
        RecordingPort port;
        port.names = {"Synth A 128:0", "Synth B 129:0"};
        port.stableName = xg::WithoutAlsaNumbers;
        xg::Transmitter transmitter(port);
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
        transmitter.SetEchoSink([&](const QString& text) { echo = text; });
        transmitter.SetDiagnosticSink([&](const QString& line) { diagnostics << line; });
        transmitter.SetSentSink([&](xg::ByteView) { ++delivered; });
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

    // A send queued during the pause looks its device up when it runs, not
    // when it was asked for, and keeps the choice in force when it was.
    void queuedSendLooksUpWhenItRuns() {
        RecordingPort port;
        port.names = {"Synth A", "Synth B"};
        xg::Transmitter transmitter(port);
        QStringList diagnostics;
        transmitter.SetDiagnosticSink([&](const QString& line) { diagnostics << line; });
        transmitter.SetDevice(xg::DeviceChoice::Named("Synth B", 1));
        int depth = 0;
        transmitter.SetEventPump([&] {
            if (depth++ == 0) {
                QCOMPARE(transmitter.SendBytes(xg::Bytes{0xFB}), xg::SendResult::Queued);
                transmitter.SetDevice(xg::DeviceChoice::Named("Piano", 0));
                QCOMPARE(transmitter.SendBytes(xg::Bytes{0xFC}), xg::SendResult::Queued);
                port.names = {"Piano", "Synth A", "Synth B"};
            }
        });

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
        transmitter.SetDiagnosticSink([&](const QString& line) { diagnostics << line; });
        transmitter.SetDevice(xg::DeviceChoice::Named("Synth B", 0));

        QCOMPARE(transmitter.SendBytes(xg::Bytes{0xFA}), xg::SendResult::Failed);

        QCOMPARE(port.Trace(), QStringList({"open 1"}));
        QCOMPARE(diagnostics.size(), 1);
        QVERIFY2(diagnostics.first().contains(QStringLiteral("device 1 (\"Synth B\")")),
                 qPrintable(diagnostics.first()));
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
