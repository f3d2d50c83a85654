// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/language.h"

#include <optional>

// Starts the main window and runs it until it closes; the exit status. The
// window speaks `language` (--lang), else the language the user's preferred
// languages choose.
int StartWindow(int& argc, char** argv, std::optional<settings::Language> language);
