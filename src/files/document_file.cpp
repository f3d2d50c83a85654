// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/document_file.h"

#include "files/syx_file.h"

namespace files {

// Every path goes to WriteDisplayFile with the same picture, letters and format, whatever its
// suffix, and any error comes back unchanged.
std::optional<FileError> WriteDocumentFile(const QString& path, const display::Picture& picture,
                                           const display::Letters& letters,
                                           display::DisplayFormat format) {
    return WriteDisplayFile(path, picture, letters, format);
}

} // namespace files
