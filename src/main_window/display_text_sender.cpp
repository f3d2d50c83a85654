// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/display_text_sender.h"

#include "display/display_message.h"
#include "display/xg_display.h"
#include "widgets/fonts.h"
#include "widgets/letter_box.h"
#include "widgets/twips.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QUndoCommand>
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

// Where two texts differ: from `start`, `removed` characters of the first
// became `inserted` characters of the second. Where the same character
// repeats, the change is taken as far right as it can go.
struct TextChange {
    qsizetype start = 0;
    qsizetype removed = 0;
    qsizetype inserted = 0;
};

TextChange Difference(const QString& from, const QString& to) {
    const qsizetype shorter = std::min(from.size(), to.size());
    qsizetype start = 0;
    while (start < shorter && from.at(start) == to.at(start)) {
        ++start;
    }
    qsizetype end = 0;
    while (end < shorter - start && from.at(from.size() - 1 - end) == to.at(to.size() - 1 - end)) {
        ++end;
    }
    return {start, from.size() - start - end, to.size() - start - end};
}

// The undo stack's mark of a step of the letters, for joining steps.
constexpr int kLettersStepId = 1;

bool TypingKind(LetterBox::EditKind kind) {
    return kind == LetterBox::EditKind::Typing || kind == LetterBox::EditKind::Erasing;
}

} // namespace

// One change of the letters, or a run of typing joined into one. It is made
// after the change, so its first redo has nothing to do.
class DisplayTextSender::Step : public QUndoCommand {
public:
    Step(DisplayTextSender& owner, const QString& before, const QString& after,
         LetterBox::Edit edit, int run, const QString& text)
        : QUndoCommand(text), owner_(owner), before_(before), after_(after), edit_(edit), run_(run),
          frame_(owner.keeper_ ? owner.keeper_->CurrentFrameKey() : 0) {}

    int id() const override { return kLettersStepId; }

    bool mergeWith(const QUndoCommand* other) override {
        const auto& next = static_cast<const Step&>(*other);
        if (next.frame_ != frame_ || !Joins(next)) {
            return false;
        }
        after_ = next.after_;
        edit_ = next.edit_;
        // Typing that ends where it began leaves no step.
        setObsolete(before_ == after_);
        return true;
    }

    void undo() override {
        ShowOwnFrame();
        owner_.Restore(before_, EndOfChange(after_, before_));
    }
    void redo() override {
        if (done_) {
            done_ = false;
            return;
        }
        ShowOwnFrame();
        owner_.Restore(after_, EndOfChange(before_, after_));
    }

private:
    void ShowOwnFrame() {
        if (owner_.keeper_) {
            owner_.keeper_->ShowFrameKey(frame_);
        }
    }

    // Where the cursor goes when `from` becomes `to` again: after what changed.
    static int EndOfChange(const QString& from, const QString& to) {
        const TextChange change = Difference(from, to);
        return static_cast<int>(change.start + change.inserted);
    }

    // Whether the next change goes on this step: the same event of the
    // user, or typing (erasing) in the same run that goes on where this
    // step's typing (erasing) stopped.
    bool Joins(const Step& next) const {
        if (next.edit_.event != 0 && next.edit_.event == edit_.event) {
            return true;
        }
        if (next.run_ != run_ || next.edit_.kind != edit_.kind || !TypingKind(edit_.kind)) {
            return false;
        }
        const TextChange mine = Difference(before_, after_);
        const TextChange added = Difference(next.before_, next.after_);
        if (edit_.kind == LetterBox::EditKind::Typing) {
            return added.removed == 0 && added.start == mine.start + mine.inserted;
        }
        // Erasing on with Backspace (to the left) or Delete (to the right).
        return mine.inserted == 0 && added.inserted == 0 &&
               (added.start + added.removed == mine.start || added.start == mine.start);
    }

    DisplayTextSender& owner_;
    QString before_;
    QString after_;
    LetterBox::Edit edit_;
    int run_;
    // The frame of the animation the step was made on.
    int frame_;
    bool done_ = true;
};

