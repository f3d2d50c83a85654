// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/file_error.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace files {

// Nothing when the path may be opened for reading: an ordinary file, or
// nothing at all (opening it then says why). A folder is IsDirectory; a
// named pipe, a device or a socket is NotAFile, told by what the system says
// of the path without opening it, as opening a named pipe waits until
// something writes to it, and a device may never end.
std::optional<FileError> CheckFileToRead(const QString& path);

// The whole content of a file of at most maxSize bytes. What
// CheckFileToRead refuses, a file that cannot be opened or read, and a
// larger file (TooLarge, even when the system gives no size for it) are
// errors.
Result<QByteArray> ReadWholeFile(const QString& path, qint64 maxSize);

// Writes the bytes to a temporary file beside the target and renames it
// over the target once everything is written, so that the target is either
// its old self or complete. Nothing when written.
std::optional<FileError> WriteFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace files
