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

// Sets the widget's geometry within its parent, in twips.
void PlaceInTwips(QWidget* widget, int left, int top, int width, int height);

// A control's place in a layout table, in twips.
struct TwipsPlace {
    int left, top, width, height;
};
void Place(QWidget* widget, const TwipsPlace& place);
// Fixes the widget's size, in twips.
void SizeInTwips(QWidget* widget, int width, int height);

} // namespace ui
