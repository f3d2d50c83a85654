// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/letter_box.h"

#include "display/letters.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace ui {

namespace {

// Whether the text box would type the key's text into the document: the
// same test Qt's own text controls make (Ctrl and Ctrl+Shift are
// shortcuts, not letters).
bool TypesText(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty()) {
        return false;
    }
    const QChar c = text.front();
    if (c.category() == QChar::Other_Format) {
        return true;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers == Qt::ControlModifier ||
        modifiers == (Qt::ShiftModifier | Qt::ControlModifier)) {
        return false;
    }
    return c.isPrint() || c.category() == QChar::Other_PrivateUse || c.isHighSurrogate() ||
           c == u'\t';
}

bool BreaksLine(const QKeyEvent& event) {
    return event.matches(QKeySequence::InsertParagraphSeparator) ||
           event.matches(QKeySequence::InsertLineSeparator);
}

bool Erases(const QKeyEvent& event) {
    return event.key() == Qt::Key_Backspace || event.matches(QKeySequence::Delete) ||
           event.matches(QKeySequence::Backspace) ||
           event.matches(QKeySequence::DeleteStartOfWord) ||
           event.matches(QKeySequence::DeleteEndOfWord) ||
           event.matches(QKeySequence::DeleteCompleteLine);
}

} // namespace

// An event inside another (a paste while a key is handled) stays part of
// the outer one.
LetterBox::EditScope::EditScope(LetterBox& box, EditKind kind) : box_(box), outer_(box.edit_) {
    if (outer_.event == 0) {
        box_.edit_ = {kind, ++box_.lastEvent_};
    }
}

LetterBox::EditScope::~EditScope() {
    box_.edit_ = outer_;
}

LetterBox::LetterBox(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
}

bool LetterBox::LeavesKeyToWindow(const QKeyEvent& event) const {
    if (isUndoRedoEnabled()) {
        return false;
    }
    const QKeyCombination key = event.keyCombination();
    return event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo) ||
           key == QKeyCombination(Qt::CTRL, Qt::Key_Z) ||
           key == QKeyCombination(Qt::CTRL, Qt::Key_Y) ||
           key == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z);
}

bool LetterBox::event(QEvent* event) {
    // A text box claims the keys of undo and redo before the window's
    // shortcuts see them; without its own undo it lets them go.
    if (event->type() == QEvent::ShortcutOverride &&
        LeavesKeyToWindow(*static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return false;
    }
    return QPlainTextEdit::event(event);
}

QString LetterBox::Admit(const QString& text) const {
    const int selected = display::PlacesTaken(textCursor().selection().toPlainText());
    const int room = display::kLetterPlaces - display::PlacesTaken(toPlainText()) + selected;

    // Every kind of line end (CR LF, CR, LF, paragraph and line separators)
    // becomes one '\n'.
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    lines.replace(QChar::ParagraphSeparator, u'\n');
    lines.replace(QChar::LineSeparator, u'\n');
    return display::FitLetters(lines, room);
}

void LetterBox::keyPressEvent(QKeyEvent* event) {
    if (LeavesKeyToWindow(*event)) {
        event->ignore();
        return;
    }
    const EditKind kind = BreaksLine(*event) || TypesText(*event) ? EditKind::Typing
                          : Erases(*event)                        ? EditKind::Erasing
                          : event->matches(QKeySequence::Cut)     ? EditKind::Cutting
                          : event->matches(QKeySequence::Paste)   ? EditKind::Pasting
                                                                  : EditKind::Other;
    EditScope scope(*this, kind);
    KeyPress(event);
}

void LetterBox::KeyPress(QKeyEvent* event) {
    const bool lineBreak = BreaksLine(*event);
    if (isReadOnly() || (!lineBreak && !TypesText(*event))) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    const QString typed = lineBreak ? QStringLiteral("\n") : event->text();
    const QString admitted = Admit(typed);
    if (!lineBreak && admitted == typed) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // A refused key is still used up here, so that Enter in a full box
    // does not go on to press a default button.
    event->accept();
    if (!admitted.isEmpty()) {
        insertPlainText(admitted);
        ensureCursorVisible();
    }
}

void LetterBox::inputMethodEvent(QInputMethodEvent* event) {
    EditScope scope(*this, EditKind::Typing);
    InputMethod(event);
}

void LetterBox::InputMethod(QInputMethodEvent* event) {
    if (isReadOnly() || event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The text being composed is shown as usual; only what is committed is
    // sifted.
    QInputMethodEvent sifted(event->preeditString(), event->attributes());
    sifted.setCommitString(Admit(event->commitString()), event->replacementStart(),
                           event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&sifted);
    event->setAccepted(sifted.isAccepted());
}

void LetterBox::insertFromMimeData(const QMimeData* source) {
    // A paste from the context menu comes here outside any event of ours.
    EditScope scope(*this, EditKind::Pasting);
    if (!source || !source->hasText()) {
        return;
    }
    const QString admitted = Admit(source->text());
    if (admitted.isEmpty()) {
        return;
    }
    QMimeData sifted;
    sifted.setText(admitted);
    QPlainTextEdit::insertFromMimeData(&sifted);
}

void LetterBox::dropEvent(QDropEvent* event) {
    EditScope scope(*this, EditKind::Dropping);
    QPlainTextEdit::dropEvent(event);
}

} // namespace ui
