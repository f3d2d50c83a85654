// SPDX-License-Identifier: GPL-3.0-or-later
// Where Data.ini is read and written: beside the program when the user may
// write there, else in the user's configuration folder, starting from the
// installed default. The choice as a table, then the same cases on real
// folders, run as a user who is not root (root may write anywhere).

#include "settings/app_settings.h"
#include "settings/location.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using settings::ChooseLocation;
using settings::Location;
using settings::LocationFacts;

namespace {

// Passed to setpriv as both the user and the group id of the child.
constexpr uid_t kNobody = 65534;
// Set in the child's environment, so a child that is still root fails instead of starting yet
// another child.
const char* const kAsNobody = "ZUNOVAR_TEST_AS_NOBODY";

// True only if the file opened and every byte was written.
bool WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Gives an empty array when the file cannot be opened.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Lets LocationFacts be a QTest column and be fetched with QFETCH.
Q_DECLARE_METATYPE(LocationFacts)

class SettingsLocationTest : public QObject {
    Q_OBJECT

private slots:
    void choice_data() {
        QTest::addColumn<LocationFacts>("facts");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("write");
        const QString bin = QStringLiteral("/opt/z/bin/");
        const QString user = QStringLiteral("/home/u/.config/zunovar/");
        const QString installed = QStringLiteral("/opt/z/share/zunovar/Data.ini");
        // Fills LocationFacts in field order: the program folder, whether it is writable, whether
        // a writable Data.ini is in it, the user folder, whether the user's Data.ini exists, and
        // the installed default.
        const auto facts = [&](bool folder, bool ini, bool userIni, const QString& defaults) {
            return LocationFacts{bin, folder, ini, user, userIni, defaults};
        };
        // A writable program folder wins even when a user file also exists.
        QTest::newRow("writable program folder")
            << facts(true, false, true, installed) << bin + "Data.ini" << bin + "Data.ini";
        QTest::newRow("writable Data.ini in a folder that is not")
            << facts(false, true, true, installed) << bin + "Data.ini" << bin + "Data.ini";
        // With no user file, the installed default is read but writes go to the user folder, so
        // the default itself is never changed.
        QTest::newRow("installed, no user file yet")
            << facts(false, false, false, installed) << installed << user + "Data.ini";
        QTest::newRow("installed, with a user file")
            << facts(false, false, true, installed) << user + "Data.ini" << user + "Data.ini";
        // With no installed default, both reading and writing use the user file.
        QTest::newRow("no installed default")
            << facts(false, false, false, QString()) << user + "Data.ini" << user + "Data.ini";
    }
    void choice() {
        QFETCH(LocationFacts, facts);
        QFETCH(QString, read);
        QFETCH(QString, write);
        const Location location = ChooseLocation(facts);
        QCOMPARE(location.readFile, read);
        QCOMPARE(location.writeFile, write);
    }

    // Real folders laid out as an installed program's: root/bin (the
    // program's folder), root/share/zunovar/Data.ini (the default), and the
    // user's home and configuration folders.
    void realFolders_data() {
        QTest::addColumn<bool>("binWritable");
        QTest::addColumn<bool>("iniInBin");
        QTest::addColumn<bool>("userIni");
        QTest::addColumn<bool>("xdgSet");
        QTest::addColumn<QString>("writtenTo"); // relative to root
        QTest::addColumn<QByteArray>("devsBefore");
        QTest::newRow("writable folder")
            << true << true << false << false << "bin/Data.ini" << QByteArray("1");
        QTest::newRow("read-only folder, no user file, XDG_CONFIG_HOME unset")
            << false << false << false << false << "home/.config/zunovar/Data.ini"
            << QByteArray("3");
        QTest::newRow("read-only folder, no user file, XDG_CONFIG_HOME set")
            << false << false << false << true << "xdg/zunovar/Data.ini" << QByteArray("3");
        QTest::newRow("read-only folder with a user file")
            << false << false << true << true << "xdg/zunovar/Data.ini" << QByteArray("5");
        QTest::newRow("read-only folder with a writable Data.ini")
            << false << true << false << true << "bin/Data.ini" << QByteArray("1");
    }
    // As root every folder is writable, so the read-only cases would not hold; the row is run
    // again in a child process as nobody and its outcome is reported instead.
    void realFolders() {
        if (geteuid() == 0) {
            RunAsNobody();
            return;
        }
        QFETCH(bool, binWritable);
        QFETCH(bool, iniInBin);
        QFETCH(bool, userIni);
        QFETCH(bool, xdgSet);
        QFETCH(QString, writtenTo);
        QFETCH(QByteArray, devsBefore);

        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QDir dir(root.path());
        QVERIFY(dir.mkpath(QStringLiteral("bin")) && dir.mkpath(QStringLiteral("share/zunovar")) &&
                dir.mkpath(QStringLiteral("home")));
        QVERIFY(WriteFile(dir.filePath(QStringLiteral("share/zunovar/Data.ini")),
                          "[MIDI]\nDevs=3\nMtun=0\n"));
        if (iniInBin) {
            QVERIFY(WriteFile(dir.filePath(QStringLiteral("bin/Data.ini")), "[MIDI]\nDevs=1\n"));
        }
        if (userIni) {
            QVERIFY(dir.mkpath(QStringLiteral("xdg/zunovar")));
            QVERIFY(WriteFile(dir.filePath(QStringLiteral("xdg/zunovar/Data.ini")),
                              "[MIDI]\nDevs=5\n"));
        }
        const QString bin = dir.filePath(QStringLiteral("bin")) + QLatin1Char('/');
        // binWritable decides whether the owner may create files in bin; only a user who is not
        // root is held back by this.
        QVERIFY(QFile::setPermissions(bin, binWritable ? QFile::Permissions(0x7755)
                                                       : QFile::Permissions(0x5555)));
        // HOME points inside the root so that, with XDG_CONFIG_HOME unset, the user folder is
        // home/.config/zunovar; when it is set, xdg/zunovar is used instead.
        qputenv("HOME", dir.filePath(QStringLiteral("home")).toUtf8());
        if (xdgSet) {
            qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("xdg")).toUtf8());
        } else {
            qunsetenv("XDG_CONFIG_HOME");
        }

