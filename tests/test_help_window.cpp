// SPDX-License-Identifier: GPL-3.0-or-later
// The help window: it shows the help document from its first topic, follows
// jumps inside the document only, says where it looked when the file is
// missing; and the program's icon.

#include "dialogs/help_window.h"

#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

namespace {

// A help document long enough to scroll, with a second topic far below.
QByteArray LongDocument(const QByteArray& firstHeading) {
    QByteArray html =
        "<html><head><meta charset=\"utf-8\"></head><body><h1>" + firstHeading +
        "</h1><p><a href=\"#second\">second</a> <a href=\"https://example.com/\">web</a></p>";
    for (int i = 0; i < 200; ++i) {
        html += "<p>line</p>";
    }
    html += "<h2><a name=\"second\"></a>Second topic</h2><p>end</p></body></html>";
    return html;
}

bool WriteFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QTextBrowser* BrowserOf(const ui::HelpWindow& window) {
    return window.findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
}

} // namespace

class HelpWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(resources); }

    void showsTheDocumentFromItsFirstTopic() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Zunovar.html"));
        QVERIFY(WriteFile(path, LongDocument("はじめの見出し")));

        QWidget owner;
        auto* window = new ui::HelpWindow(path, &owner);
        QCOMPARE(window->parentWidget(), &owner);
        QVERIFY(window->isWindow());
        QCOMPARE(window->windowTitle(), QStringLiteral("Zunovar ヘルプ"));

        window->ShowHelp();
        QVERIFY(window->isVisible());
        QTextBrowser* browser = BrowserOf(*window);
        QVERIFY(browser);
        QVERIFY(browser->toPlainText().startsWith(QStringLiteral("はじめの見出し")));

        // A jump inside the document is followed; a web address is not.
        QScrollBar* bar = browser->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        emit browser->anchorClicked(QUrl(QStringLiteral("#second")));
        QVERIFY(bar->value() > 0);
        emit browser->anchorClicked(QUrl(QStringLiteral("https://example.com/")));
        QVERIFY(browser->toPlainText().startsWith(QStringLiteral("はじめの見出し")));

        // Asking again reads the file anew and starts at the top.
        QVERIFY(WriteFile(path, LongDocument("新しい見出し")));
        window->ShowHelp();
        QVERIFY(browser->toPlainText().startsWith(QStringLiteral("新しい見出し")));
        QCOMPARE(bar->value(), 0);
    }

    void missingFileNamesThePathItLookedFor() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Zunovar.html"));
        QWidget owner;
        auto* window = new ui::HelpWindow(path, &owner);
        window->ShowHelp();
        const QString text = BrowserOf(*window)->toPlainText();
        QVERIFY2(text.contains(QStringLiteral("ヘルプファイルが見つかりません")), qPrintable(text));
        QVERIFY2(text.contains(path), qPrintable(text));
    }

    void iconIs32By32InSixteenColours() {
        const QImage icon(QStringLiteral(":/zunovar.xpm"));
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.size(), QSize(32, 32));
        QSet<QRgb> colours;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                colours.insert(icon.pixel(x, y));
            }
        }
        QVERIFY(colours.size() > 1);
        QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size())));
    }
};

QTEST_MAIN(HelpWindowTest)
#include "test_help_window.moc"
