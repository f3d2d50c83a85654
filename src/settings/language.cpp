// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/language.h"

namespace settings {

namespace {

// Empty, exactly "C" or "POSIX", or starting "C." or "C-" (so "C.UTF-8" too) counts as no language
// set.
bool IsUnset(const QString& name) {
    return name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX") ||
           name.startsWith(QLatin1String("C.")) || name.startsWith(QLatin1String("C-"));
}

// The language part of a name such as "ja-JP", "en_US.UTF-8" or "ja".
QString Primary(const QString& name) {
    // Only leading letters count: "en_US.UTF-8" stops at the underscore and gives "en", and a name
    // starting with a non-letter gives empty text.
    qsizetype end = 0;
    while (end < name.size() && name.at(end).isLetter()) {
        ++end;
    }
    return name.left(end).toLower();
}

} // namespace

Language ChooseLanguage(const QStringList& uiLanguages) {
    // Only the first name is checked for being unset; a later unset name just matches neither code
    // below.
    if (uiLanguages.isEmpty() || IsUnset(uiLanguages.first())) {
        return Language::Japanese;
    }
    for (const QString& name : uiLanguages) {
        const QString primary = Primary(name);
        if (primary == QLatin1String("ja")) {
            return Language::Japanese;
        }
        if (primary == QLatin1String("en")) {
            return Language::English;
        }
    }
    // A list such as ["fr-FR", "de"] ends here.
    return Language::English;
}

std::optional<Language> LanguageFromCode(const QString& code) {
    // Exact match: "JA" or "ja-JP" gives nothing.
    if (code == QLatin1String("ja")) {
        return Language::Japanese;
    }
    if (code == QLatin1String("en")) {
        return Language::English;
    }
    return std::nullopt;
}

QString HelpFileName(Language language) {
    return language == Language::English ? QStringLiteral("Zunovar_en.html")
                                         : QStringLiteral("Zunovar.html");
}

} // namespace settings
