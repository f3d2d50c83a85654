// SPDX-License-Identifier: GPL-3.0-or-later
// The window part of scripts/bench-pacing (not a test; CTest does not run
// it): the real main window, "send at once" ticked in the bitmap editor,
// and a drag of the mouse over many cells, faster than the cable carries
// pictures, sending over the JACK server that JACK_DEFAULT_SERVER names to
// a receiver of this program's own. It prints the longest stall of the
// event loop against the same probe over the idle window, the pictures
// painted, sent and replaced, whether the ones that arrived came in the
// order painted with the last one painted last, and how busy the cable was
// kept.
//
//   bench_window_pacing [CELLS [STEP_MS]]   (default 200 cells, one every 8 ms)
//
// Exits with 1 only when the run broke (no server, a send failed, events
// lost, the sending never ended), never because a figure missed its goal.

#include "display/xg_display.h"
#include "main_window/bitmap_editor.h"
#include "main_window/main_window.h"
#include "midi/backend/jack_output.h"
#include "midi/pacing.h"
#include "midi/transmitter.h"
#include "settings/app_settings.h"
#include "settings/ini.h"
#include "support/jack_server.h"
#include "support/named_child.h"
#include "support/painting.h"
#include "support/transmitter_events.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

double Ms(std::chrono::microseconds time) {
    return static_cast<double>(time.count()) / 1000.0;
}

// Runs the event loop, with nothing else to do, for `time`.
void Idle(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    bool cellsOk = true;
    bool stepOk = true;
    const int cells = arguments.size() > 1 ? arguments.at(1).toInt(&cellsOk) : 200;
    const int stepMs = arguments.size() > 2 ? arguments.at(2).toInt(&stepOk) : 8;
    if (arguments.size() > 3 || !cellsOk || !stepOk || cells < 2 || cells > 256 || stepMs < 1) {
        err << "usage: bench_window_pacing [CELLS (2-256) [STEP_MS (1 or more)]]\n";
        return 2;
    }
    if (!qEnvironmentVariableIsSet("JACK_DEFAULT_SERVER")) {
        err << "bench_window_pacing: scripts/bench-pacing runs it, with a JACK server of its own "
               "named in JACK_DEFAULT_SERVER\n";
        return 2;
    }

    testing::JackReceiver receiver(testing::UniqueClientName("benchModule"));
    QString error;
    const auto output =
        xg::JackOutput::Connect(QString::fromUtf8(testing::UniqueClientName("zunovar")), &error);
    if (!receiver.IsOpen() || !output || !receiver.ConnectFrom(output->MapperName())) {
        err << "bench_window_pacing: cannot set up the JACK clients " << error << '\n';
        return 1;
    }

    // A Data.ini of its own: the MIDI Mapper, pacing on, no interval.
    QTemporaryDir dir;
    QFile ini(dir.filePath(QStringLiteral("Data.ini")));
    if (!dir.isValid() || !ini.open(QIODevice::WriteOnly) ||
        ini.write("[MIDI]\nDevs=-1\nMtun=0\n") < 0) {
        err << "bench_window_pacing: cannot write Data.ini\n";
        return 1;
    }
    ini.close();
    settings::AppSettings appSettings(ini::AppFolderFrom(dir.path()));
    xg::Transmitter transmitter(*output);
    QStringList failures;
    testing::OnDiagnostic(transmitter, [&failures](const QString& line) { failures << line; });
    ui::Form1 form(transmitter, appSettings);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        err << "bench_window_pacing: the window was not shown\n";
        return 1;
    }
    const std::chrono::milliseconds step(stepMs);

    // The baseline: the same probe over the idle window, as long as the
    // painting takes.
    Idle(200ms);
    testing::StallProbe idle;
    idle.Start();
    Idle(step * cells);
    idle.Stop();

    testing::Named<ui::BitmapEditor>(form, "Frame1")->Check1->setChecked(true);
    const testing::Stroke stroke =
        testing::PaintStroke(form, testing::CellsRowByRow(cells), step, 60s);
    if (!stroke.settled || !output->Drain()) {
        err << "bench_window_pacing: the pictures were still not all sent after a minute\n";
        return 1;
    }
    const std::vector<xg::Bytes> arrived = receiver.CollectAndLinger(1, 10s);
    const std::size_t painted = stroke.painted.size();

    const double stall = Ms(stroke.longestStall);
    const double idleStall = Ms(idle.Longest());
    out << QStringLiteral("longest stall of the event loop  %1 ms painting and sending, %2 ms idle "
                          "(ratio %3); goal <= 50 ms (%4 of it)\n")
               .arg(stall, 0, 'f', 1)
               .arg(idleStall, 0, 'f', 1)
               .arg(idleStall > 0 ? stall / idleStall : 0.0, 0, 'f', 2)
               .arg(stall / 50.0, 0, 'f', 2);
    out << QStringLiteral("  (a 5 ms probe: %1 ticks over %2 ms while painting and sending)\n")
               .arg(stroke.probeTicks)
               .arg(stroke.probeTicks * 5);
    out << QStringLiteral("pictures  painted %1 in %2 ms (one every %3 ms), sent %4, replaced "
                          "while waiting %5 (%6 of those painted were sent)\n")
               .arg(painted)
               .arg(Ms(stroke.paintingTime), 0, 'f', 0)
               .arg(Ms(stroke.paintingTime) / static_cast<double>(painted - 1), 0, 'f', 1)
               .arg(arrived.size())
               .arg(painted - std::min(painted, arrived.size()))
               .arg(static_cast<double>(arrived.size()) / static_cast<double>(painted), 0, 'f', 3);
    const QString order = testing::ArrivedInPaintedOrder(arrived, stroke.painted);
    out << (order.isEmpty() ? QStringLiteral("order  the pictures arrived in the order painted; "
                                             "the last one painted arrived last\n")
                            : QStringLiteral("order  WRONG: ") + order + u'\n');

    // While the painting outruns the cable a picture always waits, so each
    // leaves as soon as the one before has ended.
    const std::vector<std::uint32_t>& frames = receiver.FrameTimes();
    if (arrived.size() >= 2) {
        const double rate = receiver.SampleRate();
        const double span = (frames.back() - frames.front()) * 1000.0 / rate;
        const double cable = Ms(xg::CableTime(display::kXgBitmapMessageLength)) *
                             static_cast<double>(arrived.size() - 1);
        out << QStringLiteral("cable  first to last arrival %1 ms, %2 x %3 ms of cable time = %4 "
                              "ms (ratio %5; JACK cycles of %6 ms)\n")
                   .arg(span, 0, 'f', 1)
                   .arg(arrived.size() - 1)
                   .arg(Ms(xg::CableTime(display::kXgBitmapMessageLength)), 0, 'f', 2)
                   .arg(cable, 0, 'f', 1)
                   .arg(span / cable, 0, 'f', 3)
                   .arg(receiver.CycleFrames() * 1000.0 / rate, 0, 'f', 2);
    }
    out.flush();

    bool broken = false;
    if (receiver.LostEvents() > 0) {
        err << "bench_window_pacing: the receiver lost " << receiver.LostEvents() << " events\n";
        broken = true;
    }
    for (const QString& failure : failures) {
        err << "bench_window_pacing: " << failure << '\n';
        broken = true;
    }
    if (arrived.empty()) {
        err << "bench_window_pacing: nothing arrived\n";
        broken = true;
    }
    return broken ? 1 : 0;
}
