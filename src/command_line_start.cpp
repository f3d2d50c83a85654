// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_line_start.h"

#include "cli/run.h"
#include "diagnostic.h"
#include "i18n/translations.h"
#include "midi/backend/midi_system.h"
#include "program_info.h"
#include "program_settings.h"
#include "settings/transmitter_state.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>

namespace {

void WriteLine(const QString& line) {
    const QByteArray bytes = line.toLocal8Bit();
    std::fprintf(stdout, "%s\n", bytes.constData());
    std::fflush(stdout);
}

} // namespace

int RunCommandLine(int& argc, char** argv, const cli::Arguments& arguments) {
    // The core application object, for file and image reading; no GUI.
    QCoreApplication app(argc, argv);
    const QString name = QString::fromLatin1(program::kName);
    QCoreApplication::setApplicationName(name);
    // The help text, the echo and the file errors speak as the window
    // would: --lang, else the user's preferred languages. The other
    // diagnostics (usage errors, the MIDI system's failures with its own
    // words) stay in English.
    i18n::UseLanguage(arguments.language.value_or(i18n::SystemLanguage()));

    switch (arguments.mode) {
    case cli::Arguments::Mode::Help: {
        const QByteArray help = cli::HelpText().toLocal8Bit();
        std::fputs(help.constData(), stdout);
        return cli::kExitSuccess;
    }
    case cli::Arguments::Mode::Version:
        WriteLine(QStringLiteral("%1 %2.%3.%4")
                      .arg(name)
                      .arg(program::kVersionMajor)
                      .arg(program::kVersionMinor)
                      .arg(program::kVersionPatch));
        return cli::kExitSuccess;
    case cli::Arguments::Mode::UsageError:
        program::WriteDiagnostic(arguments.error + QStringLiteral("; see --help"));
        return cli::kExitUsage;
    case cli::Arguments::Mode::Window:
    case cli::Arguments::Mode::Run:
        break;
    }

    const settings::AppSettings settings = program::ProgramSettings();
    const cli::Console console{WriteLine,
                               [](const QString& problem) { program::WriteDiagnostic(problem); }};
    const display::DisplayFormat format =
        arguments.request.format.value_or(settings.ChosenDisplayFormat());
    if (arguments.request.addToSong) {
        // Writes a file and sends nothing: no MIDI port is opened.
        return cli::AddToSongRun(arguments.request, format, console);
    }
    const auto port = xg::OpenMidiSystem(name);
    const xg::TransmitterState stored =
        settings::StoredTransmitterState(settings, arguments.pacing);
    cli::RunOptions options;
    options.pacing = stored.pacing;
    options.displayFormat = format;
    options.cableTime = [](const QString& line) { program::WriteDiagnostic(line); };
    return cli::Run(arguments.request, *port, stored.device, console, options);
}
