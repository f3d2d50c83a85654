// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/letters.h"
#include "main_window/message_sender.h"

#include <QGroupBox>
#include <QString>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace ui {

class LetterBox;

// The "メッセージウインドウ" frame: up to 32 letters typed here go to the
// sound module's display, on a click of the send button or, with the
// check box ticked, on every change of the text.
class DisplayTextSender : public QGroupBox {
    Q_OBJECT

public:
    // sender: where every message goes.
    DisplayTextSender(MessageSender& sender, QWidget* parent);

    // Fills the guide box with the characters the display takes.
    void SetGuide();

    // The letters in the letter box.
    display::Letters Letters() const;
    // Replaces the letters and sends them once when Check2 is ticked, even
    // when they are the letters already there.
    void SetLetters(const display::Letters& letters);

    // Controls, named as the handlers and tests know them.
    QCheckBox* Check2;     // "そくざに送信": send on every change of the text
    LetterBox* Text2;      // the letters for the display
    QPlainTextEdit* Text3; // read-only guide to the characters that can be used
    QPushButton* Command5; // "クリア (&K)": empties the display and the letters
    QPushButton* Command4; // "送信 (&T)": sends the letters

private:
    void SendLetters();
    // As typed: letters still waiting for the cable are replaced.
    void SendLettersLive();

    void Command4_Click();
    void Text2_Change();
    void Command5_Click();

    MessageSender& sender_;
    // The text as the change handler last saw it: the box also reports a
    // change when its text stays the same (emptied while empty, an input
    // method composing).
    QString lastText_;
    // While SetLetters fills the box, which sends by itself.
    bool settingLetters_ = false;
};

} // namespace ui
