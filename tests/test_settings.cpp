// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/app_settings.h"
#include "settings/ini.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the whole file, or an empty array when the file cannot be opened, so a missing file and
// an empty file compare the same.
QByteArray FileContent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if the file opened and every byte was written; opening with WriteOnly empties an
// existing file first.
bool WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Lists every name in the folder, hidden and system entries included but not . and .., so a
// temporary file left behind shows up when two listings are compared.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

// QTest runs each test slot once per row added by its _data slot, and QFETCH pulls that row's
// columns by name and type.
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
    void setterKeepsItsWord_data();
    void setterKeepsItsWord();
    void unholdableValueRefused_data();
    void unholdableValueRefused();
};

// Each row gives the raw file bytes, the section and key asked for, and the exact bytes
// ReadProfileString must return; an empty expected array stands both for "not found" and for an
// empty value.
void TestSettings::readProfileString_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("expected");

    // 30 rounds of ten digits give exactly 300 bytes, longer than the 254 the reader returns.
    QByteArray longValue;
    while (longValue.size() < 300)
        longValue += "0123456789";
    longValue.truncate(300);

    QTest::newRow("plain") << QByteArray("[MIDI]\nDevs=-1\nMtun=0\n") << QByteArray("MIDI")
                           << QByteArray("Mtun") << QByteArray("0");
    // Section and key names match without regard to case.
    QTest::newRow("names ignore case") << QByteArray("[midi]\nDEVS=3\n") << QByteArray("MiDi")
                                       << QByteArray("devs") << QByteArray("3");
    // Blanks and tabs before the header, inside its brackets, and around key and value are
    // dropped, but the blank inside "3 4" stays.
    QTest::newRow("blanks around names and value")
        << QByteArray("  [ MIDI ]\t\n \tDevs \t=  3 4 \t\n") << QByteArray("MIDI")
        << QByteArray("Devs") << QByteArray("3 4");
    // The requested names are trimmed the same way as the file's names.
    QTest::newRow("blanks around requested names")
        << QByteArray("[MIDI]\nDevs=3\n") << QByteArray(" MIDI\t") << QByteArray("\tDevs ")
        << QByteArray("3");
    // Only the first = splits key from value, so "a=b" comes back whole.
    QTest::newRow("value containing =") << QByteArray("[MIDI]\nName=a=b\n") << QByteArray("MIDI")
                                        << QByteArray("Name") << QByteArray("a=b");
    QTest::newRow("first duplicate key wins")
        << QByteArray("[MIDI]\nDevs=1\nDevs=2\n") << QByteArray("MIDI") << QByteArray("Devs")
        << QByteArray("1");
    // Only the first section of a given name is searched; the next row shows that a key found only
    // in a later repeat of it is not found at all.
    QTest::newRow("first duplicate section is used")
        << QByteArray("[MIDI]\nA=1\n[Other]\n[MIDI]\nA=2\nDevs=2\n") << QByteArray("MIDI")
        << QByteArray("A") << QByteArray("1");
    QTest::newRow("key only in later duplicate section")
        << QByteArray("[MIDI]\nA=1\n[Other]\n[MIDI]\nDevs=2\n") << QByteArray("MIDI")
        << QByteArray("Devs") << QByteArray();
    // A key must match whole: "DevsX" is not taken for "Devs", and the search goes on to the next
    // line.
    QTest::newRow("key names are not prefixes")
        << QByteArray("[MIDI]\nDevsX=1\nDevs=2\n") << QByteArray("MIDI") << QByteArray("Devs")
        << QByteArray("2");
    // Section names are matched whole in the same way, so [MIDI2] is passed over.
    QTest::newRow("section names are not prefixes")
        << QByteArray("[MIDI2]\nDevs=1\n[MIDI]\nDevs=2\n") << QByteArray("MIDI")
        << QByteArray("Devs") << QByteArray("2");
    // A line with no = is not a key line, even if its text equals the key, and the search goes on.
    QTest::newRow("line without = is skipped")
        << QByteArray("[MIDI]\nDevs\nDevs=4\n") << QByteArray("MIDI") << QByteArray("Devs")
        << QByteArray("4");
    QTest::newRow("CR LF") << QByteArray("[MIDI]\r\nDevs=3\r\nMtun=0\r\n") << QByteArray("MIDI")
                           << QByteArray("Devs") << QByteArray("3");
    QTest::newRow("last line without end") << QByteArray("[MIDI]\r\nDevs=3") << QByteArray("MIDI")
                                           << QByteArray("Devs") << QByteArray("3");
    // A lone CR ends a line just as LF or CR LF does.
    QTest::newRow("a CR alone ends a line")
        << QByteArray("[MIDI]\rDevs=3\rMtun=1\r") << QByteArray("MIDI") << QByteArray("Mtun")
        << QByteArray("1");
    // A header ended by a lone CR at the very end of the file is still a header, but its section
    // holds no keys.
    QTest::newRow("CR alone at the end of a header")
        << QByteArray("[Other]\nDevs=1\n[MIDI]\r") << QByteArray("MIDI") << QByteArray("Devs")
        << QByteArray();
    // A UTF-8 byte-order mark at the start of the file is passed over before the first header.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[MIDI]\nDevs=3\n")
                                     << QByteArray("MIDI") << QByteArray("Devs") << QByteArray("3");
    // Values longer than 254 bytes come back cut to their first 254 bytes; writers refuse 255-byte
    // values so that nothing written is cut on reading.
    QTest::newRow("300-byte value cut to 254")
        << "[MIDI]\nLong=" + longValue + "\n"
        << QByteArray("MIDI") << QByteArray("Long") << longValue.left(254);
    // The first Devs has an empty value and wins; the later Devs=1 is not consulted, so an empty
    // value does not mean "keep looking".
    QTest::newRow("empty value") << QByteArray("[MIDI]\nDevs=\nDevs=1\n") << QByteArray("MIDI")
                                 << QByteArray("Devs") << QByteArray();
    QTest::newRow("missing section") << QByteArray("[Other]\nDevs=1\n") << QByteArray("MIDI")
                                     << QByteArray("Devs") << QByteArray();
    QTest::newRow("missing key") << QByteArray("[MIDI]\nMtun=0\n") << QByteArray("MIDI")
                                 << QByteArray("Devs") << QByteArray();
    // A key before any header, in another section, or after the next header does not count for
    // MIDI.
    QTest::newRow("key outside its section")
        << QByteArray("Devs=0\n[Other]\nDevs=1\n[MIDI]\nMtun=0\n[Next]\nDevs=2\n")
        << QByteArray("MIDI") << QByteArray("Devs") << QByteArray();
    QTest::newRow("empty file") << QByteArray() << QByteArray("MIDI") << QByteArray("Devs")
                                << QByteArray();
}

