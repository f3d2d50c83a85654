#pragma once

#include "dialogs/button_only_dialog.h"

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace ini {
class Settings;
}

namespace ui {

// The tuning unit dialog "マスターチューニング設定": shows master tuning in
// cents or in hertz, and keeps the choice as "Mtun".
class Form3 : public ButtonOnlyDialog {
    Q_OBJECT

public:
    // hzMode: the unit in force (0 cents, else hertz), set by OK;
    // applyTuningUnit: lays out the main window's tuning display for it.
    Form3(const ini::Settings& settings, std::int16_t& hzMode,
          std::function<void()> applyTuningUnit, QWidget* parent);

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

    const ini::Settings& settings_;
    std::int16_t& hzMode_;
    std::function<void()> applyTuningUnit_;
};

} // namespace ui
