// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/device_choice.h"
#include "widgets/button_only_dialog.h"
#include "widgets/mouse_only_button.h"

class QComboBox;
class QLabel;

namespace settings {
class AppSettings;
}
namespace xg {
class Transmitter;
}

namespace ui {

// The sound module dialog "音源設定": choose the MIDI output from the
// devices present now, try it with a test note, keep the choice.
class Form2 : public ButtonOnlyDialog {
    Q_OBJECT

public:
    // The list shows the transmitter's devices as they are now, the device
    // in force selected (found by its name when it is chosen by name, as a
    // send finds it), or nothing when it is not there. OK makes the chosen
    // one the transmitter's device and stores it in `settings`, by number
    // ("Devs") and by name, so that it is found again after the numbering
    // has changed; with nothing chosen, the device in force stays and
    // nothing is stored.
    Form2(xg::Transmitter& transmitter, settings::AppSettings& settings, QWidget* parent);

    QLabel* Label1;            // "音源 ："
    QComboBox* Combo1;         // the devices: entry 0 the MIDI Mapper, entry k device k - 1
    MouseOnlyButton* Command3; // plays middle C while a mouse button is held on it
    QPushButton* Command1;     // OK: keeps the choice
    QPushButton* Command2;     // cancel

private:
    // The entry of the device in force in `entries` (as DeviceList gives
    // them); -1 when it is not listed.
    int EntryInForce(const QStringList& entries) const;
    // The device the list names, by its name and its number now: the MIDI
    // Mapper for its entry; the device in force when nothing is chosen.
    xg::DeviceChoice ChosenDevice() const;
    void Command3_MouseDown();
    void Command3_MouseUp();
    void Command1_Click();
    void SendTestNote(std::uint8_t velocity);

    xg::Transmitter& transmitter_;
    settings::AppSettings& settings_;
    xg::DeviceChoice inForce_; // the transmitter's device when the dialog opened
    xg::Bytes buffer_;         // the test note, apart from the main window's buffer
};

} // namespace ui
