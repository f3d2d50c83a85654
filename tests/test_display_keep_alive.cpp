// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping the display up: which message is resent, when, and what stops
// it, with a short interval and a send function that records.

#include "display/display_keep_alive.h"
#include "display/xg_display.h"
#include "midi/master_messages.h"
#include "midi/system_on.h"
#include "midi/transport_messages.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

xg::Bytes Picture(int seed) {
    display::Picture dots;
    for (int row = 0; row < 16; ++row) {
        for (int column = 0; column < 16; ++column) {
            const int n = 16 * row + column + 1;
            dots.SetDot(column, row, (n * seed) % 3 == 0);
        }
    }
    return display::XgBitmapMessage(dots);
}

// A keep-alive whose sends are recorded, answered with `result`, and fed
// back as the transmitter would feed a send that went out.
struct Fixture {
    explicit Fixture(std::chrono::milliseconds interval = 100ms) {
        keepAlive.SetInterval(interval);
        keepAlive.SetDiagnosticSink([this](const QString& line) { diagnostics << line; });
    }

    std::vector<xg::Bytes> sent;
    xg::SendResult result = xg::SendResult::Sent;
    bool permitted = true;
    QStringList diagnostics;
    std::function<void()> duringSend;
    display::DisplayKeepAlive keepAlive{[this](xg::ByteView bytes) {
                                            sent.emplace_back(bytes.begin(), bytes.end());
                                            if (duringSend) {
                                                duringSend();
                                            }
                                            if (result == xg::SendResult::Sent) {
                                                keepAlive.Observe(bytes);
                                            }
                                            return result;
                                        },
                                        [this] { return permitted; }};
};

} // namespace

class DisplayKeepAliveTest : public QObject {
    Q_OBJECT

private slots:
    void interval() {
        QCOMPARE(display::DisplayKeepAlive::kInterval, 2500ms);
        display::DisplayKeepAlive keepAlive([](xg::ByteView) { return xg::SendResult::Sent; }, {});
        QCOMPARE(keepAlive.Interval(), 2500ms);
    }

    // What went out, in order, and what is resent (nothing: empty).
    void resendsTheLastDisplayMessage_data() {
        QTest::addColumn<std::vector<xg::Bytes>>("sends");
        QTest::addColumn<xg::Bytes>("kept");

        const xg::Bytes picture = Picture(1);
        const xg::Bytes letters = display::XgLettersMessage(display::Letters(u"Hello\\XG"));
        QTest::newRow("nothing sent") << std::vector<xg::Bytes>{} << xg::Bytes{};
        QTest::newRow("a bitmap") << std::vector<xg::Bytes>{picture} << picture;
        QTest::newRow("letters after a bitmap")
            << std::vector<xg::Bytes>{picture, letters} << letters;
        QTest::newRow("a bitmap after letters")
            << std::vector<xg::Bytes>{letters, picture} << picture;
        QTest::newRow("the later of two bitmaps")
            << std::vector<xg::Bytes>{picture, Picture(2)} << Picture(2);
        QTest::newRow("System On, volume, tuning, a control change and transport after a bitmap")
            << std::vector<xg::Bytes>{picture,
                                      xg::XgSystemOn(),
                                      xg::GmSystemOn(),
                                      xg::MasterVolume(100),
                                      xg::MasterTune(1024),
                                      {0xB0, 0x07, 0x64},
                                      xg::PlaySong(),
                                      {0x90, 0x3C, 0x7F}}
            << picture;
        QTest::newRow("the empty letter message of the clear button")
            << std::vector<xg::Bytes>{picture, display::XgEmptyLettersMessage()}
            << display::XgEmptyLettersMessage();
        QTest::newRow("only other messages")
            << std::vector<xg::Bytes>{xg::XgSystemOn(), xg::StopSong()} << xg::Bytes{};
        xg::Bytes broken = Picture(3);
        broken[20] = 0x80;
        QTest::newRow("a bitmap with a byte of 80 is no display message")
            << std::vector<xg::Bytes>{letters, broken} << letters;
        xg::Bytes cut = Picture(3);
        cut.erase(cut.begin() + 30);
        QTest::newRow("a bitmap a byte short is no display message")
            << std::vector<xg::Bytes>{letters, cut} << letters;
    }
    void resendsTheLastDisplayMessage() {
        QFETCH(std::vector<xg::Bytes>, sends);
        QFETCH(xg::Bytes, kept);
        Fixture f;
        for (const xg::Bytes& bytes : sends) {
            f.keepAlive.Observe(bytes);
        }
        QCOMPARE(f.keepAlive.LastDisplayMessage(), kept);

        // Switching on resends at once, then every interval.
        f.keepAlive.SetEnabled(true);
        if (kept.empty()) {
            QTest::qWait(350);
            QVERIFY(f.sent.empty());
            return;
        }
        QCOMPARE(f.sent.size(), std::size_t{1});
        QTRY_VERIFY_WITH_TIMEOUT(f.sent.size() >= 4, 5000);
        for (const xg::Bytes& bytes : f.sent) {
            QCOMPARE(bytes, kept);
        }
        QVERIFY(f.diagnostics.isEmpty());
    }

