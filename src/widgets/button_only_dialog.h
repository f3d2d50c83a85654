// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <initializer_list>

class QPushButton;

namespace ui {

// A dialog that only its buttons close: no button is the default, so
// neither Enter nor Esc means anything to the dialog as a whole (Enter on a
// focused button still presses it, see EnterPressesButton).
class ButtonOnlyDialog : public QDialog {
    Q_OBJECT

public:
    using QDialog::QDialog;

protected:
    // Takes away the default role Qt gives a dialog's push buttons.
    static void NoDefault(std::initializer_list<QPushButton*> buttons);
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace ui
