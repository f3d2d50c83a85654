// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace i18n {

namespace {

const QString kEnglishFile = QStringLiteral(":/i18n/zunovar_en.qm");

// One translator each lives for the program's life, so a later UseLanguage can remove the very
// object an earlier call installed.
QTranslator& ProgramTranslator() {
    static QTranslator translator;
    return translator;
}

QTranslator& QtTranslator() {
    static QTranslator translator;
    return translator;
}

} // namespace

const QTranslator& EnglishTranslation() {
    static QTranslator translator;
    // Loaded on the first call only; when the load fails, the translator stays empty and InEnglish
    // falls back to the source text.
    static const bool loaded = translator.load(kEnglishFile);
    Q_UNUSED(loaded);
    return translator;
}

QString InEnglish(const char* context, const char* source) {
    const QString english = EnglishTranslation().translate(context, source);
    return english.isEmpty() ? QString::fromUtf8(source) : english;
}

Installed UseLanguage(settings::Language language) {
    // Both are removed first, so a switch from English to Japanese leaves no English translator
    // behind.
    QCoreApplication::removeTranslator(&ProgramTranslator());
    QCoreApplication::removeTranslator(&QtTranslator());
    Installed installed;
    if (language == settings::Language::English) {
        // Installed only after a successful load; if either step fails, the flag stays false.
        installed.program = ProgramTranslator().load(kEnglishFile) &&
                            QCoreApplication::installTranslator(&ProgramTranslator());
    } else {
        // Looked for in Qt's own translations folder.
        installed.qt = QtTranslator().load(QStringLiteral("qtbase_ja"),
                                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                       QCoreApplication::installTranslator(&QtTranslator());
    }
    return installed;
}

settings::Language SystemLanguage() {
    return settings::ChooseLanguage(QLocale::system().uiLanguages());
}

} // namespace i18n
