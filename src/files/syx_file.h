// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/display_format.h"
#include "display/letters.h"
#include "display/picture.h"
#include "display/xg_display.h"
#include "files/file_error.h"
#include "midi/bytes.h"

#include <QString>

#include <optional>
#include <vector>

namespace files {

// A system exclusive (.syx) file is complete messages back to back, each
// F0, data bytes below 80, F7, with nothing before, between or after them.
inline constexpr qint64 kMaxSyxFileSize = 1024 * 1024;

// The messages of a .syx file's bytes, in order; the first fault found is
// the error (Empty, NoMessageStart, UnterminatedMessage, DataByteTooLarge,
// with its offset). "F0 F7" is a complete message.
Result<std::vector<xg::Bytes>> SplitSysEx(xg::ByteView data);

// The messages of a .syx file; besides the faults of SplitSysEx: IsDirectory,
// Unreadable, TooLarge (more than kMaxSyxFileSize bytes).
Result<std::vector<xg::Bytes>> ReadSyxFile(const QString& path);

// What a file holds for the display: the last bitmap message and the last
// letter message in it, and how many other messages it held.
struct DisplayContent {
    std::optional<display::Picture> picture;
    std::optional<display::DecodedLetters> letters;
    int otherMessages = 0;
};

// Whether a file given without saying what it is (dropped on the window)
// is to be read as a system exclusive file rather than as an image: its
// name ends in .syx, in any case, or its first byte is F0. No image format
// starts with F0, and a damaged .syx file is still told about as one. Only
// an ordinary file is opened to look at its first byte.
bool TakenAsSyxFile(const QString& path);

// NoDisplayMessage when there is neither a bitmap nor a letter message.
Result<DisplayContent> DisplayContentOf(const std::vector<xg::Bytes>& messages);

// ReadSyxFile, then DisplayContentOf.
Result<DisplayContent> ReadDisplayFile(const QString& path);

// The 56-byte bitmap message of the picture, then the 40-byte letter
// message of the letters (32 zero places for an empty text): what the send buttons
// send.
xg::Bytes DisplayFileBytes(const display::Picture& picture, const display::Letters& letters,
                           display::DisplayFormat format = display::DisplayFormat::Xg);

// Writes DisplayFileBytes atomically (see WriteFileAtomically). Nothing when
// written.
std::optional<FileError>
WriteDisplayFile(const QString& path, const display::Picture& picture,
                 const display::Letters& letters,
                 display::DisplayFormat format = display::DisplayFormat::Xg);

// The system exclusive messages among `messages`, back to back, as a .syx
// file holds them; the others are left out.
xg::Bytes SyxFileBytes(const std::vector<xg::Bytes>& messages);
// Writes SyxFileBytes atomically (see WriteFileAtomically). Nothing when
// written.
std::optional<FileError> WriteSyxFile(const QString& path, const std::vector<xg::Bytes>& messages);

} // namespace files
