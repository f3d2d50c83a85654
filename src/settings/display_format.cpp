// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/display_format.h"

namespace settings {

// Every format but Gs is named "XG", and Gs alone is named "GS".
QString DisplayFormatName(DisplayFormat format) {
    return format == DisplayFormat::Gs ? QStringLiteral("GS") : QStringLiteral("XG");
}

std::optional<DisplayFormat> DisplayFormatFromName(const QString& name) {
    // Blanks at either end are dropped first, so " gs " reads as GS, while "G S" or "XG2" gives
    // nothing.
    const QString trimmed = name.trimmed();
    for (const DisplayFormat format : {DisplayFormat::Xg, DisplayFormat::Gs}) {
        if (trimmed.compare(DisplayFormatName(format), Qt::CaseInsensitive) == 0) {
            return format;
        }
    }
    return std::nullopt;
}

} // namespace settings
