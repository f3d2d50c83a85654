// SPDX-License-Identifier: GPL-3.0-or-later
// The Standard MIDI File export, read back by an independent reader: the
// Python "mido" package of the system (Debian's python3-mido).

#include "display/xg_display.h"
#include "files/midi_file.h"
#include "files/midi_song.h"
#include "support/letters_message.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Prints what mido finds in the file as JSON.
const char* const kReader = R"(
import json, sys, mido
f = mido.MidiFile(sys.argv[1])
tracks = []
for track in f.tracks:
    events = []
    for m in track:
        e = {"type": m.type, "delta": m.time}
        if m.type == "sysex":
            e["data"] = list(m.data)
        if m.type == "set_tempo":
            e["tempo"] = m.tempo
        events.append(e)
    tracks.append(events)
print(json.dumps({"format": f.type, "ticks": f.ticks_per_beat, "seconds": f.length,
                  "tracks": tracks}))
)";

// The system's Python, which the Debian package installs mido for.
QString Python() {
    // Tries the fixed system path first, since that interpreter is the one the distribution
    // package installs mido for. Otherwise it searches PATH. When neither finds python3 the result
    // is empty, and initTestCase fails on that.
    const QString system = QStringLiteral("/usr/bin/python3");
    return QFile::exists(system) ? system : QStandardPaths::findExecutable("python3");
}

// Drops the first and last byte, the F0 and F7 that mido leaves out of a sysex message's data, so
// the two arrays compare directly. A message of two bytes or fewer gives an empty array.
QJsonArray DataOf(const xg::Bytes& message) {
    QJsonArray data;
    for (std::size_t i = 1; i + 1 < message.size(); ++i) {
        data.append(int{message[i]});
    }
    return data;
}

// F0 43 10 4C 07 00 00, the 48 data bytes, F7.
xg::Bytes BitmapMessage(const xg::Bytes& data) {
    // 56 bytes: 7 of header, 48 of data, then the closing F7. The data is copied at offset 7 and
    // is expected to hold 48 bytes; fewer leave zero bytes before the F7.
    xg::Bytes bytes(56, 0x00);
    const xg::Bytes header{0xF0, 0x43, 0x10, 0x4C, 0x07, 0x00, 0x00};
    std::copy(header.begin(), header.end(), bytes.begin());
    std::copy(data.begin(), data.end(), bytes.begin() + 7);
    bytes.back() = 0xF7;
    return bytes;
}

} // namespace

class MidiFileTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every row. The export cannot be checked without an interpreter that imports
    // mido, so a missing one fails here with its hint rather than in each row.
    void initTestCase() {
        QVERIFY2(!Python().isEmpty(), "python3 is needed (scripts/install-deps.sh)");
        QProcess probe;
        probe.start(Python(), {QStringLiteral("-c"), QStringLiteral("import mido")});
        QVERIFY(probe.waitForFinished(60000));
        QVERIFY2(probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0,
                 "python3-mido is needed (scripts/install-deps.sh)");
    }

    // Each row pairs a picture and a text with the two system exclusive messages the export should
    // hold. These are built apart from the exporter: the bitmap by BitmapMessage, the letters by
    // LettersMessage.
    void exported_data() {
        QTest::addColumn<display::Picture>("dots");
        QTest::addColumn<QString>("text");
        QTest::addColumn<xg::Bytes>("bitmap");
        QTest::addColumn<xg::Bytes>("letters");

        // Dot (0,0) is the left column of the first strip, which is bit 6 of byte 0, hence 0x40.
        xg::Bytes topLeft(48, 0x00);
        topLeft[0] = 0x40;
        display::Picture topLeftDots;
        topLeftDots.SetDot(0, 0, true);
        QTest::newRow("a dot and letters")
            << topLeftDots << QStringLiteral("HI") << BitmapMessage(topLeft)
            << testing::LettersMessage({0x48, 0x49});

        QTest::newRow("nothing: 48 zero data bytes, 32 zero places")
            << display::Picture{} << QString() << BitmapMessage(xg::Bytes(48, 0x00))
            << testing::LettersMessage({});

        // Invert on an empty picture sets every dot. The two strips of seven columns then fill all
        // seven bits (0x7F) in their 32 bytes, and the last strip's two columns fill bits 6 and 5
        // (0x60) in its 16.
        display::Picture all;
        all.Invert();
        xg::Bytes full(32, 0x7F);
        full.insert(full.end(), 16, 0x60);
        // The newline in the text becomes 0x0D 0x0A between the two letters.
        QTest::newRow("all dots, two lines") << all << QStringLiteral("A\nB") << BitmapMessage(full)
                                             << testing::LettersMessage({0x41, 0x0D, 0x0A, 0x42});
    }
    // Writes the export into a fresh temporary directory and reads it back through mido. It checks
    // the format, the timing, and the order and contents of the events, then the raw bytes that
    // open each message event.
    void exported() {
        QFETCH(display::Picture, dots);
        QFETCH(QString, text);
        QFETCH(xg::Bytes, bitmap);
        QFETCH(xg::Bytes, letters);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("display.mid"));
        // nullopt means no error. The listing after it shows the export left exactly one file and
        // nothing else, such as a temporary copy.
        QCOMPARE(files::ExportMidiFile(path, dots, display::Letters(text)), std::nullopt);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"display.mid"});

        QProcess reader;
        // The script goes in with -c and the path becomes sys.argv[1]. Standard error becomes the
        // failure text, so a Python traceback shows up.
        reader.start(Python(), {QStringLiteral("-c"), QString::fromUtf8(kReader), path});
        QVERIFY(reader.waitForFinished(60000));
        QVERIFY2(reader.exitStatus() == QProcess::NormalExit && reader.exitCode() == 0,
                 reader.readAllStandardError().constData());
        QJsonParseError parseError;
        const QJsonObject file =
            QJsonDocument::fromJson(reader.readAllStandardOutput(), &parseError).object();
        QCOMPARE(parseError.error, QJsonParseError::NoError);

        // Format 0 with 480 ticks a quarter note. mido's length takes the tempo into account, so
        // the 0.25 s below checks the tempo and the 240-tick delta together.
        QCOMPARE(file["format"].toInt(), 0);
        QCOMPARE(file["ticks"].toInt(), 480);
        // 240 ticks at 120 a minute: an eighth note, a quarter of a second.
        QCOMPARE(file["seconds"].toDouble(), 0.25);
        const QJsonArray tracks = file["tracks"].toArray();
        QCOMPARE(tracks.size(), qsizetype{1});
        // Exactly four events: the tempo, the bitmap at tick 0, the letters 240 ticks later, and
        // the end of track at that same tick.
        const QJsonArray events = tracks[0].toArray();
        QCOMPARE(events.size(), qsizetype{4});

        QCOMPARE(events[0]["type"].toString(), QStringLiteral("set_tempo"));
        QCOMPARE(events[0]["delta"].toInt(), 0);
        QCOMPARE(events[0]["tempo"].toInt(), 500000);

        QCOMPARE(events[1]["type"].toString(), QStringLiteral("sysex"));
        QCOMPARE(events[1]["delta"].toInt(), 0);
        QCOMPARE(events[1]["data"].toArray(), DataOf(bitmap));

        QCOMPARE(events[2]["type"].toString(), QStringLiteral("sysex"));
        QCOMPARE(events[2]["delta"].toInt(), 240);
        QCOMPARE(events[2]["data"].toArray(), DataOf(letters));

        QCOMPARE(events[3]["type"].toString(), QStringLiteral("end_of_track"));
        QCOMPARE(events[3]["delta"].toInt(), 0);

        // Each message is an F0 event: F0, the length of the rest (F7
        // included), the rest.
        QFile raw(path);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        // Delta 00, F0, then 0x37 = 55, which is the bitmap's 56 bytes less its F0, followed by
        // the start of its header.
        QVERIFY(bytes.contains(QByteArray::fromHex("00F037431"
                                                   "04C070000")));
        // 0x81 0x70 is the variable-length delta 1×128 + 112 = 240. 0x27 = 39 is the length of the
        // letters message after its F0.
        QVERIFY(bytes.contains(QByteArray::fromHex("8170F027431"
                                                   "04C060000")));
    }

    // In GS format the export holds the GS messages, which the song reader
    // finds again.
    void exportInGs() {
        // Exports in GS format, then reads the file back with the application's own song reader
        // instead of mido.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("gs.mid"));
        display::Picture dots;
        dots.SetDot(15, 15, true);
        QCOMPARE(
            files::ExportMidiFile(path, dots, display::Letters(u"GS"), settings::DisplayFormat::Gs),
            std::nullopt);
        const files::Result<files::MidiSong> song = files::ReadMidiAnimationFile(path);
        QVERIFY(song.ok());
        // Two GS messages and no XG ones: choosing GS replaces the XG messages instead of adding
        // to them.
        QCOMPARE(song.value().display.gsMessages, 2);
        QCOMPARE(song.value().display.xgMessages, 0);
        // Both messages have been read by the last frame, so it must show the dot and the letters
        // together.
        const display::Frame& last = song.value().display.animation.frames.back();
        QCOMPARE(last.picture, dots);
        QVERIFY(last.letters);
        QCOMPARE(last.letters->Text(), QStringLiteral("GS"));
    }

    // The writer's own bytes, spelled out, and what it refuses to build.
    void format0Bytes_data() {
        // Each row gives ticks and messages in pairs, the optional end tick, and the exact
        // expected file. The file is empty when the writer must refuse, or "built" when only the
        // length is checked.
        QTest::addColumn<QList<qint64>>("ticks");
        QTest::addColumn<QList<xg::Bytes>>("messages");
        QTest::addColumn<qint64>("end");      // -1: none
        QTest::addColumn<QByteArray>("file"); // empty: refused

        const xg::Bytes shortMessage{0xF0, 0x43, 0x10, 0xF7};
        // 18 bytes: "MThd", header length 6, format 0, one track, 0x01E0 = 480 ticks a quarter
        // note, then "MTrk". The explicit length keeps the embedded zero bytes.
        const QByteArray head("MThd\0\0\0\6\0\0\0\1\x01\xE0MTrk", 18);
        // Tempo 120 at tick 0, then the events.
        const QByteArray tempo("\0\xFF\x51\x03\x07\xA1\x20", 7);
        // Builds an expected file: the tempo, the given events, and the FF 2F 00 end of track,
        // with the 4-byte big-endian track length in front. Only the last length byte is set,
        // which is enough while each track stays under 256 bytes.
        const auto file = [&](const QByteArray& events) {
            const QByteArray track = tempo + events + QByteArray("\xFF\x2F\0", 3);
            QByteArray length(4, '\0');
            length[3] = static_cast<char>(track.size());
            return head + length + track;
        };
        // With no messages and no end, the end of track still comes, after a single zero delta
        // byte.
        QTest::newRow("no message, no end")
            << QList<qint64>{} << QList<xg::Bytes>{} << qint64{-1} << file(QByteArray(1, '\0'));
        // Ticks 0 and 200 give deltas 0 and 200 = 0x81 0x48 (1×128 + 72). The end at 1000 lies 800
        // later, 0x86 0x20 (6×128 + 32). Each 4-byte message is written as F0, the length 3, then
        // the rest.
        QTest::newRow("two messages, end after them")
            << QList<qint64>{0, 200} << QList<xg::Bytes>{shortMessage, shortMessage} << qint64{1000}
            << file(QByteArray("\0\xF0\x03\x43\x10\xF7\x81\x48\xF0\x03\x43\x10\xF7\x86\x20", 15));
        // 0x0FFFFFFF is the largest value four variable-length bytes hold: FF FF FF 7F. One more
        // would need a fifth byte, and the next row shows that is refused.
        QTest::newRow("the longest delta time")
            << QList<qint64>{0x0FFFFFFF} << QList<xg::Bytes>{shortMessage} << qint64{-1}
            << file(QByteArray("\xFF\xFF\xFF\x7F\xF0\x03\x43\x10\xF7\0", 10));

        QTest::newRow("a delta time too long")
            << QList<qint64>{0x10000000} << QList<xg::Bytes>{shortMessage} << qint64{-1}
            << QByteArray();
        // Eight of the longest delta times reach 2^31 - 8.
        QList<qint64> farTicks;
        // Each tick k×0x0FFFFFFF lies one longest delta after the one before, so all eight deltas
        // take four bytes. The eighth tick is 0x7FFFFFF8.
        for (qint64 k = 1; k <= 8; ++k) {
            farTicks << k * 0x0FFFFFFF;
        }
        const QList<xg::Bytes> nine(9, shortMessage);
        // The ninth tick 0x7FFFFFFF is 7 after the eighth, a one-byte delta. In the next row
        // 0x80000000 is 8 after it, still a valid delta, so the refusal there comes from the
        // absolute tick.
        QTest::newRow("a tick at 2^31 - 1")
            << (farTicks + QList<qint64>{0x7FFFFFFF}) << nine << qint64{-1}
            << QByteArray("built"); // checked by its length below
        QTest::newRow("a tick beyond 2^31 - 1")
            << (farTicks + QList<qint64>{0x80000000LL}) << nine << qint64{-1} << QByteArray();
        // Falling ticks, an end before the last message, and a channel message in place of system
        // exclusive must each be refused.
        QTest::newRow("out of order")
            << QList<qint64>{10, 5} << QList<xg::Bytes>{shortMessage, shortMessage} << qint64{-1}
            << QByteArray();
        QTest::newRow("the end before the last message")
            << QList<qint64>{10} << QList<xg::Bytes>{shortMessage} << qint64{9} << QByteArray();
        QTest::newRow("no system exclusive message")
            << QList<qint64>{0} << QList<xg::Bytes>{xg::Bytes{0x90, 60, 64}} << qint64{-1}
            << QByteArray();
    }

    // Pairs the columns into TimedMessage values in order. A negative end stands for no end.
    void format0Bytes() {
        QFETCH(QList<qint64>, ticks);
        QFETCH(QList<xg::Bytes>, messages);
        QFETCH(qint64, end);
        QFETCH(QByteArray, file);

        std::vector<files::TimedMessage> timed;
        for (qsizetype i = 0; i < ticks.size(); ++i) {
            timed.push_back({ticks[i], messages[i]});
        }
        const files::Result<xg::Bytes> built = files::Format0MidiBytes(
            timed, end < 0 ? std::nullopt : std::optional<std::int64_t>(end));
        // Every refusal must be reported as CannotWrite and not as some other problem.
        if (file.isEmpty()) {
            QVERIFY(!built.ok());
            QCOMPARE(built.error().problem, files::Problem::CannotWrite);
            return;
        }
        QVERIFY(built.ok());
        // The "built" row is too long to spell out. Its size adds up to 22 + 7 + 72 + 6 + 4 = 111
        // bytes.
        if (file == "built") {
            // Head and tempo, eight events of a 4-byte delta and 5 bytes,
            // one of a 1-byte delta, the end of the track.
            QCOMPARE(built.value().size(), std::size_t{22 + 7 + 8 * (4 + 5) + (1 + 5) + 4});
            return;
        }
        // Copies the writer's bytes into a QByteArray so that a mismatch prints as bytes.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(built.value().data()),
                            static_cast<qsizetype>(built.value().size())),
                 file);
    }

    // A 4000-byte file of 'x' is written first. Afterwards it starts with MThd and is shorter, so
    // the old content was replaced and truncated, not overwritten in place with its tail left
    // behind.
    void exportReplacesAFile() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("old.mid"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        QVERIFY(old.write(QByteArray(4000, 'x')) == 4000);
        old.close();
        QCOMPARE(files::ExportMidiFile(path, display::Picture{}, display::Letters(u"X")),
                 std::nullopt);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QVERIFY(old.readAll().startsWith("MThd"));
        QVERIFY(old.size() < 4000);
    }

    void exportFails() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The temporary directory's own path names a folder, and the exporter must refuse it as
        // IsDirectory.
        const std::optional<files::FileError> intoFolder =
            files::ExportMidiFile(dir.path(), display::Picture{}, display::Letters(u"X"));
        QVERIFY(intoFolder.has_value());
        QCOMPARE(intoFolder->problem, files::Problem::IsDirectory);

        // A parent folder that does not exist gives CannotWrite. The directory is still empty
        // afterwards, so the failed export left no file behind.
        const std::optional<files::FileError> nowhere =
            files::ExportMidiFile(dir.filePath(QStringLiteral("missing/display.mid")),
                                  display::Picture{}, display::Letters(u"X"));
        QVERIFY(nowhere.has_value());
        QCOMPARE(nowhere->problem, files::Problem::CannotWrite);
        QVERIFY(QDir(dir.path()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(MidiFileTest)
#include "test_midi_file.moc"
