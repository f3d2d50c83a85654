// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping the display up, end to end: the main window sends through a real
// JACK server (its own, dummy driver) to a receiver on the MIDI Mapper
// port, and the receiver counts what arrives. Also what a looped play of
// the animation does when that server goes away.

#include "display/animation_player.h"
#include "display/display_keep_alive.h"
#include "display/xg_display.h"
#include "document/display_document.h"
#include "main_window/animation_window.h"
#include "main_window/bitmap_editor.h"
#include "main_window/display_text_sender.h"
#include "main_window/main_window.h"
#include "midi/backend/jack_output.h"
#include "midi/echo_text.h"
#include "midi/system_on.h"
#include "midi/transmitter.h"
#include "settings/app_settings.h"
#include "settings/ini.h"
#include "support/jack_server.h"
#include "support/named_child.h"
#include "support/transmitter_events.h"
#include "widgets/letter_box.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <limits>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Passes everything on to an output port and counts the messages it handed
// on whole, so that a test can wait until all of them have arrived.
class CountingPort final : public xg::OutputPort {
public:
    explicit CountingPort(xg::OutputPort& output) : output_(output) {}

    std::size_t sent = 0;

    QStringList DeviceNames() override { return output_.DeviceNames(); }
    QString MapperName() const override { return output_.MapperName(); }
    QString StableName(const QString& listed) const override { return output_.StableName(listed); }
    bool Open(xg::DeviceNumber device) override { return output_.Open(device); }
    bool Send(xg::ByteView bytes) override {
        const bool whole = output_.Send(bytes);
        sent += whole ? 1 : 0;
        return whole;
    }
    void Close() override { output_.Close(); }
    xg::PortError LastError() const override { return output_.LastError(); }
    bool Drain() override { return output_.Drain(); }

private:
    xg::OutputPort& output_;
};

// A server of its own, a receiver on the output's MIDI Mapper port, and a
// main window that sends there (Devs=-1) with the real resend interval.
struct Setup {
    QString Start() {
        if (QString error = jack.Start(); !error.isEmpty()) {
            return error;
        }
        QFile file(dir.filePath(QStringLiteral("Data.ini")));
        if (!file.open(QIODevice::WriteOnly) || file.write("[MIDI]\nDevs=-1\nMtun=0\n") < 0) {
            return QStringLiteral("cannot write Data.ini");
        }
        file.close();
        counting = std::make_unique<CountingPort>(*jack.output);
        transmitter = std::make_unique<xg::Transmitter>(*counting);
        testing::OnDiagnostic(*transmitter, [this](const QString& line) { diagnostics << line; });
        appSettings = std::make_unique<settings::AppSettings>(ini::AppFolderFrom(dir.path()));
        form = std::make_unique<ui::Form1>(*transmitter, *appSettings);
        form->KeepAlive().SetDiagnosticSink([this](const QString& line) { stops << line; });
        form->show();
        return {};
    }

    // Lets the program run for a while and returns what arrived since the
    // last call.
    std::vector<xg::Bytes> Arrivals(std::chrono::milliseconds period) {
        return ArrivalsUntil(std::numeric_limits<std::size_t>::max(), period);
    }
    // The same, but only until `count` messages have arrived (or the time
    // is up): a loaded machine can be late with a resend, and a fixed
    // period would then miss it.
    std::vector<xg::Bytes> ArrivalsUntil(std::size_t count, std::chrono::milliseconds limit) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < limit.count() &&
               jack.receiver->Collect(0, 0ms).size() - seen < count) {
            QTest::qWait(20);
        }
        // Whatever was sent in the period arrives before the period is
        // told; a loaded machine can hold it up for a while. Nothing more is
        // sent meanwhile: the window's events wait.
        const std::vector<xg::Bytes> all = jack.receiver->Collect(counting->sent, 20s);
        const auto from = static_cast<std::ptrdiff_t>(seen);
        seen = all.size();
        return {all.begin() + from, all.end()};
    }

    // Members in this order: the window goes first, the server last.
    testing::JackMapperSetup jack;
    std::unique_ptr<CountingPort> counting;
    QTemporaryDir dir;
    QStringList diagnostics;
    QStringList stops;
    std::unique_ptr<xg::Transmitter> transmitter;
    std::unique_ptr<settings::AppSettings> appSettings;
    std::unique_ptr<ui::Form1> form;
    std::size_t seen = 0;
};

display::Picture Picture() {
    display::Picture dots;
    for (int i = 0; i < 16; ++i) {
        dots.SetDot(i, i, true);
        dots.SetDot(15 - i, i, true);
    }
    return dots;
}

std::size_t CountOf(const std::vector<xg::Bytes>& arrivals, const xg::Bytes& message) {
    return static_cast<std::size_t>(std::count(arrivals.begin(), arrivals.end(), message));
}

QString Described(const std::vector<xg::Bytes>& arrivals) {
    QStringList lines;
    for (const xg::Bytes& bytes : arrivals) {
        lines << xg::EchoText(bytes);
    }
    return lines.join(QStringLiteral("; "));
}

} // namespace

