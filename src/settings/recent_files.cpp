// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/recent_files.h"

#include <QDir>

namespace settings {

// Entries are compared after QDir::cleanPath, so two spellings of one path count once, and the
// cleaned form is what is kept. The loop stops as soon as kMaxRecentFiles entries are gathered, so
// later stored entries are never looked at.
QStringList RecentFilesFrom(const QStringList& stored) {
    QStringList files;
    for (const QString& entry : stored) {
        const QString path = QDir::cleanPath(entry);
        if (!path.isEmpty() && !files.contains(path)) {
            files.append(path);
        }
        if (files.size() == kMaxRecentFiles) {
            break;
        }
    }
    return files;
}

// Putting `path` in front and cleaning the whole list drops its older copy. On a full list the
// last entry falls off: eight files plus a new one give the new one and the first seven.
QStringList WithRecentFile(const QStringList& recent, const QString& path) {
    return RecentFilesFrom(QStringList{path} + recent);
}

// Cleaning `recent` first lets the removal match whatever spelling `path` has.
QStringList WithoutRecentFile(const QStringList& recent, const QString& path) {
    QStringList files = RecentFilesFrom(recent);
    files.removeAll(QDir::cleanPath(path));
    return files;
}

} // namespace settings
