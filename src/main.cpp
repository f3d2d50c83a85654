// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/arguments.h"
#include "command_line_start.h"
#include "window_start.h"

#include <QString>
#include <QStringList>

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    // Parsed once here. Window mode starts the window with the language read from the arguments;
    // any other mode runs on the command line, with argc and argv passed on.
    const cli::Arguments parsed = cli::ParseArguments(arguments);
    if (parsed.mode == cli::Arguments::Mode::Window) {
        return StartWindow(argc, argv, parsed.language);
    }
    return RunCommandLine(argc, argv, parsed);
}