DisplayTextSender::DisplayTextSender(MessageSender& sender, QWidget* parent)
    : QGroupBox(tr("メッセージウインドウ"), parent), sender_(sender) {
    Check2 = new QCheckBox(tr("そくざに送信"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Place(Check2, kCheck2);
    Check2->setToolTip(tr("チェックすると、文字を変えるたびにすぐ音源へ送ります。"));

    Text2 = new LetterBox(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Place(Text2, kText2);
    Text2->setFont(JapaneseGothicFont(9));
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
    Text3->setTabChangesFocus(true);

    Command5 = new QPushButton(tr("クリア (&K)"), this);
    Command5->setObjectName(QStringLiteral("Command5"));
    Place(Command5, kCommand5);
    connect(Command5, &QPushButton::clicked, this, &DisplayTextSender::Command5_Click);

    Command4 = new QPushButton(tr("送信 (&T)"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Place(Command4, kCommand4);
    connect(Command4, &QPushButton::clicked, this, &DisplayTextSender::Command4_Click);

    typingPause_ = new QTimer(this);
    typingPause_->setSingleShot(true);
    typingPause_->setInterval(kTypingPauseMs);
    connect(typingPause_, &QTimer::timeout, this, &DisplayTextSender::EndTyping);
}

void DisplayTextSender::SetUndoStack(QUndoStack* stack) {
    if (undoStack_) {
        disconnect(undoStack_, nullptr, this, nullptr);
    }
    undoStack_ = stack;
    Text2->setUndoRedoEnabled(stack == nullptr);
    if (stack) {
        // Any other step, an undo or a redo ends the typing.
        connect(stack, &QUndoStack::indexChanged, this, [this] {
            if (!recording_) {
                EndTyping();
            }
        });
    }
}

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
    settingLetters_ = true;
    programStep_ = step;
    {
        LetterBox::EditScope edit(*Text2, LetterBox::EditKind::Other);
        Text2->setPlainText(letters.Text());
    }
    programStep_.clear();
    settingLetters_ = false;
    lastText_ = Text2->toPlainText();
    if (Check2->isChecked()) {
        SendLetters();
    }
}

void DisplayTextSender::SendLetters() {
    sender_.SendMessage(display::LettersMessage(format_(), Letters()));
}

void DisplayTextSender::SendLettersLive() {
    sender_.SendLiveMessage(display::LettersMessage(format_(), Letters()));
}

void DisplayTextSender::Command4_Click() {
    SendLetters();
}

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
    Record(before, lastText_);
    if (Check2->isChecked() && !settingLetters_) {
        SendLettersLive();
    }
}

void DisplayTextSender::Record(const QString& before, const QString& after) {
    if (!undoStack_) {
        return;
    }
    const LetterBox::Edit edit = Text2->CurrentEdit();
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
    recording_ = true;
    undoStack_->push(new Step(*this, before, after, edit, typingRun_, name));
    recording_ = false;
    // Typing goes on one step until a pause, the end of a word (a space or
    // a line break typed) or an edit of another kind.
    const TextChange change = Difference(before, after);
    const bool endsWord = edit.kind == LetterBox::EditKind::Typing && change.inserted > 0 &&
                          after.at(change.start + change.inserted - 1).isSpace();
    if (TypingKind(edit.kind) && !endsWord) {
        typingPause_->start();
    } else {
        EndTyping();
    }
}

void DisplayTextSender::Restore(const QString& text, int cursor) {
    restoring_ = true;
    Text2->setPlainText(text);
    restoring_ = false;
    lastText_ = Text2->toPlainText();
    QTextCursor place = Text2->textCursor();
    place.setPosition(std::clamp(cursor, 0, static_cast<int>(lastText_.size())));
    Text2->setTextCursor(place);
    if (Check2->isChecked()) {
        SendLettersLive();
    }
}

void DisplayTextSender::ShowFrameLetters(const display::Letters& letters) {
    EndTyping();
    Restore(letters.Text(), static_cast<int>(letters.Text().size()));
}

void DisplayTextSender::Command5_Click() {
    if (Check2->isChecked()) {
        sender_.SendMessage(display::EmptyLettersMessage(format_()));
    }
    programStep_ = tr("クリア");
    {
        LetterBox::EditScope edit(*Text2, LetterBox::EditKind::Other);
        Text2->clear();
    }
    programStep_.clear();
}

} // namespace ui
