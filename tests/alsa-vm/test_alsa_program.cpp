// SPDX-License-Identifier: GPL-3.0-or-later
// The real program on a real kernel ALSA sequencer (inside the test
// machine: tests/alsa-vm/run), in a window on Xvfb worked with xdotool: the
// clients and ports it shows, and painting the bitmap with "send at once"
// as fast as the pointer moves, to a virtual MIDI card read by amidi.

#include "alsa_tools.h"

#include "display/xg_display.h"
#include "midi/backend/alsa_output.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace std::chrono_literals;
using alsavm::Hex;
using alsavm::RawMidiIn;

namespace {

// Where the window puts its controls, in pixels from the window's top left
// (a fixed layout; the first click below checks it).
constexpr int kGridLeft = 40;
constexpr int kGridTop = 106;
constexpr int kCellPitch = 8;
const QPoint kSendAtOnce{39, 91}; // the bitmap frame's "send at once" box

QPoint CellCentre(int row, int column) {
    return {kGridLeft + kCellPitch * column + kCellPitch / 2,
            kGridTop + kCellPitch * row + kCellPitch / 2};
}

// Row by row, the odd rows from the right: a drag that never jumps.
std::vector<std::pair<int, int>> PaintingPath() {
    std::vector<std::pair<int, int>> path;
    for (int row = 0; row < display::kRows; ++row) {
        for (int i = 0; i < display::kColumns; ++i) {
            path.emplace_back(row, row % 2 == 0 ? i : display::kColumns - 1 - i);
        }
    }
    return path;
}

xg::Bytes PictureOf(const std::vector<std::pair<int, int>>& cells) {
    display::Picture dots;
    for (const auto& [row, column] : cells) {
        dots.SetDot(column, row, true);
    }
    return display::XgBitmapMessage(dots);
}

QString RunXdotool(const QString& display, const QStringList& arguments,
                   QString* output = nullptr) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        return QStringLiteral("xdotool %1 failed: %2")
            .arg(arguments.join(QLatin1Char(' ')),
                 QString::fromLocal8Bit(process.readAllStandardError()));
    }
    if (output) {
        *output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    }
    return {};
}

void End(QProcess& process) {
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
}

} // namespace

class AlsaProgramTest : public QObject {
    Q_OBJECT

    int card_ = -1;
    QString virmidi_;
    int device_ = -1;
    QTemporaryDir folder_;
    QProcess xvfb_;
    QProcess program_;
    QString display_;
    QString window_;

