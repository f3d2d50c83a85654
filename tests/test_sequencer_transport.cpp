// SPDX-License-Identifier: GPL-3.0-or-later
// The sequencer tab: what each button sends, and how the play flag
// chooses the order of the two bytes sent for the start of the song.

#include "main_window/sequencer_transport.h"
#include "midi/transmitter.h"
#include "support/buffer_sender.h"
#include "support/recording_port.h"
#include "support/transmitter_events.h"
#include "widgets/twips.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using testing::RecordingPort;

namespace {

// Members are built in the order they are declared: the port before the transmitter that takes it,
// the transmitter before the sender, and the sender before msgBuf, which refers into it, and
// before the transport, which also needs the page.
struct Fixture {
    Fixture() {
        // Device 0 lets the sends reach the recording port;
        // flagIsSetAlsoWhenTheDeviceCannotBeOpened switches to 5.
        transmitter.SetDevice(0);
        testing::OnEcho(transmitter, [this](const QString& text) { echo = text; });
        // The page is placed in twips; layout converts its expected rectangles with the page's
        // logical DPI.
        ui::Place(&page, {0, 0, 5775, 3975});
        page.show();
    }

    QWidget page;
    RecordingPort port;
    // What is sent, not when: no message waits for a cable.
    xg::Transmitter transmitter{port, xg::PacingSettings{.cablePacing = false}};
    testing::BufferSender sender{transmitter};
    // This refers to the sender's buffer and stays valid for the Fixture's life.
    xg::Bytes& msgBuf = sender.msgBuf;
    QString echo;
    ui::SequencerTransport transport{&page, sender, nullptr};
};

} // namespace

class SequencerTransportTest : public QObject {
    Q_OBJECT

private slots:
    void layout() {
        Fixture f;
        const qreal dpi = ui::LogicalDpi(&f.page);
        const ui::SequencerTransport& t = f.transport;
        QCOMPARE(t.Command11->geometry(), ui::TwipsRect(420, 780, 1455, 1995, dpi));
        QCOMPARE(t.Command12->geometry(), ui::TwipsRect(2100, 780, 1515, 1995, dpi));
        QCOMPARE(t.Command13->geometry(), ui::TwipsRect(3840, 780, 1455, 1995, dpi));
        QCOMPARE(t.Label6->geometry(), ui::TwipsRect(420, 3120, 1455, 255, dpi));
        QCOMPARE(t.Label7->geometry(), ui::TwipsRect(2160, 3120, 1455, 255, dpi));
        QCOMPARE(t.Label8->geometry(), ui::TwipsRect(3840, 3120, 1455, 255, dpi));
        QCOMPARE(t.Label6->text(), QStringLiteral("曲の先頭へ"));
        QCOMPARE(t.Label7->text(), QStringLiteral("停止"));
        QCOMPARE(t.Label8->text(), QStringLiteral("再生"));
        QVERIFY(t.Label6->font().bold());
        QCOMPARE(t.Label6->font().pointSize(), 12);
        // The buttons carry only icons; the labels below them carry the words.
        for (const QPushButton* button : {t.Command11, t.Command12, t.Command13}) {
            QVERIFY(button->text().isEmpty());
            QVERIFY(!button->icon().isNull());
        }
    }

    // Buttons pressed in order, with the bytes each sends and the flag after it.
    void buttonsSendAndSetTheFlag_data() {
        QTest::addColumn<QString>("presses");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<int>("playing");
        // The start-of-song order depends on the flag: stopped gives FA then FC, playing gives FC
        // then FA.
        QTest::newRow("start of song while stopped") << "S" << QStringList{"send FA FC"} << 0;
        QTest::newRow("stop") << "T" << QStringList{"send FC"} << 0;
        QTest::newRow("play") << "P" << QStringList{"send FB"} << 1;
        // After play sets the flag to 1, start of song sends FC FA and leaves the flag at 1.
        QTest::newRow("play, start of song twice")
            << "PSS" << QStringList{"send FB", "send FC FA", "send FC FA"} << 1;
        QTest::newRow("play twice") << "PP" << QStringList{"send FB", "send FB"} << 1;
        QTest::newRow("stop while stopped") << "TT" << QStringList{"send FC", "send FC"} << 0;
        // Stop clears the flag, so the following start of song goes back to FA FC.
        QTest::newRow("play, stop, start of song")
            << "PTS" << QStringList{"send FB", "send FC", "send FA FC"} << 0;
    }
    void buttonsSendAndSetTheFlag() {
        QFETCH(QString, presses);
        QFETCH(QStringList, sent);
        QFETCH(int, playing);
        Fixture f;
        for (const QChar press : presses) {
            // S maps to Command11 and T to Command12; any other letter, here P, maps to Command13.
            QPushButton* button = press == u'S'   ? f.transport.Command11
                                  : press == u'T' ? f.transport.Command12
                                                  : f.transport.Command13;
            QTest::mouseClick(button, Qt::LeftButton);
        }
        // Only trace lines containing "send" are kept, so other port calls don't count.
        QStringList sends = f.port.Trace().filter(QStringLiteral("send"));
        QCOMPARE(sends, sent);
        QCOMPARE(int{f.transport.Playing}, playing);
    }

    void eachButtonEchoesItsMessage() {
        Fixture f;
        QTest::mouseClick(f.transport.Command11, Qt::LeftButton);
        // The echo is the bytes in hex, three spaces, then the byte count in parentheses; msgBuf
        // holds the bytes of the last message.
        QCOMPARE(f.echo, QStringLiteral("FA FC   (2バイト)"));
        QCOMPARE(f.msgBuf, xg::Bytes({0xFA, 0xFC}));
        QTest::mouseClick(f.transport.Command12, Qt::LeftButton);
        QCOMPARE(f.echo, QStringLiteral("FC   (1バイト)"));
        QTest::mouseClick(f.transport.Command13, Qt::LeftButton);
        QCOMPARE(f.echo, QStringLiteral("FB   (1バイト)"));
    }

    void flagIsSetAlsoWhenTheDeviceCannotBeOpened() {
        Fixture f;
        // Device 5 cannot be opened: nothing is sent and nothing echoed, but the play flag is
        // still set.
        f.transmitter.SetDevice(5);
        QTest::mouseClick(f.transport.Command13, Qt::LeftButton);
        QVERIFY(f.port.Sent().empty());
        QVERIFY(f.echo.isEmpty());
        QCOMPARE(int{f.transport.Playing}, 1);
    }
};

// QTEST_MAIN is used here rather than the GUI-less form because the fixture builds and shows
// widgets.
QTEST_MAIN(SequencerTransportTest)
#include "test_sequencer_transport.moc"
