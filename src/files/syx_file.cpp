// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/syx_file.h"

#include "display/display_message.h"

#include "files/file_access.h"
#include "midi/sysex.h"

#include <QFile>

namespace files {

// Walks the bytes once. Each message must begin with F0 where the last one ended, hold only bytes
// below 80 and end at F7; both F0 and F7 are kept in the message. With "F0 43 F7 F0 7F" the first
// message is F0 43 F7 and the second runs out, giving UnterminatedMessage at offset 3.
Result<std::vector<xg::Bytes>> SplitSysEx(xg::ByteView data) {
    if (data.empty()) {
        return Failure(Problem::Empty);
    }
    std::vector<xg::Bytes> messages;
    std::size_t i = 0;
    while (i < data.size()) {
        // This also catches any byte after the last F7.
        if (data[i] != xg::kSysEx) {
            return FaultAt(Problem::NoMessageStart, static_cast<qint64>(i), data[i]);
        }
        const std::size_t start = i;
        for (++i; i < data.size() && data[i] != xg::kEndOfSysEx; ++i) {
            // Tested before the byte limit, which F0 would also break: a new start means the
            // message before it was never ended, so the error is at that message's start.
            if (data[i] == xg::kSysEx) {
                return FaultAt(Problem::UnterminatedMessage, static_cast<qint64>(start));
            }
            if (data[i] >= 0x80) {
                return FaultAt(Problem::DataByteTooLarge, static_cast<qint64>(i), data[i]);
            }
        }
        if (i == data.size()) {
            return FaultAt(Problem::UnterminatedMessage, static_cast<qint64>(start));
        }
        ++i; // past F7
        messages.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(start),
                              data.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return messages;
}

Result<std::vector<xg::Bytes>> ReadSyxFile(const QString& path) {
    const Result<QByteArray> content = ReadWholeFile(path, kMaxSyxFileSize);
    if (!content.ok()) {
        return content.error();
    }
    const QByteArray& bytes = content.value();
    // Qt's char bytes are seen as unsigned here, so F0 compares as 0xF0.
    return SplitSysEx(xg::ByteView(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                   static_cast<std::size_t>(bytes.size())));
}

bool TakenAsSyxFile(const QString& path) {
    // A .syx name, in any case, is enough without opening the file, even one that cannot be read.
    if (path.endsWith(QStringLiteral(".syx"), Qt::CaseInsensitive)) {
        return true;
    }
    // Only an ordinary file is looked into: opening a named pipe would wait
    // for a writer. Anything else goes on to be refused as an image.
    if (CheckFileToRead(path)) {
        return false;
    }
    QFile file(path);
    char first = 0;
    // An empty file, or one that cannot be opened, is not taken.
    return file.open(QIODevice::ReadOnly) && file.getChar(&first) &&
           static_cast<std::uint8_t>(first) == xg::kSysEx;
}

// Each message is tried as an XG bitmap, then as XG letters, then as a GS display message without
// fault. A later find replaces an earlier one, so the last picture and the last letters are kept.
// Anything else, a faulty GS message included, is counted as other.
Result<DisplayContent> DisplayContentOf(const std::vector<xg::Bytes>& messages) {
    DisplayContent content;
    for (const xg::Bytes& message : messages) {
        if (std::optional<display::Picture> picture = display::DecodeXgBitmapMessage(message)) {
            content.picture = picture;
        } else if (std::optional<display::DecodedLetters> letters =
                       display::DecodeXgLettersMessage(message)) {
            content.letters = std::move(letters);
        } else if (const auto gs = display::ReadDisplayMessage(message);
                   gs && gs->format == display::DisplayFormat::Gs && !gs->fault) {
            // A GS module's picture or letters, as a GS display format saves them.
            if (gs->picture) {
                content.picture = gs->picture;
            } else {
                content.letters = gs->letters;
            }
        } else {
            ++content.otherMessages;
        }
    }
    // Other messages alone, however many, still give NoDisplayMessage.
    if (!content.picture && !content.letters) {
        return Failure(Problem::NoDisplayMessage);
    }
    return content;
}

Result<DisplayContent> ReadDisplayFile(const QString& path) {
    const Result<std::vector<xg::Bytes>> messages = ReadSyxFile(path);
    if (!messages.ok()) {
        return messages.error();
    }
    return DisplayContentOf(messages.value());
}

// The picture's message comes first, then the letters' message, joined into one run of bytes.
xg::Bytes DisplayFileBytes(const display::Picture& picture, const display::Letters& letters,
                           display::DisplayFormat format) {
    xg::Bytes bytes = display::PictureMessage(format, picture);
    const xg::Bytes letterMessage = display::LettersMessage(format, letters);
    bytes.insert(bytes.end(), letterMessage.begin(), letterMessage.end());
    return bytes;
}

namespace {

std::optional<FileError> WriteBytes(const QString& path, const xg::Bytes& bytes) {
    return WriteFileAtomically(path, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<qsizetype>(bytes.size())));
}

} // namespace

std::optional<FileError> WriteDisplayFile(const QString& path, const display::Picture& picture,
                                          const display::Letters& letters,
                                          display::DisplayFormat format) {
    return WriteBytes(path, DisplayFileBytes(picture, letters, format));
}

// Keeps a message of at least two bytes that starts with F0 and ends with F7: "F0 F7" is kept, "F0
// 43" is left out. The bytes between are not looked at.
xg::Bytes SyxFileBytes(const std::vector<xg::Bytes>& messages) {
    xg::Bytes bytes;
    for (const xg::Bytes& message : messages) {
        // Whole system exclusive messages only: F0, data, F7.
        if (message.size() >= 2 && message.front() == 0xF0 && message.back() == 0xF7) {
            bytes.insert(bytes.end(), message.begin(), message.end());
        }
    }
    return bytes;
}

std::optional<FileError> WriteSyxFile(const QString& path, const std::vector<xg::Bytes>& messages) {
    return WriteBytes(path, SyxFileBytes(messages));
}

} // namespace files