    QString Click(const QPoint& at) {
        return RunXdotool(display_, {QStringLiteral("mousemove"), QStringLiteral("--window"),
                                     window_, QString::number(at.x()), QString::number(at.y()),
                                     QStringLiteral("click"), QStringLiteral("1")});
    }

private slots:
    void initTestCase() {
        QString error = alsavm::LoadModule(QStringLiteral("snd-seq-dummy"));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        error = alsavm::LoadModule(QStringLiteral("snd-virmidi"), {QStringLiteral("midi_devs=1")});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        card_ = alsavm::CardNumber(QStringLiteral("VirMIDI"));
        QVERIFY(card_ >= 0);
        virmidi_ = alsavm::VirmidiAddress(card_);
        QVERIFY(!virmidi_.isEmpty());

        // The card's number as the program lists devices, for its Data.ini.
        QString why;
        auto lister = xg::AlsaOutput::Connect(QStringLiteral("lister"), &why);
        QVERIFY2(lister, qPrintable(why));
        const QStringList names = lister->DeviceNames();
        for (qsizetype i = 0; i < names.size(); ++i) {
            if (names.at(i).endsWith(QLatin1Char(' ') + virmidi_)) {
                device_ = static_cast<int>(i);
            }
        }
        lister.reset();
        QVERIFY2(device_ >= 0, qPrintable(names.join(", ")));

        // The program in a folder of its own, beside its settings.
        QVERIFY(folder_.isValid());
        const QString program = folder_.filePath(QStringLiteral("Zunovar"));
        QVERIFY(QFile::copy(QStringLiteral(ZUNOVAR_PROGRAM), program));
        QFile ini(folder_.filePath(QStringLiteral("Data.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(QStringLiteral("[MIDI]\r\nDevs=%1\r\nMtun=0\r\n").arg(device_).toLatin1());
        ini.close();

        xvfb_.start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                     QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-dpi"),
                     QStringLiteral("96"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QVERIFY(xvfb_.waitForStarted(10000));
        // Xvfb writes its display number once it takes connections.
        const QDeadlineTimer ready(30s);
        while (!xvfb_.canReadLine() && !ready.hasExpired()) {
            xvfb_.waitForReadyRead(100);
        }
        QVERIFY2(xvfb_.canReadLine(), "Xvfb did not start");
        display_ = QLatin1Char(':') + QString::fromLatin1(xvfb_.readLine()).trimmed();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display_);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program_.setProcessEnvironment(environment);
        program_.setProcessChannelMode(QProcess::SeparateChannels);
        program_.start(program, {});
        QVERIFY(program_.waitForStarted(10000));
        error = RunXdotool(display_,
                           {QStringLiteral("search"), QStringLiteral("--sync"),
                            QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                            QStringLiteral("^Zunovar$")},
                           &window_);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        window_ = window_.section(QLatin1Char('\n'), 0, 0);
    }

    void cleanupTestCase() {
        End(program_);
        End(xvfb_);
    }

    // What a patchbay shows of the running program: one client "Zunovar"
    // with the port "MIDI Mapper" that others can connect to, and the port
    // "Output" that the program connects to a numbered device by itself.
    void clientAndPortsAsAconnectShowsThem() {
        // The window shows before the program looks for the MIDI system, so
        // the client comes a moment after the window does.
        QString listing;
        QString error;
        for (QDeadlineTimer deadline(20s); !deadline.hasExpired(); QTest::qWait(100)) {
            error = alsavm::RunTool(QStringLiteral("aconnect"), {QStringLiteral("-l")}, &listing);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            if (listing.contains(QStringLiteral("'Zunovar")) &&
                listing.contains(QStringLiteral("'Output"))) {
                break;
            }
        }
        qInfo("aconnect -l:\n%s", qPrintable(listing));
        QCOMPARE(listing.count(QStringLiteral("'Zunovar")), 1);
        const QString client = listing.section(QStringLiteral("'Zunovar'"), 1)
                                   .section(QStringLiteral("client "), 0, 0);
        QVERIFY2(client.contains(QStringLiteral("'MIDI Mapper")), qPrintable(listing));
        QVERIFY2(client.contains(QStringLiteral("'Output")), qPrintable(listing));

        // aconnect -i lists the ports one can connect from: the mapper only.
        QString sources;
        error = alsavm::RunTool(QStringLiteral("aconnect"), {QStringLiteral("-i")}, &sources);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString own = sources.section(QStringLiteral("'Zunovar'"), 1)
                                .section(QStringLiteral("client "), 0, 0);
        QVERIFY2(own.contains(QStringLiteral("'MIDI Mapper")), qPrintable(sources));
        QVERIFY2(!own.contains(QStringLiteral("'Output")), qPrintable(sources));

        // The README's way to route the mapper, and to undo it.
        const QString mapper =
            alsavm::PortAddress(QStringLiteral("Zunovar"), QStringLiteral("MIDI Mapper"));
        QVERIFY(mapper.endsWith(QStringLiteral(":0")));
        error = alsavm::RunTool(QStringLiteral("aconnect"),
                                {QStringLiteral("Zunovar:0"), QStringLiteral("14:0")});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(alsavm::WaitForConnection(mapper, QStringLiteral("14:0"), 10s));
        error = alsavm::RunTool(
            QStringLiteral("aconnect"),
            {QStringLiteral("-d"), QStringLiteral("Zunovar:0"), QStringLiteral("14:0")});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!alsavm::SequencerClients().contains(QStringLiteral("Connecting To: 14:0")));
    }

    // With "send at once" on, every cell the pointer enters while the left
    // button is down paints a dot and sends the picture. The pointer runs
    // over all 256 cells as fast as xdotool moves it; the window merges
    // movements it had no time for, and a picture still waiting for the
    // cable gives way to a newer one, but every picture that goes out must
    // arrive whole, in order and once: each the one before and one or more
    // dots further along the path, the last one the path's end.
    void paintingAsFastAsThePointerMovesArrivesWholeAndInOrder() {
        RawMidiIn raw(card_);
        QString error = raw.WaitUntilReady(20s);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // The layout check: with the box off, a click paints without
        // sending; Alt+B ("送信 (&B)") then sends the picture.
        error = Click(CellCentre(0, 0));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        error = RunXdotool(display_, {QStringLiteral("key"), QStringLiteral("--window"), window_,
                                      QStringLiteral("alt+b")});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QByteArray first = alsavm::ToByteArray(PictureOf({{0, 0}}));
        QCOMPARE(Hex(raw.CollectAndLinger(first.size(), 20s)), Hex(first));
        raw.Clear();
        error = Click(kSendAtOnce);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Turning the box on sends nothing.
        QCOMPARE(raw.CollectAndLinger(1, 1s).size(), 0);

        const auto path = PaintingPath();
        QStringList drag{QStringLiteral("mousemove"),
                         QStringLiteral("--window"),
                         window_,
                         QString::number(CellCentre(0, 0).x()),
                         QString::number(CellCentre(0, 0).y()),
                         QStringLiteral("mousedown"),
                         QStringLiteral("1")};
        for (std::size_t i = 1; i < path.size(); ++i) {
            const QPoint at = CellCentre(path[i].first, path[i].second);
            drag << QStringLiteral("mousemove") << QStringLiteral("--window") << window_
                 << QString::number(at.x()) << QString::number(at.y());
        }
        drag << QStringLiteral("mouseup") << QStringLiteral("1");
        QElapsedTimer clock;
        clock.start();
        error = RunXdotool(display_, drag);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const qint64 dragTime = clock.elapsed();

        // Everything that comes, until nothing more does for a while.
        QByteArray stream;
        qint64 arrivalTime = 0;
        for (QDeadlineTimer deadline(120s); !deadline.hasExpired();) {
            const QByteArray more = raw.Collect(stream.size() + 1, 3s);
            if (more.size() == stream.size()) {
                break;
            }
            stream = more;
            arrivalTime = clock.elapsed();
        }
        QVERIFY(!stream.isEmpty());
        QCOMPARE(stream.size() % display::kXgBitmapMessageLength, 0);
        const qsizetype count = stream.size() / display::kXgBitmapMessageLength;
        qInfo("%lld pictures for 256 cells; the pointer took %lld ms, the last picture arrived "
              "after %lld ms",
              count, dragTime, arrivalTime);

        // Each picture: the one before and one or more dots further along
        // the path (the pointer skips cells, and a picture still waiting for
        // the cable gives way to a newer one). A stroke paints the straight
        // line between two places of the pointer, so where it skipped a turn
        // of the path a new dot may also lie beside the path behind the
        // furthest so far; but no dot is ever lost, and each picture reaches
        // further.
        std::vector<bool> painted(path.size(), false);
        painted[0] = true;
        std::size_t reached = 0;
        for (qsizetype k = 0; k < count; ++k) {
            const QByteArray picture =
                stream.mid(k * display::kXgBitmapMessageLength, display::kXgBitmapMessageLength);
            if (k == 0) {
                QCOMPARE(Hex(picture), Hex(alsavm::ToByteArray(PictureOf({path.front()}))));
                continue;
            }
            const xg::Bytes bytes(picture.begin(), picture.end());
            const std::optional<display::Picture> dots = display::DecodeXgBitmapMessage(bytes);
            QVERIFY2(dots, qPrintable(Hex(picture)));
            std::size_t furthest = reached;
            bool kept = true;
            for (std::size_t cell = 0; cell < path.size(); ++cell) {
                const bool now = dots->Dot(path[cell].second, path[cell].first);
                if (painted[cell] && !now) {
                    kept = false; // a dot of the one before is gone
                } else if (!painted[cell] && now) {
                    furthest = std::max(furthest, cell);
                }
                painted[cell] = now;
            }
            QVERIFY2(kept && furthest > reached,
                     qPrintable(QStringLiteral("picture %1 is not the one before and more dots "
                                               "further along: %2")
                                    .arg(k)
                                    .arg(Hex(picture))));
            reached = furthest;
        }
        QCOMPARE(reached, path.size() - 1);

        // No send failed.
        const QString diagnostics = QString::fromLocal8Bit(program_.readAllStandardError());
        QVERIFY2(!diagnostics.contains(QStringLiteral("Zunovar:")), qPrintable(diagnostics));
    }
};

QTEST_GUILESS_MAIN(AlsaProgramTest)
#include "test_alsa_program.moc"
