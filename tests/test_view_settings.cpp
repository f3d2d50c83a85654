// SPDX-License-Identifier: GPL-3.0-or-later
// The 表示 menu's two settings in Data.ini: section "Zunovar", keys
// "Preview" and "Keep", read as on only when they hold 1, written as 0 or
// 1 beside whatever else the file holds; the display format, and where the
// windows beside the main window were left.

#include "settings/app_settings.h"
#include "settings/ini.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// True only when the file opened and every byte of the content went in; a short write counts as a
// failure, so the test stops before reading settings from a partial file.
bool WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A file that cannot be opened reads as the text <unreadable>, so a comparison with the expected
// bytes fails instead of quietly matching.
QByteArray FileContent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// Each test makes its own temporary folder, puts Data.ini there (or not) and builds AppSettings
// over it, so no test sees another's file.
class ViewSettingsTest : public QObject {
    Q_OBJECT

private slots:
    // A row gives the bytes of Data.ini and what PreviewShown and KeepDisplay should then read; a
    // null QByteArray means that no file is written at all.
    void read_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<bool>("keep");

        QTest::newRow("no file") << QByteArray() << false << false;
        QTest::newRow("only the MIDI section")
            << QByteArray("[MIDI]\nDevs=-1\nMtun=0\n") << false << false;
        QTest::newRow("both on") << QByteArray("[Zunovar]\nPreview=1\nKeep=1\n") << true << true;
        QTest::newRow("both off") << QByteArray("[Zunovar]\nPreview=0\nKeep=0\n") << false << false;
        // The section and key names match in any case, blanks around a key and its value are
        // dropped, and CR LF lines read like LF ones: KEEP = 1 gives Keep on.
        QTest::newRow("one of each, CR LF, other case")
            << QByteArray("[MIDI]\r\nDevs=0\r\n[zunovar]\r\nKEEP = 1 \r\npreview=0\r\n") << false
            << true;
        QTest::newRow("2 is not on")
            << QByteArray("[Zunovar]\nPreview=2\nKeep=2\n") << false << false;
        QTest::newRow("-1 is not on")
            << QByteArray("[Zunovar]\nPreview=-1\nKeep=-1\n") << false << false;
        QTest::newRow("words are not numbers")
            << QByteArray("[Zunovar]\nPreview=yes\nKeep=true\n") << false << false;
        QTest::newRow("empty values")
            << QByteArray("[Zunovar]\nPreview=\nKeep=\n") << false << false;
        QTest::newRow("keys in another section")
            << QByteArray("[MIDI]\nPreview=1\nKeep=1\n") << false << false;
        QTest::newRow("beside another key of the section")
            << QByteArray("[Zunovar]\nDevice=Synth A\nPreview=1\n") << true << false;
    }
    // Reads both settings, then checks that reading left the folder as it was: no file made where
    // there was none, and the bytes unchanged where there was one.
    void read() {
        QFETCH(QByteArray, content);
        QFETCH(bool, preview);
        QFETCH(bool, keep);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Only the "no file" row is null; "empty values" still writes a file, with the keys but no
        // values.
        if (!content.isNull()) {
            QVERIFY(WriteFile(dir.filePath(QStringLiteral("Data.ini")), content));
        }
        const settings::AppSettings settings(ini::AppFolderFrom(dir.path()));
        QCOMPARE(settings.PreviewShown(), preview);
        QCOMPARE(settings.KeepDisplay(), keep);
        // Reading never makes or changes the file.
        const QString path = dir.filePath(QStringLiteral("Data.ini"));
        // The file exists exactly when the row wrote one.
        QCOMPARE(QFile::exists(path), !content.isNull());
        if (!content.isNull()) {
            QCOMPARE(FileContent(path), content);
        }
    }

    // Each write changes its own key and nothing else in the file.
    void write() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Data.ini"));
        // The file starts with the MIDI section alone, so the first write has to add the Zunovar
        // section.
        QVERIFY(WriteFile(path, "[MIDI]\nDevs=1\nMtun=1\n"));
        settings::AppSettings settings(ini::AppFolderFrom(dir.path()));

        QVERIFY(settings.SetPreviewShown(true));
        // The new section goes after the last line, with LF line ends like the rest of the file.
        QCOMPARE(FileContent(path), QByteArray("[MIDI]\nDevs=1\nMtun=1\n[Zunovar]\nPreview=1\n"));
        QVERIFY(settings.SetKeepDisplay(true));
        QVERIFY(settings.PreviewShown());
        QVERIFY(settings.KeepDisplay());
        // Preview is rewritten where it stands; Keep, added by the earlier write, stays after it.
        QVERIFY(settings.SetPreviewShown(false));
        QCOMPARE(FileContent(path),
                 QByteArray("[MIDI]\nDevs=1\nMtun=1\n[Zunovar]\nPreview=0\nKeep=1\n"));
        QVERIFY(!settings.PreviewShown());
        QVERIFY(settings.KeepDisplay());
        QVERIFY(settings.SetKeepDisplay(false));
        QVERIFY(!settings.KeepDisplay());
        // The MIDI keys written at the start still read back through the same object: Devs=1 gives
        // device 1 and Mtun=1 gives tuning 1.
        QCOMPARE(settings.OutputDevice(), std::optional<std::int16_t>{1});
        QCOMPARE(settings.TuningUnit(), std::int16_t{1});

        // A bad value is replaced in place.
        QVERIFY(WriteFile(path, "[Zunovar]\r\nKeep=maybe\r\n[MIDI]\r\nDevs=0\r\n"));
        // The file was replaced after the settings were made; the write works on what the file now
        // holds, keeping the CR LF ends and the Zunovar section before MIDI.
        QVERIFY(settings.SetKeepDisplay(true));
        QCOMPARE(FileContent(path), QByteArray("[Zunovar]\r\nKeep=1\r\n[MIDI]\r\nDevs=0\r\n"));
    }

    // The display format: XG unless the key says GS; written as XG or GS.
    void displayFormat_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("gs");
        QTest::newRow("no file") << QByteArray() << false;
        QTest::newRow("GS") << QByteArray("[Zunovar]\nDisplayFormat=GS\n") << true;
        QTest::newRow("gs, spaced") << QByteArray("[Zunovar]\nDisplayFormat = gs \n") << true;
        QTest::newRow("XG") << QByteArray("[Zunovar]\nDisplayFormat=XG\n") << false;
        QTest::newRow("another module") << QByteArray("[Zunovar]\nDisplayFormat=GM\n") << false;
        QTest::newRow("empty") << QByteArray("[Zunovar]\nDisplayFormat=\n") << false;
    }
    // Reads the format from the row's file, then writes GS and XG in turn and checks the file and
    // the value read back after each.
    void displayFormat() {
        QFETCH(QByteArray, content);
        QFETCH(bool, gs);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Data.ini"));
        if (!content.isNull()) {
            QVERIFY(WriteFile(path, content));
        }
        settings::AppSettings settings(ini::AppFolderFrom(dir.path()));
        // Only the value GS, in any case, chooses Gs; XG, GM, an empty value and a missing file
        // all give Xg.
        QCOMPARE(settings.ChosenDisplayFormat() == display::DisplayFormat::Gs, gs);
        // In the "no file" row this write creates Data.ini.
        QVERIFY(settings.SetChosenDisplayFormat(display::DisplayFormat::Gs));
        // (A value is replaced in place, the blanks around it kept.)
        QVERIFY(FileContent(path).contains("GS"));
        QCOMPARE(settings.ChosenDisplayFormat(), display::DisplayFormat::Gs);
        QVERIFY(settings.SetChosenDisplayFormat(display::DisplayFormat::Xg));
        // Going back to XG replaces the value rather than adding a second key, so GS appears
        // nowhere in the file.
        QVERIFY(FileContent(path).contains("XG") && !FileContent(path).contains("GS"));
        QCOMPARE(settings.ChosenDisplayFormat(), display::DisplayFormat::Xg);
    }

    // Where the send log and the Animation window were left: "x,y" each,
    // anything else nothing.
    void sideWindowPlaces_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QPoint>("sendLog");   // (-9999, -9999): nothing
        QTest::addColumn<QPoint>("animation"); // the same
        const QPoint none(-9999, -9999);
        QTest::newRow("no file") << QByteArray() << none << none;
        QTest::newRow("both") << QByteArray(
                                     "[Zunovar]\nSendLogPlace=12,340\nAnimationPlace=-1270,-8\n")
                              << QPoint(12, 340) << QPoint(-1270, -8);
        QTest::newRow("blanks around the numbers")
            << QByteArray("[Zunovar]\nSendLogPlace = 5 , 6 \n") << QPoint(5, 6) << none;
        QTest::newRow("one number") << QByteArray("[Zunovar]\nSendLogPlace=12\n") << none << none;
        QTest::newRow("three numbers")
            << QByteArray("[Zunovar]\nAnimationPlace=1,2,3\n") << none << none;
        QTest::newRow("not numbers")
            << QByteArray("[Zunovar]\nSendLogPlace=left,top\nAnimationPlace=,\n") << none << none;
        // A number outside the range of int makes the whole place nothing, not a clamped value.
        QTest::newRow("too large")
            << QByteArray("[Zunovar]\nSendLogPlace=99999999999,0\n") << none << none;
        QTest::newRow("in another section")
            << QByteArray("[MIDI]\nSendLogPlace=1,2\n") << none << none;
    }
    // Reads both places, stores the place already held when there is one, then stores a new place
    // for the send log and checks that the animation place is unchanged.
    void sideWindowPlaces() {
        QFETCH(QByteArray, content);
        QFETCH(QPoint, sendLog);
        QFETCH(QPoint, animation);
        // Maps the marker point to no place, so the rows can be compared with the optional that
        // SideWindowPlace returns.
        const auto expected = [](QPoint place) {
            return place == QPoint(-9999, -9999) ? std::nullopt : std::optional<QPoint>(place);
        };
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Data.ini"));
        if (!content.isNull()) {
            QVERIFY(WriteFile(path, content));
        }
        using Window = settings::AppSettings::SideWindow;
        settings::AppSettings settings(ini::AppFolderFrom(dir.path()));
        QCOMPARE(settings.SideWindowPlace(Window::SendLog), expected(sendLog));
        QCOMPARE(settings.SideWindowPlace(Window::Animation), expected(animation));

        // Storing the place the file holds writes nothing; another changes
        // only its own key.
        if (expected(sendLog)) {
            // In the "blanks around the numbers" row the file holds " 5 , 6 "; storing (5, 6) must
            // leave those bytes as they are.
            QVERIFY(settings.SetSideWindowPlace(Window::SendLog, sendLog));
            QCOMPARE(FileContent(path), content);
        }
        // In the "no file" row this write creates the file; in the others it replaces SendLogPlace
        // or adds it to the Zunovar section.
        QVERIFY(settings.SetSideWindowPlace(Window::SendLog, QPoint(-3, 700)));
        QCOMPARE(settings.SideWindowPlace(Window::SendLog), std::optional<QPoint>(QPoint(-3, 700)));
        QCOMPARE(settings.SideWindowPlace(Window::Animation), expected(animation));
        // (A value is replaced in place, the blanks around it kept.)
        QVERIFY(FileContent(path).contains("-3,700"));
    }

    // Tests run as root: the folder is made unusable by its shape.
    void failedWriteChangesNothing() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A folder named Data.ini stands where the file would be, so opening it for writing fails
        // whatever the permissions.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Data.ini")));
        settings::AppSettings settings(ini::AppFolderFrom(dir.path()));
        // Each setter reports the failure by returning false.
        QVERIFY(!settings.SetPreviewShown(true));
        QVERIFY(!settings.SetKeepDisplay(true));
        QVERIFY(!settings.SetSideWindowPlace(settings::AppSettings::SideWindow::Animation,
                                             QPoint(10, 20)));
        // After the failed writes the values still read as off: a write that did not reach the
        // file changes nothing in the object either.
        QVERIFY(!settings.PreviewShown());
        QVERIFY(!settings.KeepDisplay());
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("Data.ini"))).isDir());
        // Nothing else was left in the folder, so a failed write leaves no temporary or second
        // file beside the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Data.ini")});
        QVERIFY(settings.WriteFailureText().contains(settings.FilePath()));
    }
};

// The settings need no window, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(ViewSettingsTest)
#include "test_view_settings.moc"
