// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

namespace ui {

// A label whose caption may break its lines with a line feed followed by a
// carriage return. text() keeps the caption exactly as set; on the screen
// the carriage return takes no room, so each line starts clean.
class CaptionLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    // The caption as drawn: without carriage returns.
    static QString Shown(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace ui
