#include "settings/app_settings.h"
#include "settings/ini.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray FileContent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void readProfileString_data();
    void readProfileString();
    void writeProfileString_data();
    void writeProfileString();
    void writeThenReadFile();
    void failedWriteChangesNothing_data();
    void failedWriteChangesNothing();
    void appFolderFrom_data();
    void appFolderFrom();
    void deviceNameBesideDevs_data();
    void deviceNameBesideDevs();
};

void TestSettings::readProfileString_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("expected");

    QByteArray longValue;
    while (longValue.size() < 300)
        longValue += "0123456789";
    longValue.truncate(300);

    QTest::newRow("plain") << QByteArray("[MIDI]\nDevs=-1\nMtun=0\n") << QByteArray("MIDI")
                           << QByteArray("Mtun") << QByteArray("0");
    QTest::newRow("names ignore case") << QByteArray("[midi]\nDEVS=3\n") << QByteArray("MiDi")
                                       << QByteArray("devs") << QByteArray("3");
    QTest::newRow("blanks around names and value")
        << QByteArray("  [ MIDI ]\t\n \tDevs \t=  3 4 \t\n") << QByteArray("MIDI")
        << QByteArray("Devs") << QByteArray("3 4");
    QTest::newRow("blanks around requested names")
        << QByteArray("[MIDI]\nDevs=3\n") << QByteArray(" MIDI\t") << QByteArray("\tDevs ")
        << QByteArray("3");
    QTest::newRow("value containing =") << QByteArray("[MIDI]\nName=a=b\n") << QByteArray("MIDI")
                                        << QByteArray("Name") << QByteArray("a=b");
    QTest::newRow("first duplicate key wins")
        << QByteArray("[MIDI]\nDevs=1\nDevs=2\n") << QByteArray("MIDI") << QByteArray("Devs")
        << QByteArray("1");
    QTest::newRow("first duplicate section is used")
        << QByteArray("[MIDI]\nA=1\n[Other]\n[MIDI]\nA=2\nDevs=2\n") << QByteArray("MIDI")
        << QByteArray("A") << QByteArray("1");
    QTest::newRow("key only in later duplicate section")
        << QByteArray("[MIDI]\nA=1\n[Other]\n[MIDI]\nDevs=2\n") << QByteArray("MIDI")
        << QByteArray("Devs") << QByteArray();
    QTest::newRow("key names are not prefixes")
        << QByteArray("[MIDI]\nDevsX=1\nDevs=2\n") << QByteArray("MIDI") << QByteArray("Devs")
        << QByteArray("2");
    QTest::newRow("section names are not prefixes")
        << QByteArray("[MIDI2]\nDevs=1\n[MIDI]\nDevs=2\n") << QByteArray("MIDI")
        << QByteArray("Devs") << QByteArray("2");
    QTest::newRow("line without = is skipped")
        << QByteArray("[MIDI]\nDevs\nDevs=4\n") << QByteArray("MIDI") << QByteArray("Devs")
        << QByteArray("4");
    QTest::newRow("CR LF") << QByteArray("[MIDI]\r\nDevs=3\r\nMtun=0\r\n") << QByteArray("MIDI")
                           << QByteArray("Devs") << QByteArray("3");
    QTest::newRow("last line without end") << QByteArray("[MIDI]\r\nDevs=3") << QByteArray("MIDI")
                                           << QByteArray("Devs") << QByteArray("3");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[MIDI]\nDevs=3\n")
                                     << QByteArray("MIDI") << QByteArray("Devs") << QByteArray("3");
    QTest::newRow("300-byte value cut to 254")
        << "[MIDI]\nLong=" + longValue + "\n"
        << QByteArray("MIDI") << QByteArray("Long") << longValue.left(254);
    QTest::newRow("empty value") << QByteArray("[MIDI]\nDevs=\nDevs=1\n") << QByteArray("MIDI")
                                 << QByteArray("Devs") << QByteArray();
    QTest::newRow("missing section") << QByteArray("[Other]\nDevs=1\n") << QByteArray("MIDI")
                                     << QByteArray("Devs") << QByteArray();
    QTest::newRow("missing key") << QByteArray("[MIDI]\nMtun=0\n") << QByteArray("MIDI")
                                 << QByteArray("Devs") << QByteArray();
    QTest::newRow("key outside its section")
        << QByteArray("Devs=0\n[Other]\nDevs=1\n[MIDI]\nMtun=0\n[Next]\nDevs=2\n")
        << QByteArray("MIDI") << QByteArray("Devs") << QByteArray();
    QTest::newRow("empty file") << QByteArray() << QByteArray("MIDI") << QByteArray("Devs")
                                << QByteArray();
}

