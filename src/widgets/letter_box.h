// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

namespace ui {

// A several-line box for the module's display letters. It holds display
// characters and line breaks only, at most display::kLetterPlaces places with a
// line break taking two (display::FitLetters). Whatever else is typed, pasted, dropped or
// committed by an input method stays out, and what no longer fits is cut
// off where the box is full; the rest goes in. The Tab key moves the focus.
//
// While the box's own undo is switched off (setUndoRedoEnabled), the keys
// of undo and redo are left to the window's shortcuts, and the box tells
// what kind of edit a change of its text comes from, so that its owner can
// keep the edits as steps.
class LetterBox : public QPlainTextEdit {
    Q_OBJECT

public:
    enum class EditKind {
        Other,   // anything else: cutting, a change made by the program
        Typing,  // a typed key, a line break, a text an input method committed
        Erasing, // Backspace, Delete and their word-wise forms
        Cutting, // a cut
        Pasting, // a paste
        Dropping // a drop of dragged text
    };
    struct Edit {
        EditKind kind = EditKind::Other;
        // The same for every change one event of the user makes (a drop
        // that moves text both takes it out and puts it in); 0 for a
        // change made outside the user's events.
        quint64 event = 0;
    };

    explicit LetterBox(QWidget* parent = nullptr);

    // The edit under way: what the text's change signals come from.
    Edit CurrentEdit() const { return edit_; }

    // Makes every change of the text from its making to its end one edit
    // of the kind given; one inside another stays part of the outer.
    class EditScope {
    public:
        EditScope(LetterBox& box, EditKind kind);
        ~EditScope();
        EditScope(const EditScope&) = delete;
        EditScope& operator=(const EditScope&) = delete;

    private:
        LetterBox& box_;
        Edit outer_;
    };

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Whether the key undoes or redoes, with the box's own undo off.
    bool LeavesKeyToWindow(const QKeyEvent& event) const;
    void KeyPress(QKeyEvent* event);
    void InputMethod(QInputMethodEvent* event);

    // The part of the text that may go in at the cursor, replacing the
    // selection: display characters and line breaks up to the free places.
    QString Admit(const QString& text) const;

    Edit edit_;
    quint64 lastEvent_ = 0;
};

} // namespace ui