        settings::AppSettings settings(bin, ChooseLocation(settings::FindLocationFacts(bin)),
                                       QString());
        QVERIFY(settings.OutputDevice().has_value());
        // Devs shows which file was read: 1 from bin, 3 from the installed default, 5 from the
        // user file.
        QCOMPARE(QByteArray::number(*settings.OutputDevice()), devsBefore);
        const QByteArray installedBefore =
            ReadFile(dir.filePath(QStringLiteral("share/zunovar/Data.ini")));

        // Setting Mtun forces a write, so the test sees where the file goes.
        QVERIFY(settings.SetTuningUnit(1));

        QCOMPARE(settings.FilePath(), dir.filePath(writtenTo));
        const QByteArray written = ReadFile(dir.filePath(writtenTo));
        QVERIFY2(written.contains("Mtun=1"), written.constData());
        // Nothing read before is lost by the write, and the installed
        // default stays as it was.
        QVERIFY2(written.contains("Devs=" + devsBefore), written.constData());
        QCOMPARE(settings.OutputDevice(), std::optional<std::int16_t>(devsBefore.toShort()));
        QCOMPARE(ReadFile(dir.filePath(QStringLiteral("share/zunovar/Data.ini"))), installedBefore);
        // No temporary file is left beside the settings.
        QCOMPARE(
            QDir(QFileInfo(dir.filePath(writtenTo)).path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("Data.ini")});
        // Gives write permission back so QTemporaryDir can delete bin's contents when it goes out
        // of scope.
        QFile::setPermissions(bin, QFile::Permissions(0x7755));
    }

private:
    // Runs this test's real-folder cases again as the user nobody, from a
    // copy of the program that user may run, and reports their outcome.
    void RunAsNobody() {
        // Only a child still running as root reaches this with the marker set.
        if (qEnvironmentVariableIsSet(kAsNobody)) {
            QFAIL("still root after changing the user");
        }
        if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
            QSKIP("setpriv is not installed");
        }
        // The copy goes under /tmp, with folder and program opened to every user, so that nobody
        // can reach and run it.
        QTemporaryDir copy(QStringLiteral("/tmp/zunovar-location-XXXXXX"));
        QVERIFY(copy.isValid());
        const QString program = copy.filePath(QStringLiteral("test_settings_location"));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
        QVERIFY(QFile::setPermissions(copy.path(), QFile::Permissions(0x7755)));
        QVERIFY(QFile::setPermissions(program, QFile::Permissions(0x7755)));

        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kAsNobody), QStringLiteral("1"));
        // The child's temporary folders and working folder are in /tmp, where nobody can write.
        environment.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
        child.setProcessEnvironment(environment);
        child.setWorkingDirectory(QStringLiteral("/tmp"));
        // Merged output lets the QTest report be read from one channel.
        child.setProcessChannelMode(QProcess::MergedChannels);
        // setpriv sets the real and effective user and group to nobody, drops other groups, and
        // runs the copy for just this function and the current row's data tag.
        child.start(QStringLiteral("setpriv"),
                    {QStringLiteral("--reuid=%1").arg(kNobody),
                     QStringLiteral("--regid=%1").arg(kNobody), QStringLiteral("--clear-groups"),
                     program, QStringLiteral("realFolders:%1").arg(QTest::currentDataTag())});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 output.constData());
        // Requires the child's own PASS line for realFolders, not only a zero exit code.
        QVERIFY2(output.contains("PASS   : SettingsLocationTest::realFolders("),
                 output.constData());
    }
};

QTEST_GUILESS_MAIN(SettingsLocationTest)
#include "test_settings_location.moc"