void TestSettings::readProfileString() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, expected);

    QCOMPARE(ini::ReadProfileString(content, section, key), expected);
}

void TestSettings::writeProfileString_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray bom("\xEF\xBB\xBF");
    const QByteArray mixed("; top\r\nx = 1\r\n[midi]\r\n ; note\r\n  dEVS \t= 1 \r\n\t\r\n"
                           "[Next]\r\nDevs=2\r\n");

    QTest::newRow("replace in place")
        << QByteArray("[MIDI]\nDevs=1\nMtun=0\n") << QByteArray("MIDI") << QByteArray("Devs")
        << QByteArray("5") << QByteArray("[MIDI]\nDevs=5\nMtun=0\n");
    QTest::newRow("replace keeps other bytes")
        << mixed << QByteArray("MIDI") << QByteArray("Devs") << QByteArray("4")
        << QByteArray("; top\r\nx = 1\r\n[midi]\r\n ; note\r\n  dEVS \t= 4\r\n\t\r\n"
                      "[Next]\r\nDevs=2\r\n");
    QTest::newRow("replace first duplicate key")
        << QByteArray("[MIDI]\nDevs=1\nDevs=2\n") << QByteArray("MIDI") << QByteArray("Devs")
        << QByteArray("9") << QByteArray("[MIDI]\nDevs=9\nDevs=2\n");
    QTest::newRow("replace on last line without end")
        << QByteArray("[MIDI]\nDevs=1") << QByteArray("MIDI") << QByteArray("Devs")
        << QByteArray("5") << QByteArray("[MIDI]\nDevs=5");
    QTest::newRow("add before blank lines and next section")
        << QByteArray("[MIDI]\nDevs=1\n\n \n[Other]\nA=1\n") << QByteArray("MIDI")
        << QByteArray("Mtun") << QByteArray("0")
        << QByteArray("[MIDI]\nDevs=1\nMtun=0\n\n \n[Other]\nA=1\n");
    QTest::newRow("add keeps other bytes")
        << mixed << QByteArray("MIDI") << QByteArray("Mtun") << QByteArray("0")
        << QByteArray("; top\r\nx = 1\r\n[midi]\r\n ; note\r\n  dEVS \t= 1 \r\nMtun=0\r\n"
                      "\t\r\n[Next]\r\nDevs=2\r\n");
    QTest::newRow("add to section with only its header")
        << QByteArray("[MIDI]\n[Other]\n") << QByteArray("MIDI") << QByteArray("Mtun")
        << QByteArray("0") << QByteArray("[MIDI]\nMtun=0\n[Other]\n");
    QTest::newRow("add to first duplicate section")
        << QByteArray("[MIDI]\nA=1\n[Other]\n[MIDI]\nB=2\n") << QByteArray("MIDI")
        << QByteArray("Devs") << QByteArray("3")
        << QByteArray("[MIDI]\nA=1\nDevs=3\n[Other]\n[MIDI]\nB=2\n");
    QTest::newRow("add after last line without end")
        << QByteArray("[MIDI]\r\nDevs=1") << QByteArray("MIDI") << QByteArray("Mtun")
        << QByteArray("0") << QByteArray("[MIDI]\r\nDevs=1\r\nMtun=0\r\n");
    QTest::newRow("add section to file")
        << QByteArray("[Other]\nA=1\n") << QByteArray("MIDI") << QByteArray("Devs")
        << QByteArray("3") << QByteArray("[Other]\nA=1\n[MIDI]\nDevs=3\n");
    QTest::newRow("add section after last line without end")
        << QByteArray("[Other]\r\nA=1") << QByteArray("MIDI") << QByteArray("Devs")
        << QByteArray("3") << QByteArray("[Other]\r\nA=1\r\n[MIDI]\r\nDevs=3\r\n");
    QTest::newRow("create from empty") << QByteArray() << QByteArray("MIDI") << QByteArray("Devs")
                                       << QByteArray("3") << QByteArray("[MIDI]\nDevs=3\n");
    QTest::newRow("byte-order mark kept")
        << bom + "[MIDI]\r\nDevs=1\r\n"
        << QByteArray("MIDI") << QByteArray("Mtun") << QByteArray("0")
        << bom + "[MIDI]\r\nDevs=1\r\nMtun=0\r\n";
    QTest::newRow("file with only a byte-order mark")
        << bom << QByteArray("MIDI") << QByteArray("Devs") << QByteArray("3")
        << bom + "[MIDI]\nDevs=3\n";
}

