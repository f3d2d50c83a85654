// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/file_error.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace files {

// The whole content of a file of at most maxSize bytes. A folder, a file
// that cannot be opened or read, and a larger file (TooLarge, even when the
// system gives no size for it) are errors.
Result<QByteArray> ReadWholeFile(const QString& path, qint64 maxSize);

// Writes the bytes to a temporary file beside the target and renames it
// over the target once everything is written, so that the target is either
// its old self or complete. Nothing when written.
std::optional<FileError> WriteFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace files
