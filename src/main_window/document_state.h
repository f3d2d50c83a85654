// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QUndoStack;

namespace ui {

// The picture and the letters of the display tab as one document, kept
// the way a text editor keeps its text: the file it was last opened from
// or saved to, and whether it has changed since. Every edit of the picture
// or the letters is a step of the Edit menu's undo stack, so the stack
// tells whether anything changed: opening or saving marks the step it
// stands at as clean, and undoing back to that step leaves nothing to
// save. (The frames of an animation join the document by being steps of
// the same stack.)
class DocumentState : public QObject {
    Q_OBJECT

public:
    explicit DocumentState(QUndoStack& steps, QObject* parent = nullptr);

    // Empty while the document has no file.
    const QString& FilePath() const { return path_; }
    // Changed since it was last opened or saved; one without a file, since
    // the program started.
    bool IsChanged() const;
    // The document is now the file at `path` as it stands: it has just been
    // opened from there or saved there.
    void SetFile(const QString& path);

signals:
    // The file or whether the document changed is different now.
    void StateChanged();

private:
    QUndoStack& steps_;
    QString path_;
};

// The main window's title for a document kept as `filePath`: the program's
// name alone without a file, "face.syx[*] - Zunovar" with one. QWidget
// shows the "[*]" as "*" while the window is marked as modified and leaves
// it out otherwise.
QString DocumentTitle(const QString& filePath);

} // namespace ui