void TestSettings::writeProfileString() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, expected);

    const QByteArray written = ini::WriteProfileString(content, section, key, value);
    QCOMPARE(written, expected);
    QCOMPARE(ini::ReadProfileString(written, section, key), value);
}

void TestSettings::writeThenReadFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = ini::AppFolderFrom(dir.path());
    ini::Settings settings(folder);
    QCOMPARE(settings.AppFolder(), folder);
    QCOMPARE(settings.FilePath(), dir.path() + QStringLiteral("/Data.ini"));

    QCOMPARE(settings.ReadSetting(QStringLiteral("MIDI"), QStringLiteral("Devs")), QString());

    const QString greeting = QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                               "e");
    QVERIFY(settings.WriteSetting(QStringLiteral("MIDI"), QStringLiteral("Devs"),
                                  QStringLiteral("-1")) != 0);
    QVERIFY(settings.WriteSetting(QStringLiteral("MIDI"), QStringLiteral("Mtun"),
                                  QStringLiteral("0")) != 0);
    QVERIFY(settings.WriteSetting(QStringLiteral("MIDI"), QStringLiteral("Devs"),
                                  QStringLiteral("2")) != 0);
    QVERIFY(settings.WriteSetting(QStringLiteral("Text"), greeting, greeting) != 0);

    QCOMPARE(settings.ReadSetting(QStringLiteral("MIDI"), QStringLiteral("Devs")),
             QStringLiteral("2"));
    QCOMPARE(settings.ReadSetting(QStringLiteral("midi"), QStringLiteral("MTUN")),
             QStringLiteral("0"));
    QCOMPARE(settings.ReadSetting(QStringLiteral("Text"), greeting), greeting);
    QCOMPARE(FileContent(settings.FilePath()), QByteArray("[MIDI]\nDevs=2\nMtun=0\n[Text]\n") +
                                                   greeting.toUtf8() + '=' + greeting.toUtf8() +
                                                   '\n');
    // The temporary file was renamed over Data.ini, not left beside it.
    QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("Data.ini")});

    // Nothing is cached: a change made by someone else is seen at once.
    QVERIFY(WriteFile(settings.FilePath(), "[MIDI]\r\nDevs=7\r\n"));
    QCOMPARE(settings.ReadSetting(QStringLiteral("MIDI"), QStringLiteral("Devs")),
             QStringLiteral("7"));
    QVERIFY(settings.WriteSetting(QStringLiteral("MIDI"), QStringLiteral("Mtun"),
                                  QStringLiteral("1")) != 0);
    QCOMPARE(FileContent(settings.FilePath()), QByteArray("[MIDI]\r\nDevs=7\r\nMtun=1\r\n"));
}

