// SPDX-License-Identifier: GPL-3.0-or-later
// The pacing settings in Data.ini: section "Zunovar", "Interval" (milliseconds
// between system exclusive messages, 0 unless a number in range) and
// "Pacing" (off only when it reads as 0); and the transmitter's state made
// of them, the device and the command line's options.

#include "settings/app_settings.h"
#include "settings/ini.h"
#include "settings/transmitter_state.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

namespace {

// Returns true only when the file opens and every byte of `content` is written, so a short write
// counts as failure.
bool WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A file that cannot be opened yields a marker that no expected content here matches, so the
// comparison fails instead of matching an empty result.
QByteArray FileContent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

// Lets PacingOverrides serve as a QTest column type and be read back with QFETCH.
Q_DECLARE_METATYPE(settings::PacingOverrides)

class PacingSettingsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the Data.ini content, the expected interval and the expected pacing; a null
    // byte array means no file is written at all.
    void read_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("interval");
        QTest::addColumn<bool>("pacing");

        // A default-constructed QByteArray is null, unlike an empty file, so read() skips writing
        // and the folder stays without Data.ini.
        QTest::newRow("no file") << QByteArray() << 0 << true;
        QTest::newRow("neither key") << QByteArray("[Zunovar]\nKeep=1\n") << 0 << true;
        QTest::newRow("both set") << QByteArray("[Zunovar]\nInterval=20\nPacing=0\n") << 20
                                  << false;
        QTest::newRow("other case, blanks, CR LF")
            << QByteArray("[zunovar]\r\nINTERVAL = 150 \r\npacing= 1\r\n") << 150 << true;
        QTest::newRow("the longest interval")
            << QByteArray("[Zunovar]\nInterval=60000\n") << 60000 << true;
        // Together with the previous row this pins the upper bound: 60000 is kept, while 60001
        // falls back to 0.
        QTest::newRow("beyond the longest")
            << QByteArray("[Zunovar]\nInterval=60001\n") << 0 << true;
        QTest::newRow("negative") << QByteArray("[Zunovar]\nInterval=-5\n") << 0 << true;
        // 2.5 reads as 2 and 0.4 reads as 0, and 0 turns pacing off.
        QTest::newRow("rounded as stored numbers are")
            << QByteArray("[Zunovar]\nInterval=2.5\nPacing=0.4\n") << 2 << false;
        QTest::newRow("words") << QByteArray("[Zunovar]\nInterval=ten\nPacing=off\n") << 0 << true;
        // Only a value that reads as 0 turns pacing off, so 2 leaves it on, just as the word "off"
        // did in the previous row.
        QTest::newRow("2 leaves pacing on") << QByteArray("[Zunovar]\nPacing=2\n") << 0 << true;
        QTest::newRow("keys in another section")
            << QByteArray("[MIDI]\nInterval=30\nPacing=0\n") << 0 << true;
    }
    void read() {
        QFETCH(QByteArray, content);
        QFETCH(int, interval);
        QFETCH(bool, pacing);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Data.ini"));
        if (!content.isNull()) {
            QVERIFY(WriteFile(path, content));
        }
        // The settings are read from the Data.ini in the temporary folder, or from nothing if none
        // was written.
        const settings::AppSettings settings(ini::AppFolderFrom(dir.path()));
        QCOMPARE(settings.SysExIntervalMs(), interval);
        QCOMPARE(settings.CablePacing(), pacing);
        // Reading never makes or changes the file.
        QCOMPARE(QFile::exists(path), !content.isNull());
        if (!content.isNull()) {
            QCOMPARE(FileContent(path), content);
        }
    }

    // Each write changes its own key and nothing else.
    void write() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Data.ini"));
        // The unrelated Keep key shows that writes add their own keys without dropping what was
        // already there.
        QVERIFY(WriteFile(path, "[Zunovar]\nKeep=1\n"));
        settings::AppSettings settings(ini::AppFolderFrom(dir.path()));

        QVERIFY(settings.SetSysExIntervalMs(25));
        QVERIFY(settings.SetCablePacing(false));
        // The new keys follow the existing one in the order they were set, and false is stored as
        // 0.
        QCOMPARE(FileContent(path), QByteArray("[Zunovar]\nKeep=1\nInterval=25\nPacing=0\n"));
        QCOMPARE(settings.SysExIntervalMs(), 25);
        QVERIFY(!settings.CablePacing());
        QVERIFY(settings.SetCablePacing(true));
        QVERIFY(settings.CablePacing());
        // Keep=1 still reads as true after both writes.
        QVERIFY(settings.KeepDisplay());
    }

    // What the window and the command line give the transmitter: the
    // device Data.ini names, its pacing, and the command line's options
    // over it. "Devs" -1 or missing is the MIDI Mapper, whatever name.
    void transmitterState_data() {
        QTest::addColumn<QByteArray>("content");
        // This column needs the metatype declaration above.
        QTest::addColumn<settings::PacingOverrides>("overrides");
        QTest::addColumn<QString>("device"); // "number" or "number name"
        QTest::addColumn<bool>("pacing");
        QTest::addColumn<int>("interval");

        // Default overrides change nothing: with no file the device is the mapper (-1), pacing is
        // on and the interval is 0.
        QTest::newRow("no file") << QByteArray() << settings::PacingOverrides{} << "-1" << true
                                 << 0;
        QTest::newRow("a device by name, pacing off")
            << QByteArray("[MIDI]\nDevs=1\n[Zunovar]\nDevice=Synth B\nInterval=20\nPacing=0\n")
            << settings::PacingOverrides{} << "1 Synth B" << false << 20;
        QTest::newRow("a device by number, from an older file")
            << QByteArray("[MIDI]\nDevs=2\n") << settings::PacingOverrides{} << "2" << true << 0;
        QTest::newRow("the mapper, whatever name stands beside it")
            << QByteArray("[MIDI]\nDevs=-1\n[Zunovar]\nDevice=Synth B\n")
            << settings::PacingOverrides{} << "-1" << true << 0;
        // The braces hold the interval, then the no-pacing flag, as the expected values show: 5
        // replaces the stored 20, and pacing goes off although Data.ini has Pacing=1.
        QTest::newRow("--interval and --no-pacing over Data.ini")
            << QByteArray("[Zunovar]\nInterval=20\nPacing=1\n")
            << settings::PacingOverrides{5, true} << "-1" << false << 5;
        // An interval of 0 still overrides the stored 20, and a false no-pacing flag does not turn
        // back on the pacing that Data.ini switched off.
        QTest::newRow("--interval 0 clears the stored interval")
            << QByteArray("[Zunovar]\nInterval=20\nPacing=0\n")
            << settings::PacingOverrides{0, false} << "-1" << false << 0;
    }
    void transmitterState() {
        QFETCH(QByteArray, content);
        QFETCH(settings::PacingOverrides, overrides);
        QFETCH(QString, device);
        QFETCH(bool, pacing);
        QFETCH(int, interval);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        if (!content.isNull()) {
            QVERIFY(WriteFile(dir.filePath(QStringLiteral("Data.ini")), content));
        }
        const settings::AppSettings settings(ini::AppFolderFrom(dir.path()));
        // Combines the stored device and pacing with the command line's overrides into the state
        // the transmitter is given.
        const xg::TransmitterState state = settings::StoredTransmitterState(settings, overrides);
        // Formats the device as "number name" when it is named and as "number" otherwise, to match
        // the device column.
        QCOMPARE(state.device.IsNamed()
                     ? QStringLiteral("%1 %2").arg(state.device.Number()).arg(state.device.Name())
                     : QString::number(state.device.Number()),
                 device);
        QCOMPARE(state.pacing.cablePacing, pacing);
        // The int column is turned into a std::chrono::milliseconds value, so two durations are
        // compared.
        QVERIFY(state.pacing.sysExInterval == std::chrono::milliseconds(interval));
    }
};

// A QCoreApplication is enough here, since the tests touch only files and settings, never a
// window.
QTEST_GUILESS_MAIN(PacingSettingsTest)
#include "test_pacing_settings.moc"
