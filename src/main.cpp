#include "diagnostic.h"
#include "i18n/translations.h"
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
#include <optional>

namespace {

// `--lang ja|en` (or `--lang=ja|en`): the language whatever the locale
// says. Stand-in until the command line proper.
struct LanguageOption {
    bool valid = true;
    std::optional<settings::Language> language;
};

LanguageOption FindLanguageOption(int argc, char* argv[]) {
    LanguageOption option;
    for (int i = 1; i < argc; ++i) {
        const char* value = nullptr;
        if (std::strcmp(argv[i], "--lang") == 0) {
            value = i + 1 < argc ? argv[i + 1] : "";
            ++i;
        } else if (std::strncmp(argv[i], "--lang=", 7) == 0) {
            value = argv[i] + 7;
        } else {
            continue;
        }
        option.language = settings::LanguageFromCode(QString::fromLocal8Bit(value));
        option.valid = option.language.has_value();
    }
    return option;
}

} // namespace

int main(int argc, char* argv[]) {
    // Stand-in until the command line proper: answers --version without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s %d.%d.%d\n", program::kName, program::kVersionMajor, program::kVersionMinor,
                    program::kVersionPatch);
        return 0;
    }
    const LanguageOption languageOption = FindLanguageOption(argc, argv);
    if (!languageOption.valid) {
        program::WriteDiagnostic(QStringLiteral("--lang takes ja or en"));
        return 2;
    }
    QApplication app(argc, argv);
    const QString name = QString::fromLatin1(program::kName);
    QApplication::setApplicationName(name);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(program::kDesktopId));
    const settings::Language language = languageOption.language.value_or(i18n::SystemLanguage());
    i18n::UseLanguage(language);
    // The controls are sized for a Japanese UI face at 9 points.
    QApplication::setFont(ui::JapaneseProportionalGothicFont(9));
    ui::EnterPressesButton::InstallOn(&app);

    const auto port = xg::OpenMidiSystem(name);
    xg::Transmitter transmitter(*port);
    const QString folder = ini::AppFolderFrom(QCoreApplication::applicationDirPath());
    settings::AppSettings settings(folder,
                                   settings::ChooseLocation(settings::FindLocationFacts(folder)),
                                   settings::FindHelpFile(folder, i18n::HelpFileName(language)));

    ui::Form1 form(transmitter, settings);
    form.show();
    return QApplication::exec();
}