void TestSettings::failedWriteChangesNothing_data() {
    // Tests run as root, so folders are made unusable by their shape, not by
    // their permissions.
    QTest::addColumn<QString>("regularFile");
    QTest::addColumn<QString>("subfolder");
    QTest::addColumn<QString>("appFolder");

    QTest::newRow("folder is a regular file") << "x"
                                              << ""
                                              << "x/";
    QTest::newRow("folder missing") << ""
                                    << ""
                                    << "missing/";
    QTest::newRow("Data.ini is a folder") << ""
                                          << "Data.ini"
                                          << "";
}

void TestSettings::failedWriteChangesNothing() {
    QFETCH(QString, regularFile);
    QFETCH(QString, subfolder);
    QFETCH(QString, appFolder);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path() + QLatin1Char('/');
    const QByteArray keep("[MIDI]\nDevs=1\n");
    if (!regularFile.isEmpty())
        QVERIFY(WriteFile(root + regularFile, keep));
    if (!subfolder.isEmpty())
        QVERIFY(QDir(root).mkdir(subfolder));
    const QStringList before = Entries(root);

    ini::Settings settings(root + appFolder);
    QCOMPARE(
        settings.WriteSetting(QStringLiteral("MIDI"), QStringLiteral("Devs"), QStringLiteral("2")),
        0);
    QCOMPARE(settings.ReadSetting(QStringLiteral("MIDI"), QStringLiteral("Devs")), QString());

    QCOMPARE(Entries(root), before);
    if (!regularFile.isEmpty())
        QCOMPARE(FileContent(root + regularFile), keep);
    if (!subfolder.isEmpty())
        QVERIFY(QFileInfo(root + subfolder).isDir());
}

void TestSettings::appFolderFrom_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("no separator at the end") << "/usr/bin"
                                             << "/usr/bin/";
    QTest::newRow("separator at the end") << "/usr/bin/"
                                          << "/usr/bin/";
}

void TestSettings::appFolderFrom() {
    QFETCH(QString, folder);
    QFETCH(QString, expected);

    QCOMPARE(ini::AppFolderFrom(folder), expected);
}

void TestSettings::deviceNameBesideDevs_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("kept"); // stored as it is; else stored empty
    QTest::newRow("ALSA port") << "Midi Through:Midi Through Port-0" << true;
    QTest::newRow("JACK port with odd characters") << "a2j:Synth [20] (playback): in;=#" << true;
    QTest::newRow("not ASCII") << QString::fromUtf8("シンセ:入力") << true;
    QTest::newRow("empty: the MIDI Mapper") << "" << true;
    QTest::newRow("254 bytes") << QString(254, u'x') << true;
    QTest::newRow("255 bytes") << QString(255, u'x') << false;
    QTest::newRow("127 characters of two bytes each") << QString(127, QChar(0x00E9)) << true;
    QTest::newRow("128 characters of two bytes each") << QString(128, QChar(0x00E9)) << false;
    QTest::newRow("a line break") << "Synth\nB" << false;
    QTest::newRow("a carriage return") << "Synth\rB" << false;
}

// The chosen device's name goes to section "Zunovar" beside "Devs" and
// reads back exactly; a name the file cannot give back whole is not stored
// at all, so that no cut name ever stands for a device.
void TestSettings::deviceNameBesideDevs() {
    QFETCH(QString, name);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Data.ini"));
    QVERIFY(WriteFile(path, "[MIDI]\nDevs=2\nMtun=1\n[Zunovar]\nDevice=Old Synth\n"));
    settings::AppSettings settings(ini::AppFolderFrom(dir.path()));
    QCOMPARE(settings.OutputDeviceName(), QStringLiteral("Old Synth"));

    QCOMPARE(settings.SetOutputDeviceName(name), kept);

    QCOMPARE(settings.OutputDeviceName(), kept ? name : QString());
    QCOMPARE(settings.OutputDevice(), std::optional<std::int16_t>{2});
    QCOMPARE(settings.TuningUnit(), std::int16_t{1});
    const QByteArray stored = kept ? name.toUtf8() : QByteArray();
    QCOMPARE(FileContent(path), "[MIDI]\nDevs=2\nMtun=1\n[Zunovar]\nDevice=" + stored + '\n');
}

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