// QCOMPARE of QByteArray treats a null array and an empty one as equal, so "not found" rows pass
// whichever the reader returns.
void TestSettings::readProfileString() {
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, section);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, expected);

    QCOMPARE(ini::ReadProfileString(content, section, key), expected);
}

// Each row gives the file bytes before the write and the whole file expected after it; every byte
// outside the changed or added line must stay as it was.
void TestSettings::writeProfileString_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray bom("\xEF\xBB\xBF");
    // Mixes a comment line, a key before any header, a lower-case header, an indented comment, a
    // padded key in odd case, a line holding only a tab, and CR LF ends, to show that a write
    // touches only its own line.
    const QByteArray mixed("; top\r\nx = 1\r\n[midi]\r\n ; note\r\n  dEVS \t= 1 \r\n\t\r\n"
                           "[Next]\r\nDevs=2\r\n");

    QTest::newRow("replace in place")
        << QByteArray("[MIDI]\nDevs=1\nMtun=0\n") << QByteArray("MIDI") << QByteArray("Devs")
        << QByteArray("5") << QByteArray("[MIDI]\nDevs=5\nMtun=0\n");
    // Only the old value and the blanks after it are replaced: "  dEVS \t= 1 " becomes "  dEVS \t=
    // 4", keeping the key's spelling and the spacing around =.
    QTest::newRow("replace keeps other bytes")
        << mixed << QByteArray("MIDI") << QByteArray("Devs") << QByteArray("4")
        << QByteArray("; top\r\nx = 1\r\n[midi]\r\n ; note\r\n  dEVS \t= 4\r\n\t\r\n"
                      "[Next]\r\nDevs=2\r\n");
    // Only the first of two equal keys is changed, the one ReadProfileString returns.
    QTest::newRow("replace first duplicate key")
        << QByteArray("[MIDI]\nDevs=1\nDevs=2\n") << QByteArray("MIDI") << QByteArray("Devs")
        << QByteArray("9") << QByteArray("[MIDI]\nDevs=9\nDevs=2\n");
    // Replacing a value on a last line that has no end adds no line end.
    QTest::newRow("replace on last line without end")
        << QByteArray("[MIDI]\nDevs=1") << QByteArray("MIDI") << QByteArray("Devs")
        << QByteArray("5") << QByteArray("[MIDI]\nDevs=5");
    // A new key goes right after the section's last key line, before the blank lines that lead to
    // the next header.
    QTest::newRow("add before blank lines and next section")
        << QByteArray("[MIDI]\nDevs=1\n\n \n[Other]\nA=1\n") << QByteArray("MIDI")
        << QByteArray("Mtun") << QByteArray("0")
        << QByteArray("[MIDI]\nDevs=1\nMtun=0\n\n \n[Other]\nA=1\n");
    // Mtun=0 lands after the dEVS line and before the tab-only line, ending in CR LF because the
    // file's first line ends that way.
    QTest::newRow("add keeps other bytes")
        << mixed << QByteArray("MIDI") << QByteArray("Mtun") << QByteArray("0")
        << QByteArray("; top\r\nx = 1\r\n[midi]\r\n ; note\r\n  dEVS \t= 1 \r\nMtun=0\r\n"
                      "\t\r\n[Next]\r\nDevs=2\r\n");
    // In a section with only its header, the new line goes straight after the header.
    QTest::newRow("add to section with only its header")
        << QByteArray("[MIDI]\n[Other]\n") << QByteArray("MIDI") << QByteArray("Mtun")
        << QByteArray("0") << QByteArray("[MIDI]\nMtun=0\n[Other]\n");
    // A new key goes into the first of two same-named sections, the one the reader searches.
    QTest::newRow("add to first duplicate section")
        << QByteArray("[MIDI]\nA=1\n[Other]\n[MIDI]\nB=2\n") << QByteArray("MIDI")
        << QByteArray("Devs") << QByteArray("3")
        << QByteArray("[MIDI]\nA=1\nDevs=3\n[Other]\n[MIDI]\nB=2\n");
    // An unended last line first gets the file's line end (CR LF here), and the added line gets
    // one too.
    QTest::newRow("add after last line without end")
        << QByteArray("[MIDI]\r\nDevs=1") << QByteArray("MIDI") << QByteArray("Mtun")
        << QByteArray("0") << QByteArray("[MIDI]\r\nDevs=1\r\nMtun=0\r\n");
    // A missing section is added at the end of the file: its header, then the key.
    QTest::newRow("add section to file")
        << QByteArray("[Other]\nA=1\n") << QByteArray("MIDI") << QByteArray("Devs")
        << QByteArray("3") << QByteArray("[Other]\nA=1\n[MIDI]\nDevs=3\n");
    QTest::newRow("add section after last line without end")
        << QByteArray("[Other]\r\nA=1") << QByteArray("MIDI") << QByteArray("Devs")
        << QByteArray("3") << QByteArray("[Other]\r\nA=1\r\n[MIDI]\r\nDevs=3\r\n");
    // Every line end is kept; an added line takes that of the file's first
    // line that has one.
    QTest::newRow("CR alone: header at the end")
        << QByteArray("[MIDI]\r") << QByteArray("MIDI") << QByteArray("Devs") << QByteArray("5")
        << QByteArray("[MIDI]\rDevs=5\r");
    // The first line ends in LF, so the added line ends in LF, while Mtun=1 keeps its own lone CR.
    QTest::newRow("CR alone: add after the last key")
        << QByteArray("[MIDI]\nMtun=1\r") << QByteArray("MIDI") << QByteArray("Devs")
        << QByteArray("1") << QByteArray("[MIDI]\nMtun=1\rDevs=1\n");
    QTest::newRow("CR alone: replace keeps it")
        << QByteArray("[MIDI]\rDevs=1\rMtun=0\r") << QByteArray("MIDI") << QByteArray("Devs")
        << QByteArray("7") << QByteArray("[MIDI]\rDevs=7\rMtun=0\r");
    QTest::newRow("CR alone: new section after it")
        << QByteArray("[Other]\rA=1\r") << QByteArray("MIDI") << QByteArray("Devs")
        << QByteArray("3") << QByteArray("[Other]\rA=1\r[MIDI]\rDevs=3\r");
    // The first line ends in CR LF, so both the unended C=3 and the new D=4 get CR LF; A and B
    // keep their own ends.
    QTest::newRow("mixed ends each kept")
        << QByteArray("[MIDI]\r\nA=1\rB=2\nC=3") << QByteArray("MIDI") << QByteArray("D")
        << QByteArray("4") << QByteArray("[MIDI]\r\nA=1\rB=2\nC=3\r\nD=4\r\n");
    // The first line's end is a lone CR, but the added line sits just before a blank line that
    // ends in LF; a lone CR there would be read with that LF as one CR LF and the blank line would
    // vanish, so the added line ends in CR LF instead.
    QTest::newRow("added CR does not join the next line's LF")
        << QByteArray("; a\r[MIDI]\nA=1\n\n[Other]\r") << QByteArray("MIDI") << QByteArray("B")
        << QByteArray("2") << QByteArray("; a\r[MIDI]\nA=1\nB=2\r\n\n[Other]\r");
    // With no line end in the file to copy, new lines end in LF.
    QTest::newRow("create from empty") << QByteArray() << QByteArray("MIDI") << QByteArray("Devs")
                                       << QByteArray("3") << QByteArray("[MIDI]\nDevs=3\n");
    // The byte-order mark stays at the start, and the added line copies the CR LF of the first
    // line.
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

    // Besides the exact bytes, the written value must read back through ReadProfileString, tying
    // the writer to the reader's rules.
    const QByteArray written = ini::WriteProfileString(content, section, key, value);
    QCOMPARE(written, expected);
    QCOMPARE(ini::ReadProfileString(written, section, key), value);
}

