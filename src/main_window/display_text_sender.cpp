// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/display_text_sender.h"

#include "display/display_message.h"
#include "display/xg_display.h"
#include "document/display_document.h"
#include "widgets/fonts.h"
#include "widgets/letter_box.h"
#include "widgets/twips.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>
#include <utility>

namespace ui {

namespace {

// The controls' places in the frame, in twips.
constexpr TwipsPlace kCheck2{240, 360, 1695, 255};
constexpr TwipsPlace kText2{240, 720, 2415, 495};
constexpr TwipsPlace kText3{240, 1320, 2415, 1335};
constexpr TwipsPlace kCommand5{480, 2760, 1095, 375};
constexpr TwipsPlace kCommand4{1680, 2760, 975, 375};

// Typing and erasing are the two kinds that may join the step before them; Record starts the pause
// timer only for these, and every other kind ends the run at once.
bool TypingKind(LetterBox::EditKind kind) {
    return kind == LetterBox::EditKind::Typing || kind == LetterBox::EditKind::Erasing;
}

// The letter box's kind of edit as the document keeps it with a step.
document::DisplayDocument::LettersEdit::Kind KindOf(LetterBox::EditKind kind) {
    using Kind = document::DisplayDocument::LettersEdit::Kind;
    // Each kind of the letter box maps to the document's kind of the same name; Other leaves the
    // switch and falls to Kind::Other below it.
    switch (kind) {
    case LetterBox::EditKind::Typing:
        return Kind::Typing;
    case LetterBox::EditKind::Erasing:
        return Kind::Erasing;
    case LetterBox::EditKind::Cutting:
        return Kind::Cutting;
    case LetterBox::EditKind::Pasting:
        return Kind::Pasting;
    case LetterBox::EditKind::Dropping:
        return Kind::Dropping;
    case LetterBox::EditKind::Other:
        break;
    }
    return Kind::Other;
}

} // namespace

DisplayTextSender::DisplayTextSender(MessageSender& sender, document::DisplayDocument& document,
                                     QWidget* parent)
    : QGroupBox(tr("メッセージウインドウ"), parent), sender_(sender), document_(document) {
    Check2 = new QCheckBox(tr("そくざに送信"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Place(Check2, kCheck2);
    Check2->setToolTip(tr("チェックすると、文字を変えるたびにすぐ音源へ送ります。"));

    Text2 = new LetterBox(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Place(Text2, kText2);
    Text2->setFont(JapaneseGothicFont(9));
    // The letter box shows no scroll bars, while the guide box below keeps its vertical bar always
    // shown.
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(Text2, &QPlainTextEdit::textChanged, this, &DisplayTextSender::Text2_Change);

    Text3 = new QPlainTextEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Place(Text3, kText3);
    Text3->setFont(JapaneseGothicFont(9));
    Text3->setReadOnly(true);
    Text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves the focus on to the next control instead of staying in the guide box.
    Text3->setTabChangesFocus(true);

    Command5 = new QPushButton(tr("クリア (&K)"), this);
    Command5->setObjectName(QStringLiteral("Command5"));
    Place(Command5, kCommand5);
    connect(Command5, &QPushButton::clicked, this, &DisplayTextSender::Command5_Click);

    Command4 = new QPushButton(tr("送信 (&T)"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Place(Command4, kCommand4);
    connect(Command4, &QPushButton::clicked, this, &DisplayTextSender::Command4_Click);

    // A single-shot timer that each typing or erasing edit starts again. When kTypingPauseMs pass
    // with no such edit, EndTyping starts a new run, so the next keystroke opens a step of its
    // own.
    typingPause_ = new QTimer(this);
    typingPause_->setSingleShot(true);
    typingPause_->setInterval(kTypingPauseMs);
    connect(typingPause_, &QTimer::timeout, this, &DisplayTextSender::EndTyping);

    // The document's undo stack keeps the steps of the letters, in place of
    // the box's own undo. Any other step, an undo or a redo ends the typing.
    Text2->setUndoRedoEnabled(false);
    using document::DisplayDocument;
    // The stack's index moves on every push, undo and redo. A push made by Record itself is passed
    // over through recording_; without that, each keystroke would end its own run and typing would
    // never join into one step.
    connect(&document_.Steps(), &QUndoStack::indexChanged, this, [this] {
        if (!recording_) {
            EndTyping();
        }
    });
    // The box starts with the document's letters; -1 leaves the cursor where setPlainText puts it.
    ShowLetters(document_.Letters().Text(), -1);
    connect(&document_, &DisplayDocument::EditsEnding, this, &DisplayTextSender::EndTyping);
    // A frame that has no letters shows as empty letters.
    connect(&document_, &DisplayDocument::FrameShown, this, [this](const display::Frame& frame) {
        ShowFrameLetters(frame.letters.value_or(display::Letters()));
    });
    connect(&document_, &DisplayDocument::LettersShown, this,
            [this](const QString& text, int cursor) { ShowLetters(text, cursor); });
    // Letters put in place by the document go out only while Check2 is ticked.
    connect(&document_, &DisplayDocument::LettersDone, this, [this](DisplayDocument::Cause cause) {
        if (!Check2->isChecked()) {
            return;
        }
        // Letters from a file are sent as they are, never replacing others.
        if (cause == DisplayDocument::Cause::Loaded) {
            SendLetters();
        } else {
            SendLettersLive();
        }
    });
}

// Raising the run number is what ends the step: RecordLetters gets typingRun_, and steps join only
// within one run. Stopping the timer keeps a pending timeout from raising it a second time.
void DisplayTextSender::EndTyping() {
    ++typingRun_;
    typingPause_->stop();
}

void DisplayTextSender::SetGuide() {
    Text3->setPlainText(display::LettersGuide());
}

display::Letters DisplayTextSender::Letters() const {
    return display::Letters(Text2->toPlainText());
}

void DisplayTextSender::SetLetters(const display::Letters& letters, const QString& step) {
    document_.SetLetters(letters, step.isEmpty() ? tr("文字の変更") : step);
}

void DisplayTextSender::SendLetters() {
    sender_.SendMessage(display::LettersMessage(document_.Format(), Letters()));
}

void DisplayTextSender::SendLettersLive() {
    sender_.SendLiveMessage(display::LettersMessage(document_.Format(), Letters()));
}

void DisplayTextSender::Command4_Click() {
    SendLetters();
}

// Runs on every textChanged. The same text returns at once (see lastText_). lastText_ takes the
// new text before the restoring_ check, so that text the document put in is the base for the next
// edit; while restoring, only LettersChanged is emitted, with no step and no send.
void DisplayTextSender::Text2_Change() {
    QString text = Text2->toPlainText();
    if (text == lastText_) {
        return;
    }
    const QString before = std::exchange(lastText_, std::move(text));
    emit LettersChanged();
    if (restoring_) {
        return;
    }
    // The document gets the new text first; Record then keeps the change from `before` as a step.
    document_.TypeLetters(lastText_);
    Record(before, lastText_);
    if (Check2->isChecked()) {
        SendLettersLive();
    }
}

void DisplayTextSender::Record(const QString& before, const QString& after) {
    const LetterBox::Edit edit = Text2->CurrentEdit();
    // A change the program makes itself (the clear of Command5) names its step with programStep_;
    // any other change takes its name from the kind of edit the box reports.
    QString name = programStep_;
    if (name.isEmpty()) {
        switch (edit.kind) {
        case LetterBox::EditKind::Typing:
            name = tr("入力");
            break;
        case LetterBox::EditKind::Erasing:
            name = tr("削除");
            break;
        case LetterBox::EditKind::Cutting:
            name = tr("切り取り");
            break;
        case LetterBox::EditKind::Pasting:
            name = tr("貼り付け");
            break;
        case LetterBox::EditKind::Dropping:
            name = tr("ドロップ");
            break;
        case LetterBox::EditKind::Other:
            name = tr("文字の変更");
            break;
        }
    }
    // Set around the push so that the indexChanged handler in the constructor does not end the run
    // this very step belongs to.
    recording_ = true;
    document_.RecordLetters(before, after, {KindOf(edit.kind), edit.event}, typingRun_, name);
    recording_ = false;
    // Typing goes on one step until a pause, the end of a word (a space or
    // a line break typed) or an edit of another kind.
    const document::TextChange change = document::Difference(before, after);
    // Example: from "AB" to "AB ", change.start is 2 and inserted is 1; the character at 2 is a
    // space, so endsWord holds and the run ends. Typing "C" instead leaves endsWord false and
    // starts the pause timer again. Erasing never ends a word.
    const bool endsWord = edit.kind == LetterBox::EditKind::Typing && change.inserted > 0 &&
                          after.at(change.start + change.inserted - 1).isSpace();
    if (TypingKind(edit.kind) && !endsWord) {
        typingPause_->start();
    } else {
        EndTyping();
    }
}

void DisplayTextSender::ShowLetters(const QString& text, int cursor) {
    // restoring_ keeps Text2_Change from recording or sending the text put in here. lastText_ is
    // read back from the box, so it matches what the change handler compares against next.
    restoring_ = true;
    Text2->setPlainText(text);
    restoring_ = false;
    lastText_ = Text2->toPlainText();
    if (cursor >= 0) {
        QTextCursor place = Text2->textCursor();
        // The cursor is kept within the text: a cursor of 40 with 10 letters goes to 10.
        place.setPosition(std::clamp(cursor, 0, static_cast<int>(lastText_.size())));
        Text2->setTextCursor(place);
    }
}

void DisplayTextSender::ShowFrameLetters(const display::Letters& letters) {
    // The run ends first, so typing after a change of frame never joins a step made on another
    // frame. The cursor goes to the end of the letters.
    EndTyping();
    ShowLetters(letters.Text(), static_cast<int>(letters.Text().size()));
    if (Check2->isChecked()) {
        SendLettersLive();
    }
}

// With Check2 ticked, the empty-letters message goes out before the box is cleared. When the box
// is already empty, the change handler sees the same text and records no step, but the message has
// still been sent.
void DisplayTextSender::Command5_Click() {
    if (Check2->isChecked()) {
        sender_.SendMessage(display::EmptyLettersMessage(document_.Format()));
    }
    programStep_ = tr("クリア");
    {
        LetterBox::EditScope edit(*Text2, LetterBox::EditKind::Other);
        Text2->clear();
    }
    // Emptied after the clear, so that later edits take their names from their kind.
    programStep_.clear();
}

} // namespace ui
