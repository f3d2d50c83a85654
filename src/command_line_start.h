// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/arguments.h"

// Runs the command line without a window and without a display (no GUI
// application object): prints help or the version, reports a usage error,
// or sends what the arguments ask for. The exit status.
int RunCommandLine(int& argc, char** argv, const cli::Arguments& arguments);
