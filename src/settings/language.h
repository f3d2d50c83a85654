// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace settings {

// The languages the program speaks. Japanese is the one its texts are
// written in; English comes from a translation.
enum class Language { Japanese, English };

// The language for a user whose preferred languages are `uiLanguages`
// (most preferred first, as QLocale::uiLanguages() gives them): the first
// of them the program speaks; Japanese when none is set (the C or POSIX
// locale); English for any other.
Language ChooseLanguage(const QStringList& uiLanguages);

// The help document in the language: "Zunovar.html" or "Zunovar_en.html".
QString HelpFileName(Language language);

// "ja" or "en" (as given to --lang) as a language; nothing for any other text.
std::optional<Language> LanguageFromCode(const QString& code);

} // namespace settings
