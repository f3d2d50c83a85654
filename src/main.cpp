#include "main_window/fonts.h"
#include "main_window/form1.h"
#include "midi/backend/midi_system.h"
#include "midi/transmitter.h"
#include "settings/ini.h"

#include <QApplication>

int main(int argc, char* argv[]) {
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
