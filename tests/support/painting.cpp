// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/painting.h"

#include "display/xg_display.h"
#include "main_window/bitmap_editor.h"
#include "main_window/main_window.h"
#include "midi/echo_text.h"
#include "midi/transmitter.h"
#include "support/named_child.h"
#include "widgets/dot_grid.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTest>

#include <algorithm>

namespace testing {

// Every 5 ms tick records the gap since the previous tick, so Longest() is the longest time in
// nanoseconds that the event loop running the probe went without serving its timers; the tick
// count and the tick callback come along.
StallProbe::StallProbe() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        const qint64 now = clock_.nsecsElapsed();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
        ++ticks_;
        if (onTick_) {
            onTick_();
        }
    });
}

void StallProbe::Start() {
    longest_ = 0;
    ticks_ = 0;
    clock_.start();
    // The first gap is measured from Start, so last_ is read just before the timer starts.
    last_ = clock_.nsecsElapsed();
    timer_.start();
}

void StallProbe::Stop() {
    timer_.stop();
}

// Snake order: even rows run left to right, odd rows right to left, so each cell borders the one
// before it. For example, i = 15 gives row 0, column 15; i = 16 gives row 1, column 15; i = 17
// gives row 1, column 14. The count is capped at kCells.
std::vector<int> CellsRowByRow(int count) {
    std::vector<int> cells;
    for (int i = 0; i < count && i < ui::DotGrid::kCells; ++i) {
        const int row = i / 16;
        cells.push_back(ui::DotGrid::CellNumber(row, row % 2 == 0 ? i % 16 : 15 - i % 16));
    }
    return cells;
}

Stroke PaintStroke(ui::Form1& form, const std::vector<int>& cells, std::chrono::milliseconds step,
                   std::chrono::milliseconds patience) {
    Stroke stroke;
    if (cells.empty()) {
        return stroke;
    }
    // With no cells, the stroke comes back empty and no mouse events are sent.
    ui::DotGrid* grid = Named<ui::BitmapEditor>(form, "Frame1")->Picture1;
    const auto centre = [grid](int cell) { return grid->CellRect(cell).center(); };

    QEventLoop loop;
    StallProbe probe;
    std::size_t next = 0;
    bool released = false;
    QElapsedTimer painting;
    QTimer hand;
    hand.setTimerType(Qt::PreciseTimer);
    hand.setInterval(step);
    // The first tick presses on the first cell and starts the painting clock. Each later tick
    // drags to the next cell with the left button held, then records the picture as its bitmap
    // message. One tick after the last cell, the button is released there.
    QObject::connect(&hand, &QTimer::timeout, [&] {
        if (next == cells.size()) {
            QTest::mouseRelease(grid, Qt::LeftButton, {}, centre(cells.back()));
            stroke.paintingTime = std::chrono::microseconds(painting.nsecsElapsed() / 1000);
            hand.stop();
            released = true;
            return;
        }
        const QPoint at = centre(cells[next]);
        if (next == 0) {
            painting.start();
            QTest::mousePress(grid, Qt::LeftButton, {}, at);
        } else {
            QMouseEvent move(QEvent::MouseMove, at, grid->mapToGlobal(at), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(grid, &move);
        }
        stroke.painted.push_back(display::XgBitmapMessage(form.Picture()));
        ++next;
    });
    // The probe looks, at every tick, whether the stroke is over.
    probe.OnTick([&] {
        // The stroke is settled only once the button is up and nothing waits in the transmitter.
        // If patience runs out first, settled stays false.
        if (released && form.Transmitter().Waiting() == 0) {
            stroke.settled = true;
            loop.quit();
        }
    });
    QTimer::singleShot(patience, &loop, &QEventLoop::quit);

    probe.Start();
    hand.start();
    loop.exec();
    probe.Stop();
    // The hand is still running when patience ended before the release.
    hand.stop();
    stroke.longestStall = probe.Longest();
    stroke.probeTicks = probe.Ticks();
    return stroke;
}

QString ArrivedInPaintedOrder(const std::vector<xg::Bytes>& arrived,
                              const std::vector<xg::Bytes>& painted) {
    if (arrived.empty()) {
        return QStringLiteral("nothing arrived");
    }
    // Each arrival is searched for only after the previous match, so arrivals must be painted
    // pictures in painted order; skipped pictures are allowed. If painted is A B C and arrived is
    // B A, then A lies before `from`, which reports that it came after a later picture.
    auto from = painted.begin();
    for (std::size_t i = 0; i < arrived.size(); ++i) {
        const auto found = std::find(from, painted.end(), arrived[i]);
        if (found == painted.end()) {
            const bool earlier = std::find(painted.begin(), from, arrived[i]) != from;
            return QStringLiteral("arrival %1 of %2 (%3) %4")
                .arg(i + 1)
                .arg(arrived.size())
                .arg(xg::EchoText(arrived[i]),
                     earlier ? QStringLiteral("came after a later picture, or twice")
                             : QStringLiteral("was never painted"));
        }
        from = found + 1;
    }
    // An empty string means the order held and the last painted picture arrived last.
    if (arrived.back() != painted.back()) {
        return QStringLiteral("the last picture painted did not arrive last");
    }
    return {};
}

} // namespace testing
