#include "window_start.h"

#include "i18n/translations.h"
#include "main_window/main_window.h"
#include "midi/backend/midi_system.h"
#include "midi/transmitter.h"
#include "program_info.h"
#include "program_settings.h"
#include "widgets/enter_presses_button.h"
#include "widgets/fonts.h"

#include <QApplication>

int StartWindow(int& argc, char** argv, std::optional<settings::Language> language) {
    QApplication app(argc, argv);
    const QString name = QString::fromLatin1(program::kName);
    QApplication::setApplicationName(name);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(program::kDesktopId));
    const settings::Language spoken = language.value_or(i18n::SystemLanguage());
    i18n::UseLanguage(spoken);
    // The controls are sized for a Japanese UI face at 9 points.
    QApplication::setFont(ui::JapaneseProportionalGothicFont(9));
    ui::EnterPressesButton::InstallOn(&app);

    const auto port = xg::OpenMidiSystem(name);
    xg::Transmitter transmitter(*port);
    settings::AppSettings settings = program::ProgramSettings(i18n::HelpFileName(spoken));

    ui::Form1 form(transmitter, settings);
    form.show();
    return QApplication::exec();
}
