// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/button_only_dialog.h"

#include <QKeyEvent>
#include <QPushButton>

namespace ui {

// Both flags are cleared: setDefault(false) removes a default set outright, and
// setAutoDefault(false) keeps the button from becoming the default when it takes focus.
void ButtonOnlyDialog::NoDefault(std::initializer_list<QPushButton*> buttons) {
    for (QPushButton* button : buttons) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

// Escape, Return and Enter are ignored rather than passed to QDialog, which would otherwise reject
// the dialog or press its default button.
void ButtonOnlyDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->ignore();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace ui