void TestSettings::writeThenReadFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // AppFolderFrom adds the trailing separator that Settings appends "Data.ini" to, as FilePath
    // shows.
    const QString folder = ini::AppFolderFrom(dir.path());
    ini::Settings settings(folder);
    QCOMPARE(settings.AppFolder(), folder);
    QCOMPARE(settings.FilePath(), dir.path() + QStringLiteral("/Data.ini"));

    // Before any write the file does not exist, and reading gives an empty string.
    QCOMPARE(settings.ReadSetting(QStringLiteral("MIDI"), QStringLiteral("Devs")), QString());

    // The non-ASCII text is split into two literals so that the last hex escape does not take the
    // following letter as one more hex digit.
    const QString greeting = QString::fromUtf8("Gr\xC3\xBC\xC3\x9F"
                                               "e");
    // WriteSetting returns nonzero when the value was stored and 0 when it was refused or the
    // write failed.
    QVERIFY(settings.WriteSetting(QStringLiteral("MIDI"), QStringLiteral("Devs"),
                                  QStringLiteral("-1")) != 0);
    QVERIFY(settings.WriteSetting(QStringLiteral("MIDI"), QStringLiteral("Mtun"),
                                  QStringLiteral("0")) != 0);
    // Writing Devs again replaces it in place, so the file keeps the order Devs, Mtun.
    QVERIFY(settings.WriteSetting(QStringLiteral("MIDI"), QStringLiteral("Devs"),
                                  QStringLiteral("2")) != 0);
    QVERIFY(settings.WriteSetting(QStringLiteral("Text"), greeting, greeting) != 0);

    QCOMPARE(settings.ReadSetting(QStringLiteral("MIDI"), QStringLiteral("Devs")),
             QStringLiteral("2"));
    QCOMPARE(settings.ReadSetting(QStringLiteral("midi"), QStringLiteral("MTUN")),
             QStringLiteral("0"));
    QCOMPARE(settings.ReadSetting(QStringLiteral("Text"), greeting), greeting);
    // The file holds the text as UTF-8 bytes, with LF ends because it was created from nothing.
    QCOMPARE(FileContent(settings.FilePath()), QByteArray("[MIDI]\nDevs=2\nMtun=0\n[Text]\n") +
                                                   greeting.toUtf8() + '=' + greeting.toUtf8() +
                                                   '\n');
    // The temporary file was renamed over Data.ini, not left beside it.
    QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("Data.ini")});

    // Nothing is cached: a change made by someone else is seen at once.
    QVERIFY(WriteFile(settings.FilePath(), "[MIDI]\r\nDevs=7\r\n"));
    QCOMPARE(settings.ReadSetting(QStringLiteral("MIDI"), QStringLiteral("Devs")),
             QStringLiteral("7"));
    // The write into the file changed from outside keeps that file's CR LF ends for the added
    // line.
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

    // "x/" names a folder inside a plain file, "missing/" a folder that does not exist, and an
    // empty appFolder makes the root the app folder while Data.ini there is itself a folder.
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

