// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/display_format.h"

#include <QString>

#include <optional>

namespace settings {

// The display format is the display's own; the settings keep the user's
// choice of it (AppSettings::ChosenDisplayFormat) by these names.
using display::DisplayFormat;

// "XG" or "GS", as Data.ini keeps it.
QString DisplayFormatName(DisplayFormat format);
// The format a name stands for, ignoring case ("xg" as given to --format,
// "XG" as Data.ini keeps it); nothing for any other text.
std::optional<DisplayFormat> DisplayFormatFromName(const QString& name);

} // namespace settings
