// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/enter_presses_button.h"

#include "widgets/mouse_only_button.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace ui {

namespace {

bool IsEnter(const QKeyEvent& key) {
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // Keypad Enter carries KeypadModifier, so that modifier is masked out. Any other modifier,
    // such as Shift, stops the key from counting.
    return enter && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

void EnterPressesButton::InstallOn(QCoreApplication* application) {
    // The filter is parented to the application, which owns it. Installed there, it sees events
    // for every object.
    application->installEventFilter(new EnterPressesButton(application));
}

bool EnterPressesButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* button = qobject_cast<QPushButton*>(watched);
    if (!button || button->isCheckable() || qobject_cast<MouseOnlyButton*>(button) ||
        !button->isEnabled() || !button->hasFocus() || !IsEnter(*static_cast<QKeyEvent*>(event))) {
        return false;
    }
    // A key held down repeats; the button is pressed once.
    if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
        button->click();
    }
    // Auto-repeats are consumed too, so they reach neither the button nor a default button.
    return true;
}

} // namespace ui