// A failed write must return 0, leave nothing to read, leave the root's listing unchanged (no
// temporary file), and leave the plain file and the folder as they were.
void TestSettings::failedWriteChangesNothing() {
    QFETCH(QString, regularFile);
    QFETCH(QString, subfolder);
    QFETCH(QString, appFolder);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The root ends in a separator so that appFolder can be appended directly.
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

// AppFolderFrom ends the folder in exactly one separator: "/usr/bin" gains one, while "/" and
// "/usr/bin/" stay as they are.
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
    QTest::addColumn<bool>("kept"); // stored as it is; else refused
    QTest::newRow("ALSA port") << "Midi Through:Midi Through Port-0" << true;
    QTest::newRow("JACK port with odd characters") << "a2j:Synth [20] (playback): in;=#" << true;
    QTest::newRow("not ASCII") << QString::fromUtf8("シンセ:入力") << true;
    QTest::newRow("empty: the MIDI Mapper") << "" << true;
    // Kept up to 254 bytes, the most the reader gives back; 255 bytes would come back cut.
    QTest::newRow("254 bytes") << QString(254, u'x') << true;
    QTest::newRow("255 bytes") << QString(255, u'x') << false;
    // The limit counts UTF-8 bytes, not characters: 127 two-byte characters are 254 bytes and
    // kept, 128 are 256 and refused.
    QTest::newRow("127 characters of two bytes each") << QString(127, QChar(0x00E9)) << true;
    QTest::newRow("128 characters of two bytes each") << QString(128, QChar(0x00E9)) << false;
    // A CR or LF would end the line early, so the rest would not read back as part of the name.
    QTest::newRow("a line break") << "Synth\nB" << false;
    QTest::newRow("a carriage return") << "Synth\rB" << false;
    QTest::newRow("blanks inside") << "Synth  B" << true;
    // The reader trims blanks and tabs at either end, so a name with them would not read back the
    // same.
    QTest::newRow("only a blank") << " " << false;
    QTest::newRow("a blank at the end") << "name " << false;
    QTest::newRow("a blank at the start") << " name" << false;
    QTest::newRow("a tab at the start") << "\tname" << false;
    QTest::newRow("a blank, then a byte-order mark")
        << QString::fromUtf8(" \xEF\xBB\xBFname") << false;
    QTest::newRow("a byte-order mark at the start")
        << QString::fromUtf8("\xEF\xBB\xBFname") << true;
    // A lone surrogate cannot be encoded as UTF-8 and read back unchanged, so the name is refused.
    QTest::newRow("a lone surrogate") << QString(QChar(0xD800)) + "name" << false;
}

