#pragma once

#include "midi/bytes.h"

#include "dialogs/button_only_dialog.h"

#include <QPushButton>

class QComboBox;
class QLabel;

namespace ini {
class Settings;
}
namespace xg {
class Transmitter;
}

namespace ui {

// A push button that reports the press and the release of any mouse
// button, and nothing from the keyboard.
class MouseOnlyButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

signals:
    void Pressed();
    void Released();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

// The sound module dialog "音源設定": choose the MIDI output from the
// devices present now, try it with a test note, keep the choice.
class Form2 : public ButtonOnlyDialog {
    Q_OBJECT

public:
    Form2(xg::Transmitter& transmitter, const ini::Settings& settings, QWidget* parent);

    QLabel* Label1;            // "音源 ："
    QComboBox* Combo1;         // the devices: entry 0 the MIDI Mapper, entry k device k - 1
    MouseOnlyButton* Command3; // plays middle C while a mouse button is held on it
    QPushButton* Command1;     // OK: keeps the choice
    QPushButton* Command2;     // cancel

private:
    // The device the list names: -1 when nothing or the mapper is chosen.
    xg::DeviceNumber ChosenDevice() const;
    void Command3_MouseDown();
    void Command3_MouseUp();
    void Command1_Click();
    void SendTestNote(std::uint8_t velocity);

    xg::Transmitter& transmitter_;
    const ini::Settings& settings_;
    xg::Bytes buffer_; // the test note, apart from the main window's buffer
};

} // namespace ui
