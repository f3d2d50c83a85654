// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu's recent files and the file dialogs' folder: the list's
// order, its limit of eight and a file taken off it, and both kept in
// Data.ini (section "Zunovar") across a restart, written only when they
// change.

#include "settings/app_settings.h"
#include "settings/ini.h"
#include "settings/location.h"
#include "settings/recent_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray FileContent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// "/f/1.syx" to "/f/<count>.syx".
QStringList Numbered(int count) {
    QStringList files;
    for (int i = 1; i <= count; ++i) {
        files << QStringLiteral("/f/%1.syx").arg(i);
    }
    return files;
}

// Settings read from `readFile` and written to `writeFile` of `dir`, so
// that a write shows as the second file appearing.
settings::AppSettings SplitSettings(const QTemporaryDir& dir) {
    return settings::AppSettings(ini::AppFolderFrom(dir.path()),
                                 {dir.filePath(QStringLiteral("default.ini")),
                                  dir.filePath(QStringLiteral("user/Data.ini"))},
                                 {});
}

} // namespace

class RecentFilesTest : public QObject {
    Q_OBJECT

private slots:
    // What opening or saving a file (add) and finding it gone (remove) make
    // of the list.
    void list_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("after");

        const QString a = QStringLiteral("/home/u/a.syx");
        const QString b = QStringLiteral("/home/u/b.syx");
        const QString c = QStringLiteral("/home/u/songs/c.syx");
        QTest::newRow("the first file") << QStringList{} << true << a << QStringList{a};
        QTest::newRow("a new file goes first")
            << QStringList{a, b} << true << c << QStringList{c, a, b};
        QTest::newRow("a file on the list moves up, once")
            << QStringList{a, b, c} << true << c << QStringList{c, a, b};
        QTest::newRow("the newest again changes nothing")
            << QStringList{a, b} << true << a << QStringList{a, b};
        QTest::newRow("another spelling of a path on the list")
            << QStringList{a, b} << true << QStringLiteral("/home/u/songs/..//b.syx")
            << QStringList{b, a};
        QTest::newRow("a name differing in case is another file")
            << QStringList{a} << true << QStringLiteral("/home/u/A.syx")
            << QStringList{QStringLiteral("/home/u/A.syx"), a};
        QTest::newRow("the ninth file pushes out the oldest")
            << Numbered(8) << true << a << QStringList{a} + Numbered(7);
        QTest::newRow("a file on a full list moves up, none goes")
            << Numbered(8) << true << QStringLiteral("/f/8.syx")
            << QStringList{QStringLiteral("/f/8.syx")} + Numbered(7);
        QTest::newRow("nothing is no file")
            << QStringList{a} << true << QString() << QStringList{a};
        QTest::newRow("a file gone leaves")
            << QStringList{a, b, c} << false << b << QStringList{a, c};
        QTest::newRow("in another spelling too")
            << QStringList{a, b, c} << false << QStringLiteral("/home/u/./b.syx")
            << QStringList{a, c};
        QTest::newRow("a file not on the list")
            << QStringList{a, b} << false << c << QStringList{a, b};
    }
    void list() {
        QFETCH(QStringList, before);
        QFETCH(bool, add);
        QFETCH(QString, path);
        QFETCH(QStringList, after);
        QCOMPARE(add ? settings::WithRecentFile(before, path)
                     : settings::WithoutRecentFile(before, path),
                 after);
    }

    // The keys as a user's Data.ini may hold them: gaps, repeats, a list
    // longer than the program keeps, other sections.
    void read_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("folder");

        QTest::newRow("no file") << QByteArray() << QStringList{} << QString();
        QTest::newRow("none kept") << QByteArray("[MIDI]\nDevs=-1\n") << QStringList{} << QString();
        QTest::newRow("in order")
            << QByteArray("[Zunovar]\nRecent1=/f/1.syx\nRecent2=/f/2.syx\nFolder=/f\n")
            << Numbered(2) << QStringLiteral("/f");
        QTest::newRow("keys in any order, other case, blanks")
            << QByteArray("[zunovar]\r\nrecent2 = /f/2.syx \r\nRECENT1=/f/1.syx\r\n") << Numbered(2)
            << QString();
        QTest::newRow("gaps and a repeat are closed up")
            << QByteArray("[Zunovar]\nRecent1=\nRecent2=/f/1.syx\nRecent4=/f/2.syx\n"
                          "Recent5=/f/1.syx\n")
            << Numbered(2) << QString();
        QByteArray nine("[Zunovar]\n");
        for (int i = 1; i <= 9; ++i) {
            nine += QStringLiteral("Recent%1=/f/%1.syx\n").arg(i).toUtf8();
        }
        QTest::newRow("a ninth key is not read") << nine << Numbered(8) << QString();
        QTest::newRow("in another section")
            << QByteArray("[MIDI]\nRecent1=/f/1.syx\nFolder=/f\n") << QStringList{} << QString();
    }
    void read() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, files);
        QFETCH(QString, folder);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Data.ini"));
        if (!content.isNull()) {
            QVERIFY(WriteFile(path, content));
        }
        const settings::AppSettings settings(ini::AppFolderFrom(dir.path()));
        QCOMPARE(settings.RecentFiles(), files);
        QCOMPARE(settings.FileFolder(), folder);
        // Reading never makes or changes the file.
        QCOMPARE(QFile::exists(path), !content.isNull());
        if (!content.isNull()) {
            QCOMPARE(FileContent(path), content);
        }
    }

    // The list and the folder as a new run of the program finds them: each
    // key beside the others of the file, a shorter list emptying the keys
    // past its end.
    void storedAcrossARestart() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Data.ini"));
        QVERIFY(WriteFile(path, "[MIDI]\nDevs=-1\n[Zunovar]\nPreview=1\n"));
        {
            settings::AppSettings settings(ini::AppFolderFrom(dir.path()));
            QVERIFY(settings.SetRecentFiles(Numbered(3)));
            QVERIFY(settings.SetFileFolder(QStringLiteral("/f")));
        }
        QCOMPARE(FileContent(path),
                 QByteArray("[MIDI]\nDevs=-1\n[Zunovar]\nPreview=1\nRecent1=/f/1.syx\n"
                            "Recent2=/f/2.syx\nRecent3=/f/3.syx\nFolder=/f\n"));
        {
            settings::AppSettings settings(ini::AppFolderFrom(dir.path()));
            QCOMPARE(settings.RecentFiles(), Numbered(3));
            QCOMPARE(settings.FileFolder(), QStringLiteral("/f"));
            QVERIFY(settings.SetRecentFiles({QStringLiteral("/f/2.syx")}));
        }
        QCOMPARE(FileContent(path),
                 QByteArray("[MIDI]\nDevs=-1\n[Zunovar]\nPreview=1\nRecent1=/f/2.syx\n"
                            "Recent2=\nRecent3=\nFolder=/f\n"));
        const settings::AppSettings settings(ini::AppFolderFrom(dir.path()));
        QCOMPARE(settings.RecentFiles(), QStringList{QStringLiteral("/f/2.syx")});
        QVERIFY(settings.PreviewShown());
    }

    // Nothing is written when the file holds the value already: read from
    // an installed default, settings are written to the user's own file,
    // which a write would make.
    void writtenOnlyWhenChanged() {
        QTemporaryDir dir;
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("default.ini")),
                          "[Zunovar]\nRecent1=/f/1.syx\nRecent2=/f/2.syx\nRecent3=\n"
                          "Folder=/f\n"));
        const QString user = dir.filePath(QStringLiteral("user/Data.ini"));
        settings::AppSettings settings = SplitSettings(dir);
        QVERIFY(settings.SetRecentFiles(Numbered(2)));
        QVERIFY(settings.SetRecentFiles(Numbered(2) + Numbered(1))); // the same list
        QVERIFY(settings.SetFileFolder(QStringLiteral("/f")));
        QVERIFY(!QFile::exists(user));

        QVERIFY(settings.SetFileFolder(QStringLiteral("/g")));
        QVERIFY(QFile::exists(user));
        QCOMPARE(settings.FileFolder(), QStringLiteral("/g"));
        QCOMPARE(settings.RecentFiles(), Numbered(2));
    }

    // A path the file cannot hold as it is (longer than 254 bytes, a
    // blank at its end) is left off the stored list; a folder such is
    // refused, and the file stays as it was.
    void unholdablePaths() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Data.ini"));
        QVERIFY(WriteFile(path, "[Zunovar]\nFolder=/f\n"));
        settings::AppSettings settings(ini::AppFolderFrom(dir.path()));
        const QString longName = QStringLiteral("/f/") + QString(90, QChar(u'曲')) +
                                 QStringLiteral(".syx"); // 3 bytes each in UTF-8
        const QString blank = QStringLiteral("/f/blank.syx ");
        QVERIFY(settings.SetRecentFiles(
            {QStringLiteral("/f/1.syx"), longName, blank, QStringLiteral("/f/2.syx")}));
        QCOMPARE(settings.RecentFiles(), Numbered(2));

        int failures = 0;
        settings.SetWriteFailureSink([&failures] { ++failures; });
        const QByteArray before = FileContent(path);
        QVERIFY(!settings.SetFileFolder(QStringLiteral("/") + QString(90, QChar(u'曲'))));
        QCOMPARE(failures, 1);
        QCOMPARE(FileContent(path), before);
        QCOMPARE(settings.FileFolder(), QStringLiteral("/f"));
    }
};

QTEST_GUILESS_MAIN(RecentFilesTest)
#include "test_recent_files.moc"
