// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The File menu's list of the files last opened or saved: newest first,
// each file once, at most kMaxRecentFiles. A file is known by its path
// with "." and ".." and doubled separators taken out (QDir::cleanPath), so
// that two spellings of one path are one entry.
namespace settings {

inline constexpr qsizetype kMaxRecentFiles = 8;

// The list as it was stored: empty entries dropped, a file named again
// kept only in its first (newest) place, and what lies past
// kMaxRecentFiles left out.
QStringList RecentFilesFrom(const QStringList& stored);

// `recent` with `path` first: moved up when it was on the list already;
// the oldest file goes when the list was full.
QStringList WithRecentFile(const QStringList& recent, const QString& path);

// `recent` without `path` (a file that is gone).
QStringList WithoutRecentFile(const QStringList& recent, const QString& path);

} // namespace settings
