// SPDX-License-Identifier: GPL-3.0-or-later
// System exclusive files: splitting them into messages with strict checks,
// hostile files, what a file holds for the display, and saving the picture
// and letters.

#include "display/gs_display.h"
#include "display/xg_display.h"
#include "files/file_access.h"
#include "files/image_import.h"
#include "files/syx_file.h"
#include "support/byte_text.h"
#include "support/letters_message.h"
#include "support/non_regular_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <unistd.h>

using testing::Join;
using testing::Raw;

namespace {

// The bitmap message written out byte by byte: header, 48 data bytes, F7.
xg::Bytes BitmapMessage(const xg::Bytes& data) {
    // Seven header bytes, then the data, then F7: with 48 data bytes the message is 56 bytes. The
    // 55- and 57-byte cases below are measured against this length.
    return Join({{0xF0, 0x43, 0x10, 0x4C, 0x07, 0x00, 0x00}, data, {0xF7}});
}

// A picture with only the top-left dot (bit 6 of the first data byte).
xg::Bytes TopLeftBitmap() {
    // All 48 data bytes are zero except the first, so exactly one dot is lit.
    xg::Bytes data(48, 0x00);
    data[0] = 0x40;
    return BitmapMessage(data);
}

// The Picture that TopLeftBitmap stands for, for comparing what was read and for saving.
display::Picture TopLeftDots() {
    display::Picture dots;
    dots.SetDot(0, 0, true);
    return dots;
}

// Each char is copied as one byte, with no change of encoding, up to the terminating NUL, so the
// text should be plain ASCII. testing::LettersMessage wraps the bytes into the message.
xg::Bytes Letters(const char* text) {
    xg::Bytes bytes;
    for (const char* c = text; *c != '\0'; ++c) {
        bytes.push_back(static_cast<std::uint8_t>(*c));
    }
    return testing::LettersMessage(bytes);
}

// Nine bytes long, so in the rows below a byte right after it sits at offset 9.
const xg::Bytes kXgOn{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};

// False when the file cannot be opened or fewer bytes were written than given.
bool WriteRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An empty array when the file cannot be opened, so a comparison against the expected bytes fails
// then too.
QByteArray ReadRaw(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SyxFileTest : public QObject {
    Q_OBJECT

private slots:
    void split_data() {
        QTest::addColumn<xg::Bytes>("data");
        QTest::addColumn<std::vector<xg::Bytes>>("messages");

        QTest::newRow("one message") << kXgOn << std::vector<xg::Bytes>{kXgOn};
        // F0 directly followed by F7 is a whole message with no data bytes.
        QTest::newRow("the shortest message")
            << xg::Bytes{0xF0, 0xF7} << std::vector<xg::Bytes>{{0xF0, 0xF7}};
        QTest::newRow("three back to back")
            << Join({kXgOn, TopLeftBitmap(), {0xF0, 0x7F, 0xF7}})
            << std::vector<xg::Bytes>{kXgOn, TopLeftBitmap(), {0xF0, 0x7F, 0xF7}};
    }
    void split() {
        QFETCH(xg::Bytes, data);
        QFETCH(std::vector<xg::Bytes>, messages);
        const files::Result<std::vector<xg::Bytes>> result = files::SplitSysEx(data);
        QVERIFY(result.ok());
        QVERIFY(result.value() == messages);
    }

    // Hostile files, each refused with its reason and the place of the fault.
    void hostile_data() {
        // An offset or byte of -1 means the problem has no single place, as for an empty or
        // oversized file.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<files::Problem>("problem");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<int>("byte");

        using P = files::Problem;
        QTest::newRow("empty") << QByteArray() << P::Empty << qint64{-1} << -1;
        QTest::newRow("only F7") << Raw({0xF7}) << P::NoMessageStart << qint64{0} << 0xF7;
        // The text begins with the letter 'F', byte 46 in hex, not F0, so the fault is at offset 0
        // and that letter is the byte shown.
        QTest::newRow("text") << QByteArray("F0 43 F7") << P::NoMessageStart << qint64{0} << 0x46;
        QTest::newRow("F0 without F7")
            << Raw({0xF0, 0x43, 0x10}) << P::UnterminatedMessage << qint64{0} << -1;
        // A second F0 before any F7 leaves the first message open, and the fault is placed where
        // that message began.
        QTest::newRow("two F0 in a row")
            << Raw({0xF0, 0xF0, 0x43, 0xF7}) << P::UnterminatedMessage << qint64{0} << -1;
        // The first message closes properly, so the open one begins at offset 9, right after
        // kXgOn.
        QTest::newRow("second message cut by the next F0")
            << Raw(Join({kXgOn, {0xF0, 0x43, 0xF0, 0xF7}})) << P::UnterminatedMessage << qint64{9}
            << -1;
        QTest::newRow("data byte 80")
            << Raw({0xF0, 0x43, 0x80, 0xF7}) << P::DataByteTooLarge << qint64{2} << 0x80;
        // The F8 is at 9 + 2 = 11. Inside a file a real-time byte is a fault, not a message to
        // pull out.
        QTest::newRow("a clock byte inside a message")
            << Raw(Join({kXgOn, {0xF0, 0x01, 0xF8, 0xF7}})) << P::DataByteTooLarge << qint64{11}
            << 0xF8;
        QTest::newRow("a byte after the last F7")
            << Raw(Join({kXgOn, {0x0A}})) << P::NoMessageStart << qint64{9} << 0x0A;
        QTest::newRow("a byte between messages")
            << Raw(Join({kXgOn, {0x00}, kXgOn})) << P::NoMessageStart << qint64{9} << 0x00;
        // 1 + (1048576 - 1) + 1 = 1048577 bytes, one more than 1 MB, refused as a whole with no
        // offset.
        QTest::newRow("1 MB and 1 byte")
            << Raw(Join({{0xF0}, xg::Bytes(1024 * 1024 - 1, 0x00), {0xF7}})) << P::TooLarge
            << qint64{-1} << -1;
        // Taking out one data byte leaves 55 bytes. That is not a bitmap message, so the file
        // holds nothing for the display.
        xg::Bytes shortBitmap = TopLeftBitmap();
        shortBitmap.erase(shortBitmap.begin() + 10);
        QTest::newRow("a bitmap message of 55 bytes")
            << Raw(shortBitmap) << P::NoDisplayMessage << qint64{-1} << -1;
        // Both messages are well formed, but neither is for the display.
        QTest::newRow("only other messages")
            << Raw(Join({kXgOn, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}})) << P::NoDisplayMessage
            << qint64{-1} << -1;
    }
    void hostile() {
        QFETCH(QByteArray, content);
        QFETCH(files::Problem, problem);
        QFETCH(qint64, offset);
        QFETCH(int, byte);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("hostile.syx"));
        QVERIFY(WriteRaw(path, content));

        // ReadDisplayFile both splits the file strictly and looks for display messages. Each row
        // fails at one of these two steps.
        const files::Result<files::DisplayContent> result = files::ReadDisplayFile(path);
        QVERIFY(!result.ok());
        QCOMPARE(result.error().problem, problem);
        QCOMPARE(result.error().offset, offset);
        QCOMPARE(result.error().byte, byte);
        // Each problem must have a text in both languages, not only the ones shown in errorTexts.
        QVERIFY(!files::ErrorText(result.error(), settings::Language::English).isEmpty());
        QVERIFY(!files::ErrorText(result.error(), settings::Language::Japanese).isEmpty());
        // Reading a refused file must leave it byte for byte as written.
        QCOMPARE(ReadRaw(path), content);
    }