    // A message sent between resends that is not for the display leaves
    // the next resend alone; a display message takes over.
    void otherMessagesInBetween() {
        Fixture f;
        const xg::Bytes picture = Picture(1);
        f.keepAlive.Observe(picture);
        f.keepAlive.SetEnabled(true);
        f.keepAlive.Observe(xg::XgSystemOn());
        QTRY_VERIFY_WITH_TIMEOUT(f.sent.size() >= 2, 5000);
        QCOMPARE(f.sent.back(), picture);

        const xg::Bytes letters = display::XgLettersMessage(display::Letters(u"AB\nCD"));
        f.keepAlive.Observe(letters);
        const std::size_t before = f.sent.size();
        QTRY_VERIFY_WITH_TIMEOUT(f.sent.size() >= before + 2, 5000);
        QCOMPARE(f.sent.back(), letters);
        QCOMPARE(f.sent[before], letters);
    }

    void offNeverResends() {
        Fixture f;
        f.keepAlive.Observe(Picture(1));
        QTest::qWait(400);
        QVERIFY(f.sent.empty());

        f.keepAlive.SetEnabled(true);
        QCOMPARE(f.sent.size(), std::size_t{1});
        f.keepAlive.SetEnabled(false);
        QTest::qWait(400);
        QCOMPARE(f.sent.size(), std::size_t{1});
        // Switching off twice, or on when already on, changes nothing.
        f.keepAlive.SetEnabled(false);
        f.keepAlive.SetEnabled(true);
        f.keepAlive.SetEnabled(true);
        QCOMPARE(f.sent.size(), std::size_t{2});
    }

