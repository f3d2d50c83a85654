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

} // namespace

LetterBox::LetterBox(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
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

} // namespace ui
