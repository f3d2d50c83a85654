// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace ui {

// Sizes and places of windows and controls are given in twips, 1440 to
// the inch; on the screen they become pixels at the screen's logical dpi
// (15 twips a pixel at 96 dpi). Every such figure goes through here.

constexpr int kTwipsPerInch = 1440;

int TwipsToPixels(int twips, qreal dpi);
QRect TwipsRect(int left, int top, int width, int height, qreal dpi);

// The logical dpi of the screen the widget is on.
qreal LogicalDpi(const QWidget* widget);

// A control's place within its parent (a window's place on the screen), in
// twips, as a layout table gives it.
struct TwipsPlace {
    int left, top, width, height;
};
// A window's size, in twips, as a layout table gives it.
struct TwipsSize {
    int width, height;
};

// Sets the widget's geometry.
void Place(QWidget* widget, const TwipsPlace& place);
// Fixes the widget's size.
void SizeInTwips(QWidget* widget, const TwipsSize& size);

} // namespace ui
