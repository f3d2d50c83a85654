// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

namespace ui {

// A several-line box for the module's display letters. It holds display
// characters and line breaks only, at most display::kLetterPlaces places with a
// line break taking two (display::FitLetters). Whatever else is typed, pasted, dropped or
// committed by an input method stays out, and what no longer fits is cut
// off where the box is full; the rest goes in. The Tab key moves the focus.
class LetterBox : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit LetterBox(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The part of the text that may go in at the cursor, replacing the
    // selection: display characters and line breaks up to the free places.
    QString Admit(const QString& text) const;
};

} // namespace ui
