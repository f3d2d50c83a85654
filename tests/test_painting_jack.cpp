// SPDX-License-Identifier: GPL-3.0-or-later
// Painting with "send at once" ticked, end to end: the main window sends
// every change of the picture through a real JACK server (its own, dummy
// driver) to a receiver, while the mouse moves over the cells faster than a
// MIDI cable carries pictures.

#include "display/display_keep_alive.h"
#include "display/gs_display.h"
#include "display/xg_display.h"
#include "main_window/bitmap_editor.h"
#include "main_window/main_window.h"
#include "midi/backend/jack_output.h"
#include "midi/transmitter.h"
#include "settings/app_settings.h"
#include "settings/ini.h"
#include "support/jack_server.h"
#include "support/named_child.h"
#include "support/painting.h"
#include "support/transmitter_events.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// The main window sending through a real JACK server to a receiver, with a
// Data.ini of its own (the MIDI Mapper, and `more`).
struct WindowOverJack {
    // Empty when the window is up, else what went wrong.
    QString Start(const QByteArray& more = {}) {
        if (QString error = jack.Start(); !error.isEmpty()) {
            return error;
        }
        QFile ini(dir.filePath(QStringLiteral("Data.ini")));
        if (!ini.open(QIODevice::WriteOnly) || ini.write("[MIDI]\nDevs=-1\nMtun=0\n" + more) < 0) {
            return QStringLiteral("cannot write Data.ini");
        }
        ini.close();
        appSettings = std::make_unique<settings::AppSettings>(ini::AppFolderFrom(dir.path()));
        transmitter = std::make_unique<xg::Transmitter>(*jack.output);
        form = std::make_unique<ui::Form1>(*transmitter, *appSettings);
        form->show();
        return QTest::qWaitForWindowExposed(form.get()) ? QString() : QStringLiteral("no window");
    }

    testing::JackMapperSetup jack;
    QTemporaryDir dir;
    std::unique_ptr<settings::AppSettings> appSettings;
    std::unique_ptr<xg::Transmitter> transmitter;
    std::unique_ptr<ui::Form1> form;
};

} // namespace