    // The module has just shown a display message: the next resend is a
    // whole interval after it, so a user sending at once is never doubled.
    //
    // A machine that stalls for nearly an interval between two messages
    // lets a resend through rightly: such a run tells nothing and is
    // repeated.
    void aDisplayMessageStartsTheIntervalAgain() {
        for (int attempt = 1;; ++attempt) {
            Fixture f(500ms);
            const xg::Bytes picture = Picture(1);
            f.keepAlive.Observe(picture);
            QElapsedTimer gap;
            gap.start();
            f.keepAlive.SetEnabled(true);
            f.sent.clear();
            qint64 longestGap = 0;
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 1500) {
                longestGap = std::max(longestGap, gap.restart());
                f.keepAlive.Observe(picture);
                QTest::qWait(100);
            }
            if (longestGap >= 450 && attempt < 5) {
                qWarning("the machine stalled %lld ms between two messages; again", longestGap);
                continue;
            }
            QVERIFY(f.sent.empty());
            QTRY_COMPARE_WITH_TIMEOUT(f.sent.size(), std::size_t{1}, 3000);
            return;
        }
    }

    // No resend while a modal dialog is open; the resends go on after it.
    void noResendWhileNotPermitted() {
        Fixture f;
        f.keepAlive.Observe(Picture(1));
        f.permitted = false;
        f.keepAlive.SetEnabled(true);
        QTest::qWait(450);
        QVERIFY(f.sent.empty());
        f.permitted = true;
        QTRY_VERIFY_WITH_TIMEOUT(f.sent.size() >= 2, 5000);
        QVERIFY(f.keepAlive.IsEnabled());
    }

    // A failed resend switches it off once, with one line, and nothing is
    // tried again; a queued one keeps it on.
    void failureSwitchesOff_data() {
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("the resend on switching on") << true;
        QTest::newRow("a later resend") << false;
    }
    void failureSwitchesOff() {
        QFETCH(bool, atOnce);
        Fixture f;
        QSignalSpy stopped(&f.keepAlive, &display::DisplayKeepAlive::StoppedByFailure);
        const xg::Bytes picture = Picture(1);
        f.keepAlive.Observe(picture);
        if (!atOnce) {
            f.keepAlive.SetEnabled(true);
            f.result = xg::SendResult::Queued;
            QTRY_VERIFY_WITH_TIMEOUT(f.sent.size() >= 3, 5000);
            QVERIFY(f.keepAlive.IsEnabled());
            QCOMPARE(stopped.count(), 0);
        }
        f.result = xg::SendResult::Failed;
        if (atOnce) {
            f.keepAlive.SetEnabled(true);
        }
        QTRY_COMPARE_WITH_TIMEOUT(stopped.count(), 1, 5000);
        QVERIFY(!f.keepAlive.IsEnabled());
        const std::size_t tried = f.sent.size();
        QTest::qWait(400);
        QCOMPARE(f.sent.size(), tried);
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(f.diagnostics.size(), 1);
        QVERIFY2(f.diagnostics.first().contains(QStringLiteral("display")),
                 qPrintable(f.diagnostics.first()));
        // The message is still known: switching on again tries it again.
        QCOMPARE(f.keepAlive.LastDisplayMessage(), picture);
    }

    // A resend that waited for the cable and then failed switches it off
    // too; the failure of some other message does not.
    void failureAfterWaitingSwitchesOff() {
        Fixture f(10s);
        QSignalSpy stopped(&f.keepAlive, &display::DisplayKeepAlive::StoppedByFailure);
        const xg::Bytes picture = Picture(1);
        f.keepAlive.Observe(picture);
        f.result = xg::SendResult::Queued;
        f.keepAlive.SetEnabled(true);
        QCOMPARE(f.sent, std::vector<xg::Bytes>{picture});

        f.keepAlive.ObserveFailure(Picture(3));
        QVERIFY(f.keepAlive.IsEnabled());
        f.keepAlive.ObserveFailure(picture);
        QVERIFY(!f.keepAlive.IsEnabled());
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(f.diagnostics.size(), 1);

        // Once a display message has gone out after the waiting one, the
        // waiting one's failure no longer counts.
        f.keepAlive.SetEnabled(true);
        f.keepAlive.Observe(Picture(3));
        f.keepAlive.ObserveFailure(picture);
        QVERIFY(f.keepAlive.IsEnabled());
        QCOMPARE(stopped.count(), 1);
    }

    // A resend that runs long (its device open, window events running) is
    // never joined by a second one, and a user switching off during it is
    // not overruled by its failure.
    void aLongSendIsNotOverlapped() {
        Fixture f(50ms);
        int depth = 0;
        int deepest = 0;
        f.duringSend = [&] {
            ++depth;
            deepest = std::max(deepest, depth);
            QTest::qWait(200);
            --depth;
        };
        f.keepAlive.Observe(Picture(1));
        f.keepAlive.SetEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(f.sent.size() >= 3, 5000);
        QCOMPARE(deepest, 1);

        QSignalSpy stopped(&f.keepAlive, &display::DisplayKeepAlive::StoppedByFailure);
        f.result = xg::SendResult::Failed;
        f.duringSend = [&] { f.keepAlive.SetEnabled(false); };
        QTRY_VERIFY_WITH_TIMEOUT(!f.keepAlive.IsEnabled(), 5000);
        QTest::qWait(100);
        QCOMPARE(stopped.count(), 0);
        QVERIFY(f.diagnostics.isEmpty());
    }
};

QTEST_GUILESS_MAIN(DisplayKeepAliveTest)
#include "test_display_keep_alive.moc"
