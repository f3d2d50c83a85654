// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "main_window/message_sender.h"
#include "midi/control_change.h"

#include <QObject>

#include <array>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWidget;

namespace ui {

// The control change group on the tab "その他": one controller, chosen from
// the list of all 128, sent with its value to every ticked channel.
//
// The panel is no widget of its own: its controls sit directly on the tab's
// page (and in the frame "位"), beside the master volume and tuning controls
// that share the page. The tab's box "そくざに送信" is handed in; while it is
// ticked, every change of the value and every click on "オン" or "オフ" sends
// at once.
class ControlChangePanel : public QObject {
    Q_OBJECT

public:
    // sendAtOnce: whether the tab's send-at-once box is ticked; sender:
    // where every message goes.
    ControlChangePanel(QWidget* page, SendAtOnce sendAtOnce, MessageSender& sender,
                       QObject* parent);

    // The value kind of the controller chosen last (xg::ValueKind::Plain and
    // the rest); plain until a named controller is chosen.
    xg::ValueKind CcKind = xg::ValueKind::Plain;

    // Adds the 128 entries of the controller list, in number order. The
    // text field keeps its text and no entry becomes selected.
    void FillControllerList();

    // Sends the chosen controller with its value to every ticked channel,
    // one message each, in channel order.
    void SendControlChange();

    // Controls, named as the handlers and tests know them.
    QLabel* Label4;                  // "コントロールチェンジ"
    QLabel* Label5;                  // "チャンネル ："
    QPushButton* Command10;          // "すべて": ticks every channel
    std::array<QPushButton*, 16> Ch; // channels 1 to 16, pressed while ticked
    QGroupBox* Frame3;               // "位": the controller and its value
    QComboBox* Cc;                   // the controller list; the entry's index is the controller
    QLineEdit* Text;                 // the value as it goes out, read-only
    QScrollBar* Ccv;                 // spin bar of the value: the upper arrow raises it
    QRadioButton* On1;               // "オン": a switch controller's value 7F
    QRadioButton* Off;               // "オフ": a switch controller's value 00
    QPushButton* Command8;           // "送信": sends the controller

private:
    // The controller of the selected entry, 0 while none is selected.
    int Controller() const;
    // Enables the value box and bar, or the on and off buttons, as the
    // kind works with them.
    void EnableValueControls(xg::ValueKind kind);
    // Shows the value of the bar in the form of CcKind, where it has one.
    void ShowValue();

    void Cc_Click(int index);
    void Ccv_Change();
    void On1_Click();
    void Off_Click();
    void Command8_Click();
    void Command10_Click();

    SendAtOnce sendAtOnce_;
    MessageSender& sender_;
};

} // namespace ui
