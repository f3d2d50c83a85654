// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/button_only_dialog.h"

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace settings {
class AppSettings;
}

namespace ui {

// The tuning unit dialog "マスターチューニング設定": shows master tuning in
// cents or in hertz, and keeps the choice as "Mtun".
class Form3 : public ButtonOnlyDialog {
    Q_OBJECT

public:
    // The choice shown is the one stored in `settings`; OK stores the new
    // one and hands it to `chooseUnit` (0 cents, 1 hertz) before closing.
    Form3(settings::AppSettings& settings, std::function<void(std::int16_t unit)> chooseUnit,
          QWidget* parent);

    QLabel* Label1;        // what the dialog is for
    QRadioButton* Option1; // "センド": cents
    QRadioButton* Option2; // "Hz (ヘルツ)": hertz
    QLabel* Label2;        // what a cent is
    QLabel* Label3;        // what a hertz is
    QPushButton* Command1; // OK: keeps the choice
    QPushButton* Command2; // cancel

private:
    void Form_Load();
    void Command1_Click();

    settings::AppSettings& settings_;
    std::function<void(std::int16_t)> chooseUnit_;
};

} // namespace ui
