// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/display_format.h"
#include "display/letters.h"
#include "display/picture.h"
#include "files/file_error.h"

#include <QString>

#include <optional>

namespace files {

// Saves the display tab's document, the picture and the letters, as
// `path`, atomically (see WriteFileAtomically). The file's suffix chooses
// the format, here and nowhere else: today every name gets a .syx file
// (the bitmap message, then the letter message), as "名前を付けて保存" has
// always written it; a .mid file will keep the frames of an animation with
// their timing once the window edits them. The messages are in `format`.
// Nothing when written.
std::optional<FileError> WriteDocumentFile(const QString& path, const display::Picture& picture,
                                           const display::Letters& letters,
                                           display::DisplayFormat format);

} // namespace files
