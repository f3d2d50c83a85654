// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/mouse_only_button.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {

void MouseOnlyButton::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    emit Pressed();
}

void MouseOnlyButton::mouseReleaseEvent(QMouseEvent* event) {
    QPushButton::mouseReleaseEvent(event);
    emit Released();
}

// Space would press the button like a click; the note answers the mouse only.
void MouseOnlyButton::keyPressEvent(QKeyEvent* event) {
    QWidget::keyPressEvent(event);
}

void MouseOnlyButton::keyReleaseEvent(QKeyEvent* event) {
    QWidget::keyReleaseEvent(event);
}

} // namespace ui
