// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/twips.h"

#include <QWidget>

#include <cmath>

namespace ui {

// Rounds to the nearest pixel. At 96 dpi, 1440 twips gives 96 pixels, and 100 twips gives 6.67,
// which becomes 7.
int TwipsToPixels(int twips, qreal dpi) {
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

// Each figure is rounded on its own, so a right edge can differ by a pixel from rounding left plus
// width together.
QRect TwipsRect(int left, int top, int width, int height, qreal dpi) {
    return {TwipsToPixels(left, dpi), TwipsToPixels(top, dpi), TwipsToPixels(width, dpi),
            TwipsToPixels(height, dpi)};
}

qreal LogicalDpi(const QWidget* widget) {
    return widget->logicalDpiX();
}

void Place(QWidget* widget, const TwipsPlace& place) {
    widget->setGeometry(
        TwipsRect(place.left, place.top, place.width, place.height, LogicalDpi(widget)));
}

void SizeInTwips(QWidget* widget, const TwipsSize& size) {
    const qreal dpi = LogicalDpi(widget);
    widget->setFixedSize(TwipsToPixels(size.width, dpi), TwipsToPixels(size.height, dpi));
}

} // namespace ui
