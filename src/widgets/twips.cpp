#include "widgets/twips.h"

#include <QWidget>

#include <cmath>

namespace ui {

int TwipsToPixels(int twips, qreal dpi) {
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

QRect TwipsRect(int left, int top, int width, int height, qreal dpi) {
    return {TwipsToPixels(left, dpi), TwipsToPixels(top, dpi), TwipsToPixels(width, dpi),
            TwipsToPixels(height, dpi)};
}

qreal LogicalDpi(const QWidget* widget) {
    return widget->logicalDpiX();
}

void PlaceInTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(TwipsRect(left, top, width, height, LogicalDpi(widget)));
}

void Place(QWidget* widget, const TwipsPlace& place) {
    PlaceInTwips(widget, place.left, place.top, place.width, place.height);
}

void SizeInTwips(QWidget* widget, int width, int height) {
    const qreal dpi = LogicalDpi(widget);
    widget->setFixedSize(TwipsToPixels(width, dpi), TwipsToPixels(height, dpi));
}

} // namespace ui
