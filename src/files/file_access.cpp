// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_access.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace files {

std::optional<FileError> CheckFileToRead(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) {
        return Failure(Problem::IsDirectory);
    }
    // Symbolic links are followed: what counts is what they lead to.
    if (info.exists() && !info.isFile()) {
        return Failure(Problem::NotAFile);
    }
    return std::nullopt;
}

Result<QByteArray> ReadWholeFile(const QString& path, qint64 maxSize) {
    if (auto refused = CheckFileToRead(path)) {
        return *refused;
    }
    const QFileInfo info(path);
    if (info.exists() && info.size() > maxSize) {
        return Failure(Problem::TooLarge);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Failure(Problem::Unreadable, file.errorString());
    }
    // One byte more than allowed tells a file that is too large, whatever
    // size the system gave for it. Room is made for the size the system
    // gives and one byte more, and grows only when the file holds more:
    // memory never touched before costs more to fill than the reading
    // itself, so room for the largest file allowed would slow every read.
    QByteArray bytes(std::min(maxSize, std::max<qint64>(info.size(), 0)) + 1, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        if (total == bytes.size()) {
            if (total > maxSize) {
                break;
            }
            bytes.resize(std::min(maxSize + 1, std::max<qint64>(total * 2, 64 * 1024)));
        }
        const qint64 got = file.read(bytes.data() + total, bytes.size() - total);
        if (got < 0) {
            return Failure(Problem::Unreadable, file.errorString());
        }
        if (got == 0) {
            break;
        }
        total += got;
    }
    if (total > maxSize) {
        return Failure(Problem::TooLarge);
    }
    bytes.truncate(total);
    return bytes;
}

std::optional<FileError> WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    if (QFileInfo(path).isDir()) {
        return Failure(Problem::IsDirectory);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return Failure(Problem::CannotWrite, file.errorString());
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return Failure(Problem::CannotWrite, reason);
    }
    return std::nullopt;
}

} // namespace files
