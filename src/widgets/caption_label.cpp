// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/caption_label.h"

#include <QPainter>
#include <QStyle>

namespace ui {

// Only carriage returns are removed, so a caption stored as "a\r\nb" shows as "a\nb", with one
// line break.
QString CaptionLabel::Shown(const QString& caption) {
    QString shown = caption;
    shown.remove(QLatin1Char('\r'));
    return shown;
}

// The text is drawn here so that Shown() can be applied to it. The label's alignment and word wrap
// go into the flags, and the margin is taken off each side of the contents rectangle.
void CaptionLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    int flags = static_cast<int>(alignment());
    if (wordWrap()) {
        flags |= Qt::TextWordWrap;
    }
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, flags, palette(), isEnabled(), Shown(text()),
                          foregroundRole());
}

} // namespace ui