// The chosen device's name goes to section "Zunovar" beside "Devs" and
// reads back exactly; a name the file cannot give back whole is refused and
// the file stays as it was, so that no cut name ever stands for a device.
void TestSettings::deviceNameBesideDevs() {
    QFETCH(QString, name);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Data.ini"));
    // Devs, Mtun and an old Device are present, so the test shows the neighbours stay the same
    // whether the new name is kept or refused.
    const QByteArray before("[MIDI]\nDevs=2\nMtun=1\n[Zunovar]\nDevice=Old Synth\n");
    QVERIFY(WriteFile(path, before));
    settings::AppSettings settings(ini::AppFolderFrom(dir.path()));
    QCOMPARE(settings.OutputDeviceName(), QStringLiteral("Old Synth"));

    QCOMPARE(settings.SetOutputDeviceName(name), kept);

    // On a refusal the old name still reads back.
    QCOMPARE(settings.OutputDeviceName(), kept ? name : QStringLiteral("Old Synth"));
    QCOMPARE(settings.OutputDevice(), std::optional<std::int16_t>{2});
    QCOMPARE(settings.TuningUnit(), std::int16_t{1});
    // A kept name replaces the Device line in place, with every other byte as before; a refusal
    // leaves every byte.
    QCOMPARE(FileContent(path),
             kept ? "[MIDI]\nDevs=2\nMtun=1\n[Zunovar]\nDevice=" + name.toUtf8() + '\n' : before);
}

