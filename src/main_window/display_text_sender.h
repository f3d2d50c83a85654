// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/letters.h"
#include "main_window/message_sender.h"

#include <QGroupBox>
#include <QString>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTimer;
namespace document {
class DisplayDocument;
}

namespace ui {

class LetterBox;

// The "メッセージウインドウ" frame: up to 32 letters typed here go to the
// sound module's display, on a click of the send button or, with the
// check box ticked, on every change of the text. It shows the letters of
// the document's current frame; what is typed changes them, as steps of
// the document (a run of typing is one step).
class DisplayTextSender : public QGroupBox {
    Q_OBJECT

public:
    // sender: where every message goes; document: the letters shown and
    // edited, and the format they go out in.
    DisplayTextSender(MessageSender& sender, document::DisplayDocument& document, QWidget* parent);

    // How long typing may pause and still go on the same step.
    static constexpr int kTypingPauseMs = 1500;

    // Fills the guide box with the characters the display takes.
    void SetGuide();

    // Ends the step of typing going on: what is typed next is a step of its
    // own (as after a pause).
    void EndTyping();

    // The letters in the letter box.
    display::Letters Letters() const;
    // Replaces the letters (DisplayDocument::SetLetters) and sends them once
    // when Check2 is ticked, even when they are the letters already there.
    // It is one step, named `step` ("文字の変更" when empty).
    void SetLetters(const display::Letters& letters, const QString& step = {});

    // Controls, named as the handlers and tests know them.
    QCheckBox* Check2;     // "そくざに送信": send on every change of the text
    LetterBox* Text2;      // the letters for the display
    QPlainTextEdit* Text3; // read-only guide to the characters that can be used
    QPushButton* Command5; // "クリア (&K)": empties the display and the letters
    QPushButton* Command4; // "送信 (&T)": sends the letters

signals:
    // The text in the letter box is different, by whatever way.
    void LettersChanged();

private:
    // Keeps the change from `before` to the box's text as a step of the
    // document, joined to the step before it when both are typing (or
    // erasing) on from where it ended.
    void Record(const QString& before, const QString& after);
    // Shows the document's letters put in place (an undo, a redo, a file),
    // the cursor at `cursor` (negative: where putting the text in leaves it).
    void ShowLetters(const QString& text, int cursor);
    // Shows the letters of another frame of the animation: no step, sent
    // once when Check2 is ticked, as an undo is.
    void ShowFrameLetters(const display::Letters& letters);

    void SendLetters();
    // As typed: letters still waiting for the cable are replaced.
    void SendLettersLive();

    void Command4_Click();
    void Text2_Change();
    void Command5_Click();

    MessageSender& sender_;
    document::DisplayDocument& document_;
    // The text as the change handler last saw it: the box also reports a
    // change when its text stays the same (emptied while empty, an input
    // method composing).
    QString lastText_;
    // The name of the step the program's own change of the text makes.
    QString programStep_;
    // While the document's letters are put in the box.
    bool restoring_ = false;
    // While a step of ours goes on the document's stack.
    bool recording_ = false;
    // Steps of typing join only within one run; a pause, a word's end or
    // any other step starts a new run.
    int typingRun_ = 0;
    QTimer* typingPause_ = nullptr;
};

} // namespace ui
