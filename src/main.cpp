#include "main_window/main_window.h"
#include "midi/backend/midi_system.h"
#include "midi/transmitter.h"
#include "program_info.h"
#include "settings/app_settings.h"
#include "widgets/enter_presses_button.h"
#include "widgets/fonts.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    // Stand-in until the command line proper: answers --version without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s %d.%d.%d\n", program::kName, program::kVersionMajor, program::kVersionMinor,
                    program::kVersionPatch);
        return 0;
    }
    QApplication app(argc, argv);
    const QString name = QString::fromLatin1(program::kName);
    QApplication::setApplicationName(name);
    // The controls are sized for a Japanese UI face at 9 points.
    QApplication::setFont(ui::JapaneseProportionalGothicFont(9));
    ui::EnterPressesButton::InstallOn(&app);

    const auto port = xg::OpenMidiSystem(name);
    xg::Transmitter transmitter(*port);
    settings::AppSettings settings(ini::AppFolderFrom(QCoreApplication::applicationDirPath()));

    ui::Form1 form(transmitter, settings);
    form.show();
    return QApplication::exec();
}
