// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace settings {

// The messages that put the picture and letters on a module's display:
// those of XG modules, or those of GS modules.
enum class DisplayFormat { Xg, Gs };

// "XG" or "GS", as Data.ini keeps it.
QString DisplayFormatName(DisplayFormat format);
// The format a name stands for, ignoring case ("xg" as given to --format,
// "XG" as Data.ini keeps it); nothing for any other text.
std::optional<DisplayFormat> DisplayFormatFromName(const QString& name);

} // namespace settings
