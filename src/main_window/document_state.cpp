// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/document_state.h"

#include "program_info.h"

#include <QFileInfo>
#include <QUndoStack>

namespace ui {

DocumentState::DocumentState(QUndoStack& steps, QObject* parent) : QObject(parent), steps_(steps) {
    connect(&steps_, &QUndoStack::cleanChanged, this, &DocumentState::StateChanged);
}

bool DocumentState::IsChanged() const {
    return !steps_.isClean();
}

void DocumentState::SetFile(const QString& path) {
    const bool renamed = path_ != path;
    path_ = path;
    // Tells of itself when the document was changed.
    steps_.setClean();
    if (renamed) {
        emit StateChanged();
    }
}

QString DocumentTitle(const QString& filePath) {
    const QString program = QString::fromLatin1(program::kName);
    if (filePath.isEmpty()) {
        return program;
    }
    // A "[*]" in the file's own name is doubled, which QWidget shows as it is.
    QString name = QFileInfo(filePath).fileName();
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return name + QStringLiteral("[*] - ") + program;
}

} // namespace ui
