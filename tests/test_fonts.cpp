// SPDX-License-Identifier: GPL-3.0-or-later
// The two Japanese faces name one installed family, alone (a family that is
// not installed, or any further one, costs Qt a sort of every font on the
// machine through fontconfig), and that family is the face text is drawn in.

#include "widgets/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QTest>

#include <functional>

using MakeFont = std::function<QFont(int)>;
Q_DECLARE_METATYPE(MakeFont)

class FontsTest : public QObject {
    Q_OBJECT

private slots:
    void oneInstalledJapaneseFamily_data() {
        QTest::addColumn<MakeFont>("make");
        QTest::newRow("monospaced") << MakeFont(ui::JapaneseGothicFont);
        QTest::newRow("proportional") << MakeFont(ui::JapaneseProportionalGothicFont);
    }
    void oneInstalledJapaneseFamily() {
        QFETCH(MakeFont, make);
        if (QFontDatabase::families(QFontDatabase::Japanese).isEmpty()) {
            QSKIP("no Japanese font is installed (scripts/install-deps.sh installs one)");
        }
        const QFont font = make(9);
        QCOMPARE(font.families().size(), 1);
        const QString family = font.families().constFirst();
        QVERIFY2(QFontDatabase::families(QFontDatabase::Japanese).contains(family),
                 qPrintable(family));
        QCOMPARE(font.pointSize(), 9);
        QCOMPARE(QFontInfo(font).family(), family);
    }
};

QTEST_MAIN(FontsTest)
#include "test_fonts.moc"
