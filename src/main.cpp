#include "main_window/fonts.h"
#include "main_window/form1.h"
#include "midi/backend/midi_system.h"
#include "midi/transmitter.h"
#include "settings/ini.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    // Stand-in until the command line proper: answers --version without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Zunovar %d.%d.%d\n", ZUNOVAR_VERSION_MAJOR, ZUNOVAR_VERSION_MINOR,
                    ZUNOVAR_VERSION_PATCH);
        return 0;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zunovar"));
    // The controls are sized for a Japanese UI face at 9 points.
    QApplication::setFont(ui::JapaneseProportionalGothicFont(9));

    const auto port = xg::OpenMidiSystem(QStringLiteral("Zunovar"));
    xg::Transmitter transmitter(*port);
    const ini::Settings settings(ini::AppFolderFrom(QCoreApplication::applicationDirPath()));

    ui::Form1 form(transmitter, settings);
    form.show();
    return QApplication::exec();
}