namespace {

// Everything AppSettings reads, to compare before and after a write.
struct Readings {
    std::optional<std::int16_t> device;
    QString name;
    std::int16_t unit;
    bool hertz;
    bool preview;
    bool keep;
    // The defaulted == compares field by field, so one changed setting fails the compare.
    bool operator==(const Readings&) const = default;
};

Readings ReadAll(const settings::AppSettings& s) {
    return {s.OutputDevice(), s.OutputDeviceName(), s.TuningUnit(), s.TuningUnitStoredAsHertz(),
            s.PreviewShown(), s.KeepDisplay()};
}

// QCOMPARE finds this overload by argument-dependent lookup, since Readings is in the same
// namespace, and prints it when two Readings differ; the flags print as 0 or 1.
char* toString(const Readings& r) { // for QCOMPARE
    return QTest::toString(QStringLiteral("Devs=%1 Device=\"%2\" Mtun=%3 (hertz %4) Preview=%5 "
                                          "Keep=%6")
                               .arg(r.device ? QString::number(*r.device) : QStringLiteral("none"))
                               .arg(r.name)
                               .arg(r.unit)
                               .arg(r.hertz)
                               .arg(r.preview)
                               .arg(r.keep));
}

} // namespace

void TestSettings::setterKeepsItsWord_data() {
    // Hex keeps CR bytes and the byte-order mark exact in the table; the test turns it back into
    // bytes with fromHex.
    QTest::addColumn<QByteArray>("content"); // Data.ini before, as hex
    // The first word names the setter; everything after the first space is the value, so a device
    // name may hold blanks.
    QTest::addColumn<QString>("write");      // setter and value: "Devs 5", "Keep 1", ...

    // Files whose last line ends in a CR alone (no LF), where a write once
    // turned that CR into part of a CR LF and so changed what an old line meant.
    QTest::newRow("[MIDI] CR, Devs") << QByteArray("5b4d4944495d0d") << "Devs 5";
    QTest::newRow("[Zunovar] CR, Keep") << QByteArray("5b5a756e6f7661725d0d") << "Keep 1";
    QTest::newRow("Mtun=1 CR, Preview")
        << QByteArray("5b4d4944495d0a4d74756e3d310d") << "Preview 1";
    QTest::newRow("Mtun=1 CR, Devs") << QByteArray("5b4d4944495d0a4d74756e3d310d") << "Devs 1";
    // Line ends of every kind, and none at the end.
    QTest::newRow("CR alone throughout")
        << QByteArray("[MIDI]\rDevs=2\rMtun=1\r[Zunovar]\rKeep=1").toHex() << "Mtun 0";
    QTest::newRow("CR LF, no end after the last line")
        << QByteArray("[MIDI]\r\nDevs=2\r\n[Zunovar]\r\nDevice=Synth").toHex() << "Preview 1";
    QTest::newRow("mixed, new section")
        << QByteArray("[MIDI]\nDevs=3\rMtun=1\r\n").toHex() << "Device Other Synth";
    QTest::newRow("byte-order mark and CR alone")
        << QByteArray("\xEF\xBB\xBF[Zunovar]\r").toHex() << "Device Synth";
    // An empty hex string gives an empty Data.ini.
    QTest::newRow("empty file") << QByteArray() << "Keep 1";
}