    // Exactly 1 MB is still a file to read.
    void largestFile() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("large.syx"));
        // 1 + 1048574 + 1 = 1048576 bytes, exactly the largest size read, coming back as a single
        // message.
        const xg::Bytes large = Join({{0xF0}, xg::Bytes(1024 * 1024 - 2, 0x00), {0xF7}});
        QVERIFY(WriteRaw(path, Raw(large)));
        const files::Result<std::vector<xg::Bytes>> result = files::ReadSyxFile(path);
        QVERIFY(result.ok());
        QCOMPARE(result.value().size(), std::size_t{1});
        QVERIFY(result.value().front() == large);
    }

    void notAFile() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A folder is told apart as IsDirectory, while a path that does not exist is Unreadable
        // and carries the system's reason in detail.
        const files::Result<std::vector<xg::Bytes>> folder = files::ReadSyxFile(dir.path());
        QVERIFY(!folder.ok());
        QCOMPARE(folder.error().problem, files::Problem::IsDirectory);

        const files::Result<std::vector<xg::Bytes>> missing =
            files::ReadSyxFile(dir.filePath(QStringLiteral("missing.syx")));
        QVERIFY(!missing.ok());
        QCOMPARE(missing.error().problem, files::Problem::Unreadable);
        QVERIFY(!missing.error().detail.isEmpty());
    }

    // A file whose size the system does not give, as those under /proc:
    // read whole all the same, and still refused when larger than allowed.
    void sizeNotGiven() {
        const QString path = QStringLiteral("/proc/self/maps");
        // The test needs a file the system lists as size 0 yet gives content when read. Without
        // one it is skipped.
        if (!QFileInfo(path).isFile() || QFileInfo(path).size() != 0) {
            QSKIP("no /proc/self/maps of size 0 here");
        }
        // The content is read to its end rather than up to the size given, which is 0 here.
        const files::Result<QByteArray> whole = files::ReadWholeFile(path, 64 * 1024 * 1024);
        QVERIFY(whole.ok());
        // Every line of the map, up to the last.
        QVERIFY(whole.value().size() > 100);
        QVERIFY(whole.value().endsWith('\n'));
        // A limit of 100 bytes is checked against what is actually read, since the size given is
        // no guide.
        const files::Result<QByteArray> tooLarge = files::ReadWholeFile(path, 100);
        QVERIFY(!tooLarge.ok());
        QCOMPARE(tooLarge.error().problem, files::Problem::TooLarge);
    }

    // A file that opens but fails when read, and (for a user other than
    // root, whom permissions do not stop) a file without read permission.
    void unreadable() {
        // Opening /proc/self/mem succeeds, so the failure has to come from the read itself.
        if (QFile::exists(QStringLiteral("/proc/self/mem"))) {
            const files::Result<std::vector<xg::Bytes>> result =
                files::ReadSyxFile(QStringLiteral("/proc/self/mem"));
            QVERIFY(!result.ok());
            QCOMPARE(result.error().problem, files::Problem::Unreadable);
        }
        // geteuid() is 0 for root, who can read the file regardless of its permissions.
        if (geteuid() != 0) {
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            const QString path = dir.filePath(QStringLiteral("locked.syx"));
            QVERIFY(WriteRaw(path, Raw(kXgOn)));
            // Only the owner's write bit remains, so opening for reading is denied.
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
            const files::Result<std::vector<xg::Bytes>> result = files::ReadSyxFile(path);
            QVERIFY(!result.ok());
            QCOMPARE(result.error().problem, files::Problem::Unreadable);
        }
    }

    // What is not an ordinary file is refused at once, by both readers
    // and when a dropped file is told apart, without waiting for a writer
    // (a named pipe) or reading without end (/dev/zero). A pipe that the
    // code opened anyway is let go after a while, and the test fails.
    void specialFilesAreRefusedAtOnce_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << QStringLiteral("pipe");
        QTest::newRow("link to a named pipe") << QStringLiteral("link");
        QTest::newRow("socket") << QStringLiteral("socket");
        QTest::newRow("/dev/null") << QStringLiteral("/dev/null");
        QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero");
    }
    // Each kind is made fresh inside a temporary folder. The two device rows use their own path
    // and are skipped where the device does not exist.
    void specialFilesAreRefusedAtOnce() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pipePath = dir.filePath(QStringLiteral("pipe"));
        std::optional<testing::NamedPipe> pipe;
        std::optional<testing::SocketFile> socket;
        QString path = kind;
        if (kind == u"pipe" || kind == u"link") {
            pipe.emplace(pipePath);
            QVERIFY(pipe->IsMade());
            path = pipePath;
            if (kind == u"link") {
                // The link is named link.png, so nothing in the name hints at a .syx file while it
                // still leads to the pipe.
                path = dir.filePath(QStringLiteral("link.png"));
                QVERIFY(QFile::link(pipePath, path));
            }
        } else if (kind == u"socket") {
            path = dir.filePath(QStringLiteral("socket"));
            socket.emplace(path);
            QVERIFY(socket->IsMade());
        } else if (!QFile::exists(path)) {
            QSKIP("no such device here");
        }

        // Both readers and TakenAsSyxFile are asked about the same path. Each must refuse it as
        // NotAFile, not as Unreadable or Empty.
        const files::Result<std::vector<xg::Bytes>> syx = files::ReadSyxFile(path);
        QVERIFY(!syx.ok());
        QCOMPARE(syx.error().problem, files::Problem::NotAFile);
        const files::Result<display::Picture> image = files::ReadImagePicture(path);
        QVERIFY(!image.ok());
        QCOMPARE(image.error().problem, files::Problem::NotAFile);
        QVERIFY(!files::TakenAsSyxFile(path));
        // A pipe is made only for the pipe and link rows. For the others only the checks above
        // apply.
        QVERIFY(!pipe || !pipe->ReaderWasStuck());
        // The English text is checked word for word, since it names the kinds of file that are
        // refused.
        QCOMPARE(files::ErrorText(syx.error(), settings::Language::English),
                 QStringLiteral("It is not an ordinary file (but a named pipe, a device, a "
                                "socket or the like)."));
    }

    // Places in the message texts count from 1.
    void errorTexts() {
        // Offset 41 counts from 0, so the text says byte 42. The faulty byte is shown in hex as
        // 9A.
        const files::FileError error = files::FaultAt(files::Problem::DataByteTooLarge, 41, 0x9A);
        const QString english = files::ErrorText(error, settings::Language::English);
        QVERIFY2(english.contains(QStringLiteral("byte 42")) && english.contains(u"9A"),
                 qPrintable(english));
        const QString japanese = files::ErrorText(error, settings::Language::Japanese);
        QVERIFY2(japanese.contains(QStringLiteral("42 バイト目")) && japanese.contains(u"9A"),
                 qPrintable(japanese));
        const files::FileError unreadable =
            files::Failure(files::Problem::Unreadable, QStringLiteral("Permission denied"));
        QVERIFY(files::ErrorText(unreadable, settings::Language::English)
                    .contains(QStringLiteral("Permission denied")));
    }

    void displayContent_data() {
        QTest::addColumn<xg::Bytes>("data");
        QTest::addColumn<bool>("hasDots");
        QTest::addColumn<display::Picture>("dots");
        QTest::addColumn<bool>("hasLetters");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("others");

        // Each row gives the expected picture and letters, if any, and a count of messages that
        // are neither.
        QTest::newRow("picture and letters") << Join({TopLeftBitmap(), Letters("HI")}) << true
                                             << TopLeftDots() << true << QStringLiteral("HI") << 0;
        // The first letters and the all-7F bitmap are replaced by later ones and are not counted.
        // The two kXgOn messages and F0 F7 make the three others. The "\r\n" in the letters reads
        // back as "\n".
        QTest::newRow("the last of each kind wins, others counted")
            << Join({kXgOn,
                     Letters("FIRST"),
                     BitmapMessage(xg::Bytes(48, 0x7F)),
                     kXgOn,
                     TopLeftBitmap(),
                     Letters("A\r\nB"),
                     {0xF0, 0xF7}})
            << true << TopLeftDots() << true << QStringLiteral("A\nB") << 3;
        // A letter message with no letters still counts as letters, with empty text.
        QTest::newRow("only letters, the empty letter message")
            << Join({kXgOn, {0xF0, 0x43, 0x10, 0x4C, 0x06, 0x00, 0x00, 0xF7}}) << false
            << display::Picture{} << true << QString() << 1;
        xg::Bytes longBitmap = TopLeftBitmap();
        // One extra data byte makes a 57-byte message. It is counted among the others and replaces
        // nothing.
        longBitmap.insert(longBitmap.begin() + 10, 0x00);
        QTest::newRow("only a picture; a 57-byte bitmap is another message")
            << Join({TopLeftBitmap(), longBitmap}) << true << TopLeftDots() << false << QString()
            << 1;
    }
    void displayContent() {
        QFETCH(xg::Bytes, data);
        QFETCH(bool, hasDots);
        QFETCH(display::Picture, dots);
        QFETCH(bool, hasLetters);
        QFETCH(QString, text);
        QFETCH(int, others);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("display.syx"));
        QVERIFY(WriteRaw(path, Raw(data)));
        const files::Result<files::DisplayContent> result = files::ReadDisplayFile(path);
        QVERIFY(result.ok());
        const files::DisplayContent& content = result.value();
        // picture and letters are optionals, so a missing kind is told apart from an empty one.
        QCOMPARE(content.picture.has_value(), hasDots);
        if (hasDots) {
            QVERIFY(*content.picture == dots);
        }
        QCOMPARE(content.letters.has_value(), hasLetters);
        if (hasLetters) {
            QCOMPARE(content.letters->letters.Text(), text);
        }
        QCOMPARE(content.otherMessages, others);
    }

    // Saving writes the bitmap message and then the letter message, byte for
    // byte, over any file that was there; reading it back gives the same.
    void save_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<xg::Bytes>("letters");
        // A "\n" in the text is saved as "\r\n". With no text, the letter message is the same as
        // the one built from no bytes.
        QTest::newRow("letters") << QStringLiteral("Hi\nthere") << Letters("Hi\r\nthere");
        QTest::newRow("no letters: 32 zero places") << QString() << Letters("");
    }
    void save() {
        QFETCH(QString, text);
        QFETCH(xg::Bytes, letters);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("picture.syx"));
        // 500 bytes of 'x' are already there, so the test also proves the old file is overwritten
        // and cut short.
        QVERIFY(WriteRaw(path, QByteArray(500, 'x')));

        QCOMPARE(files::WriteDisplayFile(path, TopLeftDots(), display::Letters(text)),
                 std::nullopt);
        const QByteArray written = ReadRaw(path);
        // 96 bytes: the 56-byte bitmap message and then a 40-byte letter message.
        QCOMPARE(written.size(), qsizetype{96});
        QCOMPARE(written, Raw(Join({TopLeftBitmap(), letters})));
        // Only the saved file remains in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"picture.syx"});

        const files::Result<files::DisplayContent> back = files::ReadDisplayFile(path);
        QVERIFY(back.ok());
        QVERIFY(back.value().picture == TopLeftDots());
        QVERIFY(back.value().letters.has_value());
        QCOMPARE(back.value().letters->letters.Text(), text);
        // The saved file holds just the two display messages, so nothing is counted as other.
        QCOMPARE(back.value().otherMessages, 0);
    }

    // In GS format the file holds the GS dot and letter messages, and opens
    // again as the same picture; a line break went out as a space.
    void saveAndOpenInGs() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("gs.syx"));
        // DisplayFormat::Gs selects the GS messages. The rows above leave the format out.
        QCOMPARE(files::WriteDisplayFile(path, TopLeftDots(), display::Letters(u"Hi\nthere"),
                                         display::DisplayFormat::Gs),
                 std::nullopt);
        QCOMPARE(ReadRaw(path),
                 Raw(Join({display::GsDotMessage(TopLeftDots()),
                           display::GsLettersMessage(display::Letters(u"Hi\nthere"))})));
        const files::Result<files::DisplayContent> back = files::ReadDisplayFile(path);
        QVERIFY(back.ok());
        QVERIFY(back.value().picture == TopLeftDots());
        QVERIFY(back.value().letters.has_value());
        // The line break was written as a space, so the text comes back as "Hi there" and not with
        // "\n".
        QCOMPARE(back.value().letters->letters.Text(), QStringLiteral("Hi there"));
        QCOMPARE(back.value().otherMessages, 0);
    }

    void saveFails() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Saving onto a folder's path is refused as IsDirectory.
        const std::optional<files::FileError> intoFolder =
            files::WriteDisplayFile(dir.path(), TopLeftDots(), display::Letters(u"X"));
        QVERIFY(intoFolder.has_value());
        QCOMPARE(intoFolder->problem, files::Problem::IsDirectory);

        // A folder that is a file: nothing can be made inside it.
        const QString plain = dir.filePath(QStringLiteral("plain"));
        QVERIFY(WriteRaw(plain, "keep"));
        // A regular file is used as a folder, so nothing can be created beneath it. This gives
        // CannotWrite with the system's reason in detail.
        const std::optional<files::FileError> underFile = files::WriteDisplayFile(
            plain + QStringLiteral("/picture.syx"), TopLeftDots(), display::Letters(u"X"));
        QVERIFY(underFile.has_value());
        QCOMPARE(underFile->problem, files::Problem::CannotWrite);
        QVERIFY(!underFile->detail.isEmpty());
        // The failed save must not touch the file in the way, nor leave anything else in the
        // folder.
        QCOMPARE(ReadRaw(plain), QByteArray("keep"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{"plain"});
    }

    // A file given without saying what it is: a .syx by its name or its
    // first byte, an image to try otherwise. Nothing is checked beyond that.
    void takenAsSyxFile_data() {
        QTest::addColumn<QString>("name");
        // QByteArray() is null and makes a folder, while QByteArray("") is empty but not null and
        // makes an empty file.
        QTest::addColumn<QByteArray>("content"); // null: a folder of that name
        QTest::addColumn<bool>("syx");

        const QByteArray png("\x89PNG\r\n\x1a\n", 8);
        // The .syx suffix alone decides, in any case of letters and even for a damaged or empty
        // file.
        QTest::newRow(".syx, damaged") << QStringLiteral("a.syx") << Raw({0xF7}) << true;
        QTest::newRow(".SYX") << QStringLiteral("A.SYX") << Raw(kXgOn) << true;
        QTest::newRow("empty .syx") << QStringLiteral("e.syx") << QByteArray("") << true;
        QTest::newRow("F0 first, another name") << QStringLiteral("dump.bin") << Raw(kXgOn) << true;
        QTest::newRow("F0 alone, no suffix") << QStringLiteral("dump") << Raw({0xF0}) << true;
        QTest::newRow("an image") << QStringLiteral("picture.png") << png << false;
        // Only the last suffix counts, so .syx.png is taken as an image.
        QTest::newRow("an image named .syx.png")
            << QStringLiteral("picture.syx.png") << png << false;
        QTest::newRow("empty, no suffix") << QStringLiteral("empty") << QByteArray("") << false;
        // Without the .syx suffix, only a first byte of F0 makes a .syx file. F7 first, an empty
        // file or a folder does not.
        QTest::newRow("F7 first") << QStringLiteral("f7.bin") << Raw({0xF7, 0xF0}) << false;
        QTest::newRow("a folder") << QStringLiteral("folder") << QByteArray() << false;
    }
    void takenAsSyxFile() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(bool, syx);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(name);
        if (content.isNull()) {
            QVERIFY(QDir(dir.path()).mkdir(name));
        } else {
            QVERIFY(WriteRaw(path, content));
        }
        QCOMPARE(files::TakenAsSyxFile(path), syx);
    }

    // A missing file has no first byte to look at, so only its name can make it a .syx file.
    void missingFileIsNoSyxFileUnlessNamedSo() {
        QTemporaryDir dir;
        QVERIFY(!files::TakenAsSyxFile(dir.filePath(QStringLiteral("gone"))));
        QVERIFY(files::TakenAsSyxFile(dir.filePath(QStringLiteral("gone.syx"))));
    }
};

QTEST_GUILESS_MAIN(SyxFileTest)
#include "test_syx_file.moc"
