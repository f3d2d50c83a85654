// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QCoreApplication;

namespace ui {

// Enter (Return, or Enter on the keypad) on a focused command button
// presses that button, in every window, as Space does. Enter anywhere else
// keeps whatever meaning its window gives it. Buttons that stay pressed
// (the channel boxes) and buttons that answer only the mouse are left
// alone. Installed once on the application.
class EnterPressesButton : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Makes Enter press focused buttons for the whole application.
    static void InstallOn(QCoreApplication* application);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace ui
