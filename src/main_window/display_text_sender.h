// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/display_format.h"
#include "display/letters.h"
#include "document/frame_keeper.h"
#include "main_window/message_sender.h"

#include <QGroupBox>
#include <QString>

#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QUndoStack;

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

    // How long typing may pause and still go on the same step.
    static constexpr int kTypingPauseMs = 1500;

    // Fills the guide box with the characters the display takes.
    void SetGuide();

    // Where every change of the letters is kept as a step that can be
    // undone, in place of the letter box's own undo; none (the start)
    // leaves the box its own.
    void SetUndoStack(QUndoStack* stack);
    // The frame each step belongs to; none (the start) ties steps to none.
    void SetFrameKeeper(document::FrameKeeper* keeper) { keeper_ = keeper; }
    // Where the format the letters go out in comes from; XG until set.
    void SetFormatSource(std::function<display::DisplayFormat()> format) {
        format_ = std::move(format);
    }
    // Ends the step of typing going on: what is typed next is a step of its
    // own (as after a pause).
    void EndTyping();

    // The letters in the letter box.
    display::Letters Letters() const;
    // Replaces the letters and sends them once when Check2 is ticked, even
    // when they are the letters already there. It is one step, named `step`.
    void SetLetters(const display::Letters& letters, const QString& step = {});
    // Shows the letters of another frame of the animation: no step, sent
    // once when Check2 is ticked, as an undo is.
    void ShowFrameLetters(const display::Letters& letters);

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
    class Step;

    // Keeps the change from `before` to the box's text as a step, joined to
    // the step before it when both are typing (or erasing) on from where
    // it ended.
    void Record(const QString& before, const QString& after);
    // Shows the text of an undone or redone step, the cursor at the end of
    // what changed, and sends it as typed when Check2 is ticked.
    void Restore(const QString& text, int cursor);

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
    // The name of the step the program's own change of the text makes.
    QString programStep_;
    QUndoStack* undoStack_ = nullptr;
    document::FrameKeeper* keeper_ = nullptr;
    std::function<display::DisplayFormat()> format_ = [] { return display::DisplayFormat::Xg; };
    // While an undo or a redo puts its text in the box.
    bool restoring_ = false;
    // While a step of ours goes on the stack.
    bool recording_ = false;
    // Steps of typing join only within one run; a pause, a word's end or
    // any other step starts a new run.
    int typingRun_ = 0;
    QTimer* typingPause_ = nullptr;
};

} // namespace ui