class KeepAliveJackTest : public QObject {
    Q_OBJECT

private slots:
    // Off, nothing comes again; on, the picture comes every 2.5 seconds;
    // a System On in between does not replace it; off again, it stops.
    void resendsOverJack() {
        Setup s;
        const QString error = s.Start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        ui::Form1& form = *s.form;
        QCOMPARE(display::DisplayKeepAlive::kInterval, 2500ms);

        const xg::Bytes picture = display::XgBitmapMessage(Picture());
        form.SetPicture(Picture());
        QTest::mouseClick(testing::Named<ui::BitmapEditor>(form, "Frame1")->Bitmap, Qt::LeftButton);
        std::vector<xg::Bytes> got = s.Arrivals(6s);
        QCOMPARE(got, std::vector<xg::Bytes>{picture});

        testing::Named<QAction>(form, "Tamotu")->trigger();
        got = s.ArrivalsUntil(3, 30s);
        QVERIFY2(got.size() >= 3, qPrintable(Described(got)));
        QCOMPARE(CountOf(got, picture), got.size());
        QCOMPARE(testing::Named<QPlainTextEdit>(form, "Text1")->toPlainText(),
                 xg::EchoText(picture));

        QTest::mouseClick(testing::Named<QPushButton>(form, "Command1"), Qt::LeftButton);
        got = s.ArrivalsUntil(3, 30s);
        QVERIFY2(got.size() >= 3, qPrintable(Described(got)));
        QCOMPARE(got.front(), xg::XgSystemOn());
        QCOMPARE(CountOf(got, picture), got.size() - 1);

        // The letters went out last: they are kept up from now on.
        const xg::Bytes letters = display::XgLettersMessage(display::Letters(u"Zunovar\\JACK"));
        testing::Named<ui::DisplayTextSender>(form, "Frame2")
            ->Text2->setPlainText(QStringLiteral("Zunovar\\JACK"));
        QTest::mouseClick(testing::Named<ui::DisplayTextSender>(form, "Frame2")->Command4,
                          Qt::LeftButton);
        got = s.ArrivalsUntil(3, 30s);
        QVERIFY2(got.size() >= 3, qPrintable(Described(got)));
        QCOMPARE(CountOf(got, letters), got.size());

        testing::Named<QAction>(form, "Tamotu")->trigger();
        got = s.Arrivals(4s);
        QVERIFY2(got.empty(), qPrintable(Described(got)));
        QVERIFY(s.diagnostics.isEmpty());
        QVERIFY(s.stops.isEmpty());
    }

    // The server goes away while the display is kept up: the next resend
    // fails, the item unticks itself, and the program goes on.
    void serverStoppedUnticksTheItem() {
        Setup s;
        const QString error = s.Start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        ui::Form1& form = *s.form;
        testing::Named<QAction>(form, "Purebyu")->trigger();

        testing::Named<ui::DisplayTextSender>(form, "Frame2")
            ->Text2->setPlainText(QStringLiteral("bye"));
        QTest::mouseClick(testing::Named<ui::DisplayTextSender>(form, "Frame2")->Command4,
                          Qt::LeftButton);
        testing::Named<QAction>(form, "Tamotu")->trigger();
        QVERIFY(!s.Arrivals(3s).empty());

        // The receiver leaves first: a client cannot be closed cleanly once
        // its server is gone.
        s.jack.receiver.reset();
        s.jack.server.Stop();
        QTRY_VERIFY_WITH_TIMEOUT(!testing::Named<QAction>(form, "Tamotu")->isChecked(), 20000);
        QVERIFY(!form.KeepAlive().IsEnabled());
        QCOMPARE(s.stops.size(), 1);
        QVERIFY(!s.diagnostics.isEmpty());
        // Stored as the user left it.
        QCOMPARE(s.appSettings->KeepDisplay(), true);

        // Nothing more is tried, and the window still works.
        const qsizetype failures = s.diagnostics.size();
        QTest::qWait(3000);
        QCOMPARE(s.diagnostics.size(), failures);
        QTest::mouseClick(testing::Named<QPushButton>(form, "Command1"), Qt::LeftButton);
        QCOMPARE(s.diagnostics.size(), failures + 1);
        QVERIFY(testing::Named<QAction>(form, "Purebyu")->isChecked());
    }

    // A looped play whose server goes away stops at its first failed send
    // and says why, rather than failing every message on and on.
    void serverStoppedStopsALoopedPlay() {
        Setup s;
        const QString error = s.Start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        ui::Form1& form = *s.form;
        display::Animation animation;
        for (int n = 0; n < 3; ++n) {
            display::Frame frame;
            frame.picture.SetDot(n, n, true);
            frame.duration = 100ms;
            animation.frames.push_back(frame);
        }
        form.AnimationFrames().Replace(animation, QStringLiteral("start"));
        testing::Named<QAction>(form, "Anime")->trigger();
        ui::AnimationWindow& window = *form.AnimationViewer();
        window.Loop->setChecked(true);
        window.Play->click();
        QVERIFY(window.Player().IsPlaying());
        // Past the first pass: it loops.
        QVERIFY(s.ArrivalsUntil(4, 20s).size() >= 4);

        s.jack.receiver.reset();
        s.jack.server.Stop();
        QTRY_VERIFY_WITH_TIMEOUT(!window.Player().IsPlaying(), 1000);
        QVERIFY(window.Play->isEnabled());
        QVERIFY2(window.NoteText().startsWith(QStringLiteral("再生を止めました: ")),
                 qPrintable(window.NoteText()));
        // Why, in the window's language: the server went away, or none is
        // running by the time the device is opened again.
        QVERIFY2(window.NoteText().contains(QStringLiteral("JACK サーバー")),
                 qPrintable(window.NoteText()));
        QCOMPARE(testing::Named<QLabel>(form, "StatusResult")->text(), window.NoteText());

        // Nothing more is tried.
        const qsizetype failures = s.diagnostics.size();
        QTest::qWait(1000);
        QCOMPARE(s.diagnostics.size(), failures);
    }
};

QTEST_MAIN(KeepAliveJackTest)
#include "test_keep_alive_jack.moc"
