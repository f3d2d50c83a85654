// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

namespace ui {
class Form1;
}

namespace testing {

// A timer of the event loop that ticks every 5 ms and notes the longest
// time between two of its ticks: how long at most the event loop was kept
// from running it, a stall a user would feel.
class StallProbe {
public:
    StallProbe();
    StallProbe(const StallProbe&) = delete;
    StallProbe& operator=(const StallProbe&) = delete;

    // Measures afresh from now on.
    void Start();
    void Stop();

    std::chrono::microseconds Longest() const { return std::chrono::microseconds(longest_ / 1000); }
    int Ticks() const { return ticks_; }
    // Called at every tick, after the measurement.
    void OnTick(std::function<void()> tick) { onTick_ = std::move(tick); }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;    // ns, the clock's
    qint64 longest_ = 0; // ns
    int ticks_ = 0;
    std::function<void()> onTick_;
};

// What one stroke of painting did.
struct Stroke {
    // The picture after each step, as its bitmap message, in the order
    // painted; every step puts one more dot on, so no two are alike.
    std::vector<xg::Bytes> painted;
    // From the first step until the window's transmitter had nothing left
    // waiting: the longest stall of the event loop (StallProbe).
    std::chrono::microseconds longestStall{0};
    int probeTicks = 0;
    // From the press to the release.
    std::chrono::microseconds paintingTime{0};
    // False when the transmitter still had messages waiting at the end of
    // the patience.
    bool settled = false;
};

// The first `count` cells of the dot grid row by row from the top left, the
// first row from left to right and each next one back the way the one
// before came, so that every cell is next to the one before (a stroke
// through them paints no cell ahead of its turn).
std::vector<int> CellsRowByRow(int count);

// Paints `cells` (cell numbers of the dot grid) on the main window's bitmap
// editor as one drag with the left button, as a hand on the mouse would: a
// press on the first, a movement onto the next one every `step` (from a
// timer of the event loop, which runs freely in between), a release after
// the last. The grid must start blank. Returns once the window's transmitter
// has no message left waiting, or after `patience`.
Stroke PaintStroke(ui::Form1& form, const std::vector<int>& cells, std::chrono::milliseconds step,
                   std::chrono::milliseconds patience);

// Whether the pictures that arrived are pictures painted, in the order
// painted, none twice, the last one painted last. Empty when they are, else
// what is wrong.
QString ArrivedInPaintedOrder(const std::vector<xg::Bytes>& arrived,
                              const std::vector<xg::Bytes>& painted);

} // namespace testing