// A setter that says it stored its value has: the value reads back, and
// every other setting reads as it did before.
void TestSettings::setterKeepsItsWord() {
    QFETCH(QByteArray, content);
    QFETCH(QString, write);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(WriteFile(dir.filePath(QStringLiteral("Data.ini")), QByteArray::fromHex(content)));
    settings::AppSettings settings(ini::AppFolderFrom(dir.path()));

    // The expected readings start as everything the file holds now, and only the field the setter
    // targets is changed below, so any other setting that moves fails the compare.
    Readings expected = ReadAll(settings);
    const QString what = write.section(u' ', 0, 0);
    // section(u' ', 1) takes everything after the first space, so "Device Other Synth" gives
    // "Other Synth".
    const QString value = write.section(u' ', 1);
    // toInt gives 0 for text that is not a number; the number is used only by the numeric and
    // on/off setters.
    const auto number = static_cast<std::int16_t>(value.toInt());
    bool stored = false;
    if (what == QLatin1String("Devs")) {
        stored = settings.SetOutputDevice(number);
        expected.device = number;
    } else if (what == QLatin1String("Device")) {
        stored = settings.SetOutputDeviceName(value);
        expected.name = value;
    } else if (what == QLatin1String("Mtun")) {
        stored = settings.SetTuningUnit(number);
        expected.unit = number;
        // After setting Mtun, the hertz reading is expected to be true exactly when the unit is 1.
        expected.hertz = number == 1;
    } else if (what == QLatin1String("Preview")) {
        stored = settings.SetPreviewShown(number == 1);
        expected.preview = number == 1;
    } else if (what == QLatin1String("Keep")) {
        stored = settings.SetKeepDisplay(number == 1);
        expected.keep = number == 1;
    } else {
        // QFAIL ends the test function here, so a misspelt setter in the table cannot pass.
        QFAIL("unknown setter in the table");
    }
    // Every row's value is one the file can hold, so a refusal here is a failure.
    QVERIFY(stored);
    QCOMPARE(ReadAll(settings), expected);
}

void TestSettings::unholdableValueRefused_data() {
    QTest::addColumn<QString>("value");
    // Each value breaks a reader rule: end blanks are trimmed, a CR or LF would start a new header
    // or key line, and 255 bytes would come back cut to 254.
    QTest::newRow("blank at the start") << " 1";
    QTest::newRow("tab at the end") << "1\t";
    QTest::newRow("LF") << "1\n[MIDI]";
    QTest::newRow("CR") << "1\rDevs=4";
    QTest::newRow("255 bytes") << QString(255, u'1');
}

// The plain settings file refuses a value it could not give back, for any
// key, and leaves the file alone.
void TestSettings::unholdableValueRefused() {
    QFETCH(QString, value);
    // The refusal is checked both directly and through WriteSetting, with a key the file does not
    // hold yet.
    QVERIFY(!ini::HoldsExactly(value));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray before("[MIDI]\r\nDevs=1\r\n");
    ini::Settings settings(ini::AppFolderFrom(dir.path()));
    // The file is written after Settings is built, which works because Settings reads the file at
    // each call.
    QVERIFY(WriteFile(settings.FilePath(), before));

    QCOMPARE(settings.WriteSetting(QStringLiteral("MIDI"), QStringLiteral("Mtun"), value), 0);
    QCOMPARE(FileContent(settings.FilePath()), before);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
