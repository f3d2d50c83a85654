// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/language.h"

#include <QString>

class QTranslator;

// The program's texts are written in Japanese; every text the user sees
// goes through Qt's translation system (tr() in QObject classes,
// QCoreApplication::translate elsewhere), and the English translation
// (translations/zunovar_en.ts, built into the program) gives them in
// English.
namespace i18n {

// The English translation, read once from the program's resources.
const QTranslator& EnglishTranslation();

// `source` (as written in the code, UTF-8) in English, whatever language
// the program speaks; the source itself when the translation lacks it.
QString InEnglish(const char* context, const char* source);

// What UseLanguage installed.
struct Installed {
    bool program = false; // the program's own English translation
    bool qt = false;      // Qt's Japanese translation of its own texts
};

// Makes `language` the language of every text translated from now on
// (the QCoreApplication must exist): for English the program's English
// translation; for Japanese none (the texts are Japanese already), but Qt's
// own Japanese translation of its standard dialogs and buttons, where the
// system has one. Replaces what an earlier call installed.
Installed UseLanguage(settings::Language language);

// The language for the user's preferred languages as the system gives them
// (QLocale::system().uiLanguages()).
settings::Language SystemLanguage();

} // namespace i18n
