// SPDX-License-Identifier: GPL-3.0-or-later
// Which language the program speaks for a user's preferred languages.

#include "settings/language.h"

#include <QTest>

using settings::Language;

// Registering Language as a metatype lets QTest keep it in a data column and read it back with
// QFETCH.
Q_DECLARE_METATYPE(Language)

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    // With nothing set, or only the C, POSIX or C.UTF-8 locale, the choice is Japanese. A language
    // the program does not speak, such as German on its own, gives English. Entries are tried in
    // list order, so the first one the program speaks wins: French then Japanese gives Japanese,
    // and English then Japanese gives English. Region and encoding suffixes such as en_GB.UTF-8
    // still count as English.
    void choice_data() {
        QTest::addColumn<QStringList>("preferred");
        QTest::addColumn<Language>("language");
        QTest::newRow("none set") << QStringList() << Language::Japanese;
        QTest::newRow("C locale") << QStringList{"C"} << Language::Japanese;
        QTest::newRow("POSIX locale") << QStringList{"POSIX"} << Language::Japanese;
        QTest::newRow("C.UTF-8") << QStringList{"C.UTF-8"} << Language::Japanese;
        QTest::newRow("Japanese") << QStringList{"ja-JP", "ja"} << Language::Japanese;
        QTest::newRow("English") << QStringList{"en-US", "en"} << Language::English;
        QTest::newRow("British English") << QStringList{"en_GB.UTF-8"} << Language::English;
        QTest::newRow("German") << QStringList{"de-DE", "de"} << Language::English;
        QTest::newRow("French, then Japanese")
            << QStringList{"fr-FR", "fr", "ja-JP"} << Language::Japanese;
        QTest::newRow("English, then Japanese") << QStringList{"en", "ja"} << Language::English;
    }
    void choice() {
        QFETCH(QStringList, preferred);
        QFETCH(Language, language);
        QCOMPARE(settings::ChooseLanguage(preferred), language);
    }

    // Only the exact lowercase codes "ja" and "en" map to a language. An upper-case code, an
    // unknown code and the empty string all give a result that tests false.
    void codes() {
        QCOMPARE(settings::LanguageFromCode("ja"), Language::Japanese);
        QCOMPARE(settings::LanguageFromCode("en"), Language::English);
        QVERIFY(!settings::LanguageFromCode("fr"));
        QVERIFY(!settings::LanguageFromCode("EN"));
        QVERIFY(!settings::LanguageFromCode(""));
    }
};

// The language choice needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(LanguageTest)
#include "test_language.moc"
