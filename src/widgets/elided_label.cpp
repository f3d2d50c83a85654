// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/elided_label.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>

namespace ui {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {}

void ElidedLabel::SetFullText(const QString& text) {
    setText(text);
    setToolTip(text);
}

void ElidedLabel::SetLines(int lines) {
    // Any count below 1 becomes 1. updateGeometry is needed because sizeHint's height depends on
    // lines_.
    lines_ = std::max(1, lines);
    updateGeometry();
    update();
}

ElidedLabel::Shown ElidedLabel::LinesAt(int width) const {
    Shown shown;
    const QString full = text();
    if (lines_ == 1) {
        shown.lines << fontMetrics().elidedText(full, Qt::ElideRight, width);
        // The text is whole only when elidedText returned it unchanged.
        shown.whole = shown.lines.front() == full;
        return shown;
    }
    QTextOption option;
    // Breaks between words, or inside a word too long for a line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(full, font());
    layout.setTextOption(option);
    layout.beginLayout();
    // Stops at the allowed number of lines, or earlier when the layout has no more text and
    // createLine returns an invalid line.
    while (shown.lines.size() < lines_) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        const bool last = shown.lines.size() == lines_ - 1;
        const int end = line.textStart() + line.textLength();
        // With lines_ 2 and a text that needs three lines, the first line is kept as laid out. The
        // second is the last allowed, and the text goes on past it, so everything from that line's
        // start is elided onto it.
        if (last && end < full.size()) {
            // What is left does not fit on the last line.
            shown.lines << fontMetrics().elidedText(full.mid(line.textStart()), Qt::ElideRight,
                                                    width);
            shown.whole = false;
            break;
        }
        // trimmed() drops the spaces the wrap leaves at the ends of lines.
        shown.lines << full.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return shown;
}

bool ElidedLabel::ShowsWhole() const {
    // The same width paintEvent draws in: the contents minus margin() on both sides.
    return LinesAt(contentsRect().width() - 2 * margin()).whole;
}

int ElidedLabel::TextHeight() const {
    // More than one line takes lineSpacing each, which includes the leading between lines.
    return lines_ == 1 ? fontMetrics().height() : lines_ * fontMetrics().lineSpacing();
}

QSize ElidedLabel::sizeHint() const {
    // Whatever the text, even none, the room for the lines.
    const QMargins around = contentsMargins();
    const int height = TextHeight() + around.top() + around.bottom() + 2 * margin();
    return {QLabel::sizeHint().width(), height};
}

QSize ElidedLabel::minimumSizeHint() const {
    // The narrowest width is room for two ellipses; the height never shrinks below the lines.
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) * 2, sizeHint().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Shown shown = LinesAt(area.width());
    if (lines_ == 1) {
        style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(),
                              shown.lines.front(), foregroundRole());
        return;
    }
    // The lines start at the top of the room kept for all of them, which is
    // centred in the label.
    const int spacing = fontMetrics().lineSpacing();
    // For example, an area 60 high holding three lines of spacing 16 gives a TextHeight of 48, so
    // the first line starts 6 pixels down.
    const int top = area.top() + (area.height() - TextHeight()) / 2;
    // The vertical part of the alignment is dropped; each line is centred in its own strip.
    const int across = static_cast<int>(alignment() & Qt::AlignHorizontal_Mask);
    for (int i = 0; i < shown.lines.size(); ++i) {
        const QRect line(area.left(), top + i * spacing, area.width(), spacing);
        style()->drawItemText(&painter, line, across | Qt::AlignVCenter, palette(), isEnabled(),
                              shown.lines.at(i), foregroundRole());
    }
}

} // namespace ui