class PaintingJackTest : public QObject {
    Q_OBJECT

private slots:
    // A picture waiting for the cable is replaced by the next one painted,
    // so the pictures that leave arrive in the order painted, the last one
    // painted arrives last, and the event loop never waits for the cable.
    void paintingOutrunsTheCable() {
        testing::JackMapperSetup jack;
        const QString error = jack.Start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QTemporaryDir dir;
        {
            QFile ini(dir.filePath(QStringLiteral("Data.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[MIDI]\nDevs=-1\nMtun=0\n");
        }
        settings::AppSettings appSettings(ini::AppFolderFrom(dir.path()));

        // A stroke takes about half a second: 100 cells, one every 5 ms,
        // where the cable takes 17.92 ms for each picture. A loaded machine
        // can hold the test's own process up for longer than the window
        // would ever wait, and a cycle the server ran late can drop or
        // repeat an event (the receiver counts such cycles); a stroke that
        // saw either is painted again in a fresh window, up to three times
        // in all.
        QStringList attempts;
        std::size_t seen = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            xg::Transmitter transmitter(*jack.output);
            QStringList failures;
            testing::OnDiagnostic(transmitter,
                                  [&failures](const QString& line) { failures << line; });
            ui::Form1 form(transmitter, appSettings);
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            testing::Named<ui::BitmapEditor>(form, "Frame1")->Check1->setChecked(true);

            const std::uint32_t lateCycles = jack.receiver->Xruns();
            const testing::Stroke stroke =
                testing::PaintStroke(form, testing::CellsRowByRow(100), 5ms, 60s);
            QVERIFY2(stroke.settled, "pictures were still waiting after a minute");
            QVERIFY(jack.output->Drain());
            const std::vector<xg::Bytes> all = jack.receiver->CollectAndLinger(seen + 1, 10s);
            const std::vector<xg::Bytes> arrived(all.begin() + static_cast<std::ptrdiff_t>(seen),
                                                 all.end());
            seen = all.size();

            QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
            QCOMPARE(jack.receiver->LostEvents(), std::uint32_t{0});
            QCOMPARE(stroke.painted.size(), std::size_t{100});
            const QString order = testing::ArrivedInPaintedOrder(arrived, stroke.painted);
            if (!order.isEmpty() && jack.receiver->Xruns() > lateCycles) {
                attempts << QStringLiteral("late cycles: ") + order;
                continue;
            }
            QVERIFY2(order.isEmpty(), qPrintable(order));
            // Pictures were replaced while they waited: the cable could not
            // have carried all 100 in the time they were painted.
            QVERIFY2(arrived.size() < stroke.painted.size(),
                     qPrintable(QStringLiteral("%1 pictures arrived").arg(arrived.size())));

            attempts
                << QStringLiteral("stalled %1 ms")
                       .arg(std::chrono::duration<double, std::milli>(stroke.longestStall).count());
            if (stroke.longestStall <= 50ms) {
                return;
            }
        }
        QFAIL(qPrintable(attempts.join(QStringLiteral("; "))));
    }

    // With "send at once" ticked, a tool from the Edit menu and its undo each
    // put on the module what the window then shows.
    void invertAndUndoEachSendTheirPicture() {
        WindowOverJack w;
        const QString error = w.Start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        ui::Form1& form = *w.form;
        xg::Transmitter& transmitter = *w.transmitter;
        testing::JackMapperSetup& jack = w.jack;
        auto* frame = testing::Named<ui::BitmapEditor>(form, "Frame1");

        // A diagonal, so that an inverted picture differs in every strip.
        display::Picture drawn;
        for (int i = 0; i < 16; ++i) {
            drawn.SetDot(i, i, true);
        }
        frame->SetPicture(drawn, QStringLiteral("diagonal"));
        frame->Check1->setChecked(true);
        display::Picture inverted = drawn;
        inverted.Invert();

        testing::Named<QAction>(form, "Hanten")->trigger();
        QTRY_COMPARE(frame->Picture(), inverted);
        testing::Named<QAction>(form, "Modosu")->trigger();
        QTRY_COMPARE(frame->Picture(), drawn);
        // The second picture waits for the cable to carry the first.
        QTRY_COMPARE_WITH_TIMEOUT(transmitter.Waiting(), std::size_t{0}, 10000);
        QVERIFY(jack.output->Drain());

        const std::vector<xg::Bytes> arrived = jack.receiver->CollectAndLinger(2, 10s);
        QCOMPARE(arrived, std::vector<xg::Bytes>({display::XgBitmapMessage(inverted),
                                                  display::XgBitmapMessage(drawn)}));
    }

    // With GS chosen, the send button, send-at-once and the keep-alive each
    // deliver the GS dot message.
    void gsFormatOverJack() {
        WindowOverJack w;
        const QString error = w.Start("[Zunovar]\nDisplayFormat=GS\n");
        QVERIFY2(error.isEmpty(), qPrintable(error));
        ui::Form1& form = *w.form;
        xg::Transmitter& transmitter = *w.transmitter;
        testing::JackMapperSetup& jack = w.jack;
        auto* frame = testing::Named<ui::BitmapEditor>(form, "Frame1");

        display::Picture drawn;
        drawn.SetDot(15, 0, true);
        drawn.SetDot(0, 15, true);
        frame->SetPicture(drawn, QStringLiteral("corners"));
        QTest::mouseClick(frame->Bitmap, Qt::LeftButton);
        frame->Check1->setChecked(true);
        testing::Named<QAction>(form, "Hanten")->trigger();
        display::Picture inverted = drawn;
        inverted.Invert();
        QTRY_COMPARE_WITH_TIMEOUT(transmitter.Waiting(), std::size_t{0}, 10000);
        // Kept up: the last picture again, well before a module lets it go.
        form.KeepAlive().SetInterval(300ms);
        testing::Named<QAction>(form, "Tamotu")->trigger();

        // The keep-alive's timer runs in the event loop: wait in it.
        std::vector<xg::Bytes> arrived;
        QTRY_VERIFY_WITH_TIMEOUT((arrived = jack.receiver->Collect(3, 0ms)).size() >= 3, 10000);
        QCOMPARE(
            std::vector<xg::Bytes>(arrived.begin(), arrived.begin() + 3),
            std::vector<xg::Bytes>({display::GsDotMessage(drawn), display::GsDotMessage(inverted),
                                    display::GsDotMessage(inverted)}));
        testing::Named<QAction>(form, "Tamotu")->trigger();
    }
};

QTEST_MAIN(PaintingJackTest)
#include "test_painting_jack.moc"
