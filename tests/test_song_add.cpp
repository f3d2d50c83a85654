// SPDX-License-Identifier: GPL-3.0-or-later
// Adding an animation to a song: song times, the result checked byte for
// byte here and read back by mido (an independent reader) for the times of
// every message, and what is refused.

#include "display/animation_plan.h"
#include "files/song_add.h"
#include "support/smf_writer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace testing::smf;
using namespace std::chrono_literals;
using files::Problem;
using files::SongTime;

namespace {

// Builds a time signature meta event. The denominator is given as a power of two (2 for quarters,
// 3 for eighths), followed by 24 MIDI clocks per click and 8 thirty-seconds per quarter.
xg::Bytes TimeSignature(std::uint32_t delta, int numerator, int denominatorPower) {
    return Event(delta, {0xFF, 0x58, 0x04, static_cast<std::uint8_t>(numerator),
                         static_cast<std::uint8_t>(denominatorPower), 24, 8});
}

// The status byte is 0xB0 with the channel in its low bits.
xg::Bytes Controller(std::uint32_t delta, int channel, int controller, int value) {
    return Event(delta, {static_cast<std::uint8_t>(0xB0 | channel),
                         static_cast<std::uint8_t>(controller), static_cast<std::uint8_t>(value)});
}

// Note on and off at one key, the off `length` ticks later, with running
// status (a note on of velocity 0 for the off).
xg::Bytes Note(std::uint32_t delta, int key, std::uint32_t length) {
    xg::Bytes bytes = NoteOn(delta, key);
    Append(bytes, Vlq(length));
    Append(bytes, {static_cast<std::uint8_t>(key), 0x00});
    return bytes;
}

// A picture with one dot set, at the given column and row.
display::Picture OneDot(int column, int row) {
    display::Picture picture;
    picture.SetDot(column, row, true);
    return picture;
}

// A short frame with letters, then a long one without: its picture goes
// out again at 2.8 s and 5.3 s from the start.
display::Animation TwoFrames() {
    // The second frame's 7 s outlasts the resends at 2.8 and 5.3 s, which lets a song's end fall
    // among them.
    display::Animation animation;
    animation.frames.push_back(display::Frame{OneDot(0, 0), display::Letters(u"HI"), 300ms});
    animation.frames.push_back(display::Frame{OneDot(15, 15), std::nullopt, 7000ms});
    return animation;
}
// The times the plan gives for the six messages of TwoFrames, from the animation's start. `add`
// checks the plan against them and takes the first `kept` of them as the expected seconds.
const std::vector<std::chrono::milliseconds> kTwoFramesTimes{0ms,   0ms,    300ms,
                                                             300ms, 2800ms, 5300ms};

// Songs of the tables below.
//
// Format 1, 480 ticks a quarter: 3/4 for two bars (to tick 2880, 3 s at
// tempo 120), then 4/4 at tempo 240; notes and a controller in two tracks,
// the last ending at tick 16000 (9.83 s).
xg::Bytes ThreeFourThenFourFour() {
    // Two 3/4 bars of 1440 ticks at 0.5 s a quarter make 3 s. After that a quarter is 0.25 s, so
    // tick 16000 is 3 + 13120 / 480 × 0.25 ≈ 9.83 s. The second track's controller falls at tick
    // 6720.
    return Song(1, 480,
                {Track({TimeSignature(0, 3, 2), Tempo(0, 500'000), TimeSignature(2880, 4, 2),
                        Tempo(0, 250'000)}),
                 Track({Note(0, 60, 480), Note(1000, 64, 240), Controller(5000, 0, 7, 100)}),
                 Track({Controller(0, 1, 10, 20), Note(100, 40, 15900)})});
}

// Format 0, 96 ticks a quarter: 6/8, then 2/4 from tick 600, in the middle
// of the third bar.
xg::Bytes SixEightThenTwoFour() {
    // The second time signature has a delta of 504 after the first note, so it lands at tick 600.
    // The last note ends at tick 4800.
    return Song(0, 96,
                {Track({TimeSignature(0, 6, 3), Note(0, 60, 96), TimeSignature(504, 2, 2),
                        Note(200, 62, 4000)})});
}

// Writes `count` notes back to back, each `division` ticks long, with keys cycling through 60 to
// 71. The track lasts count × division ticks.
xg::Bytes QuarterNotes(int division, int count) {
    xg::Bytes track;
    for (int i = 0; i < count; ++i) {
        Append(track, Note(0, 60 + i % 12, static_cast<std::uint32_t>(division)));
    }
    return track;
}

} // namespace

class SongAddTest : public QObject {
    Q_OBJECT

    // A python3 that has mido, if there is one.
    QString python_;
    // Holds the songs written for mido and the files of the `files` test. Its validity is checked
    // in initTestCase.
    QTemporaryDir dir_;

    // The song as mido reads it (see support/read_song_mido.py).
    QJsonObject ReadWithMido(const xg::Bytes& song, const QString& name, const QJsonArray& ticks,
                             const QJsonArray& seconds) {
        // Writes the song into `dir_` and passes the script the path, a JSON array of ticks to
        // turn into seconds and one of seconds to turn into ticks. The script's output is read
        // back as an object with the fields used below. It returns an empty object when the write,
        // the run or the exit code fails, and callers check for that with isEmpty.
        const QString path = dir_.filePath(name);
        QFile file(path);
        // A short write counts as a failure as well.
        if (!file.open(QIODevice::WriteOnly) || file.write(Raw(song)) != qsizetype(song.size())) {
            return {};
        }
        file.close();
        QProcess process;
        process.start(python_,
                      {QStringLiteral(ZUNOVAR_TEST_SUPPORT_DIR "/read_song_mido.py"), path,
                       QString::fromUtf8(QJsonDocument(ticks).toJson(QJsonDocument::Compact)),
                       QString::fromUtf8(QJsonDocument(seconds).toJson(QJsonDocument::Compact))});
        // The script has up to two minutes. Its error output is logged, so a failed read shows
        // why.
        if (!process.waitForFinished(120'000) || process.exitCode() != 0) {
            qWarning() << process.readAllStandardError();
            return {};
        }
        return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    }

private slots:
    // The first candidate that can import mido is kept. If none can, python_ stays empty and `add`
    // skips its mido checks.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The python on the path first; Debian's own, where python3-mido
        // goes, when that one has no mido (a python of the user's own).
        for (const QString& candidate : {QStandardPaths::findExecutable(QStringLiteral("python3")),
                                         QStringLiteral("/usr/bin/python3")}) {
            // findExecutable gives an empty string when python3 is not on the path.
            if (candidate.isEmpty()) {
                continue;
            }
            QProcess process;
            process.start(candidate, {QStringLiteral("-c"), QStringLiteral("import mido")});
            // A crash or a failed import both reject the candidate, since only a normal exit with
            // code 0 counts.
            if (process.waitForFinished(60'000) && process.exitStatus() == QProcess::NormalExit &&
                process.exitCode() == 0) {
                python_ = candidate;
                break;
            }
        }
    }

    // A problem of -1 marks accepted text, and `seconds` picks which value columns are checked.
    // Seconds are rounded to the nearest microsecond, so 0.0000015 s is 1.5 µs and becomes 2. A
    // day, 86400 s, is the most, and one microsecond more is out of range. Bars run from 1 to
    // 99999 and beats from 1 to 255. Signs, exponents, commas and full-width digits are bad forms,
    // not out of range, except a leading minus, which is out of range.
    void parseSongTime_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("problem"); // -1: read
        QTest::addColumn<bool>("seconds");
        QTest::addColumn<qint64>("microseconds");
        QTest::addColumn<int>("bar");
        QTest::addColumn<int>("beat");
        const int ok = -1;
        QTest::newRow("seconds") << "12.5" << ok << true << qint64{12'500'000} << 0 << 0;
        QTest::newRow("zero, spaces around") << " 0 " << ok << true << qint64{0} << 0 << 0;
        QTest::newRow("no whole part") << ".25" << ok << true << qint64{250'000} << 0 << 0;
        QTest::newRow("point, no fraction") << "3." << ok << true << qint64{3'000'000} << 0 << 0;
        QTest::newRow("rounded up to a microsecond")
            << "0.0000015" << ok << true << qint64{2} << 0 << 0;
        QTest::newRow("rounded down")
            << "1.0000004999" << ok << true << qint64{1'000'000} << 0 << 0;
        QTest::newRow("a day") << "86400" << ok << true << qint64{86'400'000'000} << 0 << 0;
        QTest::newRow("bar and beat") << "5:1" << ok << false << qint64{0} << 5 << 1;
        QTest::newRow("largest bar and beat")
            << "99999:255" << ok << false << qint64{0} << 99999 << 255;

        const auto bad = static_cast<int>(Problem::BadSongTime);
        const auto range = static_cast<int>(Problem::SongTimeOutOfRange);
        for (const char* text :
             {"", "abc", ".", "1:2:3", "5:", ":1", "1e3", "1,5", "+3", "1 2", "5:1.5", "１２"}) {
            QTest::newRow(qPrintable(QStringLiteral("bad '%1'").arg(QString::fromUtf8(text))))
                << QString::fromUtf8(text) << bad << false << qint64{0} << 0 << 0;
        }
        for (const char* text : {"-1", "-0.5", "-1:1", "1:-1", "0:1", "1:0", "86400.000001",
                                 "99999999999999", "100000:1", "1:256", "1:99999999999"}) {
            QTest::newRow(qPrintable(QStringLiteral("out of range '%1'").arg(text)))
                << QString::fromUtf8(text) << range << false << qint64{0} << 0 << 0;
        }
    }

    // On a refusal the detail carries the trimmed text. On success the trimmed text is kept with
    // the time.
    void parseSongTime() {
        QFETCH(QString, text);
        QFETCH(int, problem);
        const files::Result<SongTime> time = files::ParseSongTime(text);
        if (problem >= 0) {
            QVERIFY(!time.ok());
            QCOMPARE(static_cast<int>(time.error().problem), problem);
            QCOMPARE(time.error().detail, text.trimmed());
            return;
        }
        QFETCH(bool, seconds);
        QVERIFY(time.ok());
        QCOMPARE(time.value().text, text.trimmed());
        if (seconds) {
            QFETCH(qint64, microseconds);
            QCOMPARE(time.value().kind, SongTime::Kind::Seconds);
            QCOMPARE(time.value().time.count(), microseconds);
        } else {
            QFETCH(int, bar);
            QFETCH(int, beat);
            QCOMPARE(time.value().kind, SongTime::Kind::BarBeat);
            QCOMPARE(time.value().bar, bar);
            QCOMPARE(time.value().beat, beat);
        }
    }

    // 3/4 at 480 ticks a quarter gives 1440-tick bars, so 2:3 is 1440 + 2 × 480. 4/4 bars from
    // tick 2880 are 1920 ticks, so 5:1 is 2880 + 3840 = 6720. One second at tempo 120 is two
    // quarters (960 ticks). Four seconds is 3 s up to 2880 plus four quarters at tempo 240. 10:1
    // would be 16320, past the end at 16000. `beats` is the bar's beat count that a refusal
    // reports.
    void songTimeTick_data() {
        QTest::addColumn<xg::Bytes>("song");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("tick"); // -1: refused
        QTest::addColumn<int>("problem");
        QTest::addColumn<int>("beats"); // of the bar, when refused for the beat

        const xg::Bytes threeFour = ThreeFourThenFourFour();
        const auto none = -1;
        QTest::newRow("start") << threeFour << "1:1" << qint64{0} << none << 0;
        QTest::newRow("in a 3/4 bar") << threeFour << "2:3" << qint64{1440 + 960} << none << 0;
        QTest::newRow("first 4/4 bar") << threeFour << "3:1" << qint64{2880} << none << 0;
        QTest::newRow("fourth beat of 4/4")
            << threeFour << "3:4" << qint64{2880 + 1440} << none << 0;
        QTest::newRow("bar 5") << threeFour << "5:1" << qint64{2880 + 2 * 1920} << none << 0;
        QTest::newRow("seconds, first tempo") << threeFour << "1" << qint64{960} << none << 0;
        QTest::newRow("seconds, after the tempo change")
            << threeFour << "4" << qint64{2880 + 1920} << none << 0;
        QTest::newRow("the last tick")
            << threeFour << "9:3" << qint64{2880 + 6 * 1920 + 960} << none << 0;
        QTest::newRow("4th beat of 3/4")
            << threeFour << "2:4" << qint64{-1} << static_cast<int>(Problem::BeatPastBar) << 3;
        QTest::newRow("bar after the end")
            << threeFour << "10:1" << qint64{-1} << static_cast<int>(Problem::SongTimePastEnd) << 0;
        QTest::newRow("seconds after the end")
            << threeFour << "9.9" << qint64{-1} << static_cast<int>(Problem::SongTimePastEnd) << 0;

        // 6/8: a bar of six eighths, 48 ticks each; bar 3 is cut short at
        // tick 600, where 2/4 starts bar 4.
        const xg::Bytes sixEight = SixEightThenTwoFour();
        // An eighth is 48 ticks and a 6/8 bar 288, so beat 6 of bar 2 is 288 + 5 × 48 = 528. Bar 3
        // starts at 576 and has only 24 ticks before 2/4 starts bar 4 at 600. 2/4 bars are 192
        // ticks with 96-tick beats.
        QTest::newRow("6/8 last beat") << sixEight << "2:6" << qint64{288 + 240} << none << 0;
        QTest::newRow("6/8 third bar") << sixEight << "3:1" << qint64{576} << none << 0;
        QTest::newRow("2/4 after a cut bar") << sixEight << "4:1" << qint64{600} << none << 0;
        QTest::newRow("2/4 second beat") << sixEight << "4:2" << qint64{600 + 96} << none << 0;
        QTest::newRow("2/4 next bar") << sixEight << "5:2" << qint64{600 + 192 + 96} << none << 0;
        QTest::newRow("7th beat of 6/8")
            << sixEight << "1:7" << qint64{-1} << static_cast<int>(Problem::BeatPastBar) << 6;

        // No time signature: 4/4.
        const xg::Bytes plain = Song(0, 96, {Track({QuarterNotes(96, 12)})});
        // With no time signature, a 4/4 bar at 96 ticks a quarter is 384 ticks, so 2:2 is 384 +
        // 96.
        QTest::newRow("4/4 until the first") << plain << "2:2" << qint64{384 + 96} << none << 0;
        QTest::newRow("5th beat of 4/4")
            << plain << "1:5" << qint64{-1} << static_cast<int>(Problem::BeatPastBar) << 4;
    }

    void songTimeTick() {
        QFETCH(xg::Bytes, song);
        QFETCH(QString, text);
        QFETCH(qint64, tick);
        const files::Result<files::MidiSong> read = files::ReadMidiSong(song);
        QVERIFY(read.ok());
        const files::Result<SongTime> time = files::ParseSongTime(text);
        QVERIFY(time.ok());
        const files::Result<std::int64_t> at =
            files::SongTimeTick(read.value().layout, time.value());
        if (tick >= 0) {
            // On an unexpected refusal the English error text is printed, so the failure shows
            // what was refused.
            if (!at.ok()) {
                QFAIL(qPrintable(files::ErrorText(at.error(), settings::Language::English)));
            }
            QCOMPARE(at.value(), tick);
            return;
        }
        QFETCH(int, problem);
        QFETCH(int, beats);
        QVERIFY(!at.ok());
        QCOMPARE(static_cast<int>(at.error().problem), problem);
        QCOMPARE(at.error().detail, text);
        if (problem == static_cast<int>(Problem::BeatPastBar)) {
            // For BeatPastBar the error's `byte` field carries how many beats the bar has.
            QCOMPARE(at.error().byte, beats);
        }
    }

    // The animation added to each song: byte for byte here, every message's
    // tick through mido.
    void add_data() {
        // 20 quarters at 480 make 9600 ticks, 10 s at the default tempo 120, and 1.5 s is 1440
        // ticks. A start of 5:1 is tick 6720, which is 5 s, so the last resend at 5 + 5.3 = 10.3 s
        // is dropped. The 8-byte header ends in AB CD with division 0x60 (96). The tempos change
        // at 1 s and 3 s, and that song runs about 9.4 s. The 6/8 song ends at 384 ticks (2 s),
        // and 2:1 is tick 288 (1.5 s), so the messages up to 1.8 s are kept. The song with many
        // tracks runs 4 s, so 5.3 s is dropped.
        QTest::addColumn<xg::Bytes>("song");
        QTest::addColumn<xg::Bytes>("trailing"); // bytes after the last chunk
        QTest::addColumn<QString>("at");
        QTest::addColumn<qint64>("startTick");
        // How many of the plan's messages are kept: the last frame's
        // resends after the song's end are not.
        QTest::addColumn<int>("kept");
        QTest::addColumn<bool>("mido"); // whether mido reads the song

        // 10 s at tempo 120; the animation from 1.5 s to 8.8 s.
        QTest::newRow("format 0, seconds") << Song(0, 480, {Track({QuarterNotes(480, 20)})})
                                           << xg::Bytes{} << "1.5" << qint64{1440} << 6 << true;
        // From 5 s on: the resend at 10.3 s is after the song's end (9.83 s).
        QTest::newRow("format 1, tempo and time signatures, bar:beat")
            << ThreeFourThenFourFour() << xg::Bytes{} << "5:1" << qint64{6720} << 5 << true;
        // A header of 8 bytes; tempo 60 from 1 s, 150 from 3 s, so the
        // messages at 0.3, 2.8 and 5.3 s fall under three tempos; random
        // bytes after the chunks.
        {
            xg::Bytes song = Chunk("MThd", {0x00, 0x01, 0x00, 0x02, 0x00, 0x60, 0xAB, 0xCD});
            Append(song, Track({Tempo(0, 500'000), Tempo(192, 1'000'000), Tempo(192, 400'000)}));
            Append(song, Track({QuarterNotes(96, 20)}));
            QTest::newRow("longer header, tempo changes under the animation")
                << song << xg::Bytes{0x00, 0x13, 0x37, 'M', 'T'} << "0" << qint64{0} << 6 << true;
        }
        // A chunk of another type among the tracks, which mido cannot read;
        // the song ends at 2 s.
        {
            xg::Bytes song = Header(0, 1, 96);
            Append(song, Chunk("XFIH", {1, 2, 3, 4, 5}));
            Append(song, Track({TimeSignature(0, 6, 3), QuarterNotes(96, 4)}));
            QTest::newRow("format 0, foreign chunk, 6/8")
                << song << xg::Bytes{} << "2:1" << qint64{288} << 4 << false;
        }
        // 65,534 tracks: one more is the most a header can say.
        {
            xg::Bytes song = Header(1, 65534, 96);
            Append(song, Track({QuarterNotes(96, 8)}));
            for (int i = 1; i < 65534; ++i) {
                Append(song, Track({}));
            }
            QTest::newRow("65,534 tracks") << song << xg::Bytes{} << "0" << qint64{0} << 5 << false;
        }
    }

    void add() {
        QFETCH(xg::Bytes, song);
        QFETCH(xg::Bytes, trailing);
        QFETCH(QString, at);
        QFETCH(qint64, startTick);
        QFETCH(int, kept);
        QFETCH(bool, mido);
        // The end of the chunks is taken before the trailing bytes are added, since the new track
        // is expected to go in at this point.
        const std::size_t chunksEnd = song.size();
        Append(song, trailing);

        const files::Result<files::MidiSong> read = files::ReadMidiSong(song);
        QVERIFY(read.ok());
        const files::Result<SongTime> time = files::ParseSongTime(at);
        QVERIFY(time.ok());
        const files::Result<std::int64_t> start =
            files::SongTimeTick(read.value().layout, time.value());
        QVERIFY(start.ok());
        QCOMPARE(start.value(), startTick);

        const display::Animation animation = TwoFrames();
        const display::AnimationPlan plan = display::PlanFirstPass(animation);
        QCOMPARE(plan.messages.size(), kTwoFramesTimes.size());
        for (std::size_t i = 0; i < plan.messages.size(); ++i) {
            QCOMPARE(plan.messages[i].at, kTwoFramesTimes[i]);
        }
        const files::Result<xg::Bytes> added =
            files::AddAnimationToSong(song, animation, startTick, settings::DisplayFormat::Xg);
        QVERIFY(added.ok());
        const xg::Bytes& result = added.value();

        // Byte for byte: the header changed in format and count only, the
        // chunks as they were, the new track, the trailing bytes.
        const QByteArray before = Raw(song);
        const QByteArray after = Raw(result);
        // The result has more than 8 bytes added, at least an MTrk head. Its first 8 bytes, MThd
        // and the header length, are as they were.
        QVERIFY(after.size() > before.size() + 8);
        QCOMPARE(after.first(8), before.first(8));
        QCOMPARE(after.mid(8, 2), QByteArray::fromHex("0001"));
        // The track count is read big-endian from bytes 10 and 11 and increased by one. Header(0,
        // 1, 96), for example, gives 2.
        const int tracks = (song[10] << 8 | song[11]) + 1;
        QCOMPARE(after.mid(10, 2), Raw(Be16(tracks)));
        const auto end = static_cast<qsizetype>(chunksEnd);
        // Everything from the division to the end of the old chunks is unchanged, including the
        // extra header bytes and any foreign chunk.
        QCOMPARE(after.mid(12, end - 12), before.mid(12, end - 12));
        QCOMPARE(after.last(static_cast<qsizetype>(trailing.size())), Raw(trailing));
        // The new track sits between the old chunks and the trailing bytes. Its length field
        // equals its size minus the 8-byte head.
        const QByteArray track = after.mid(end, after.size() - end - qsizetype(trailing.size()));
        QCOMPARE(track.first(4), QByteArray("MTrk"));
        QCOMPARE(qFromBigEndian<quint32>(track.constData() + 4), quint32(track.size() - 8));

        if (!mido) {
            return;
        }
        if (python_.isEmpty()) {
            QSKIP("python3 with mido is missing (Debian: python3-mido; scripts/install-deps.sh "
                  "--test installs it)");
        }
        // The expected times: each message's time after the start's, in
        // mido's ticks (with their fraction).
        const QJsonObject original =
            ReadWithMido(song, QStringLiteral("original.mid"), QJsonArray{startTick}, {});
        QVERIFY(!original.isEmpty());
        // mido gives the start tick's time in seconds, and each kept message is expected at that
        // time plus its plan offset. mido then turns these seconds back into ticks of the result
        // song, so tempo changes under the animation are worked out by an independent reader.
        const double startTime = original[u"seconds_of_ticks"].toArray()[0].toDouble();
        QJsonArray times;
        for (int i = 0; i < kept; ++i) {
            times << startTime +
                         std::chrono::duration<double>(kTwoFramesTimes[std::size_t(i)]).count();
        }
        const QJsonObject read2 = ReadWithMido(result, QStringLiteral("result.mid"), {}, times);
        QVERIFY(!read2.isEmpty());
        QCOMPARE(read2[u"type"].toInt(), 1);
        QCOMPARE(read2[u"division"].toInt(), original[u"division"].toInt());

        // Every original message at its original tick, in its track.
        const QJsonArray originalTracks = original[u"tracks"].toArray();
        const QJsonArray resultTracks = read2[u"tracks"].toArray();
        // The result has exactly one more track, and each original track is compared whole as mido
        // lists it.
        QCOMPARE(resultTracks.size(), originalTracks.size() + 1);
        for (qsizetype i = 0; i < originalTracks.size(); ++i) {
            QCOMPARE(resultTracks[i].toArray(), originalTracks[i].toArray());
        }

        // The new track: its name, the display messages, its end.
        const QJsonArray display = resultTracks.last().toArray();
        // The new track holds the name event, the kept messages and the end of track. Messages
        // planned after the song's end are absent.
        QCOMPARE(display.size(), kept + 2);
        QCOMPARE(display.first().toArray()[0].toInt(), 0);
        QCOMPARE(display.first().toArray()[1].toString(),
                 QStringLiteral(R"(meta track_name {"name": "Zunovar display"})"));
        const QJsonArray expectedTicks = read2[u"ticks_of_seconds"].toArray();
        for (int i = 0; i < kept; ++i) {
            const QJsonArray event = display[i + 1].toArray();
            const xg::Bytes& bytes = plan.messages[std::size_t(i)].bytes;
            // The expected bytes are upper-case hex with spaces, matching the script's output.
            QCOMPARE(event[1].toString(), QString::fromLatin1(Raw(bytes).toHex(' ').toUpper()));
            const double expected = expectedTicks[i].toDouble();
            // To the nearest tick.
            QVERIFY2(std::abs(event[0].toDouble() - expected) <= 0.5 + 1e-6,
                     qPrintable(QStringLiteral("message %1 at tick %2, expected %3")
                                    .arg(i)
                                    .arg(event[0].toDouble())
                                    .arg(expected)));
        }
        // The first display message falls exactly on the start tick.
        QCOMPARE(display[1].toArray()[0].toInteger(), startTick);
        QCOMPARE(display.last().toArray()[1].toString(), QStringLiteral("meta end_of_track {}"));
        // display[kept] is the last kept message, since the name event takes index 0. The end of
        // track shares its tick.
        QCOMPARE(display.last().toArray()[0].toInteger(), display[kept].toArray()[0].toInteger());
    }

    // A format 0 song becomes format 1 with its one track unchanged; GS
    // messages go in as the plan gives them.
    void gsIntoFormatZero() {
        // A format 0 song with four quarters at 480, and one 500 ms frame starting at tick 480.
        const xg::Bytes song = Song(0, 480, {Track({QuarterNotes(480, 4)})});
        display::Animation animation;
        animation.frames.push_back(display::Frame{OneDot(3, 3), display::Letters(u"GS"), 500ms});
        const files::Result<xg::Bytes> added =
            files::AddAnimationToSong(song, animation, 480, settings::DisplayFormat::Gs);
        QVERIFY(added.ok());
        const display::AnimationPlan plan =
            display::PlanFirstPass(animation, settings::DisplayFormat::Gs);
        // In GS the one frame gives two messages.
        QCOMPARE(plan.messages.size(), std::size_t{2});
        xg::Bytes expected = Header(1, 2, 480);
        // The expected song is a format 1 header with 2 tracks, then every byte after the original
        // 14-byte header, then the new track.
        Append(expected, xg::Bytes(song.begin() + 14, song.end()));
        // The track name meta event (FF 03) has a length of 15, the number of characters in the
        // name that follows.
        xg::Bytes events{0x00, 0xFF, 0x03, 15};
        for (const char c : std::string_view("Zunovar display")) {
            events.push_back(static_cast<std::uint8_t>(c));
        }
        // The first message carries the start tick as its delta, and the second follows it in the
        // same tick with delta 0.
        Append(events, SysEx(480, plan.messages[0].bytes));
        Append(events, SysEx(0, plan.messages[1].bytes));
        Append(events, {0x00, 0xFF, 0x2F, 0x00});
        Append(expected, Chunk("MTrk", events));
        QCOMPARE(Raw(added.value()), Raw(expected));
    }

    void refused_data() {
        QTest::addColumn<xg::Bytes>("song");
        QTest::addColumn<bool>("noFrames");
        QTest::addColumn<int>("problem");
        QTest::addColumn<qint64>("offset");

        // An offset of -1 means the refusal names no place in the file.
        const xg::Bytes good = Song(1, 96, {Track({QuarterNotes(96, 4)})});
        QTest::newRow("no frames")
            << good << true << static_cast<int>(Problem::NoFramesToAdd) << qint64{-1};
        QTest::newRow("not a song") << xg::Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0} << false
                                    << static_cast<int>(Problem::NotAMidiFile) << qint64{0};
        xg::Bytes cut = good;
        // Cutting three bytes leaves only the delta of the end-of-track event, at the last offset,
        // and that is where the refusal points.
        cut.resize(cut.size() - 3);
        QTest::newRow("track past the end")
            << cut << false << static_cast<int>(Problem::DamagedSong)
            << qint64(cut.size() - 1); // the end of track event, cut
        xg::Bytes noStatus = Song(0, 96, {Track({Event(10, {0x40, 0x40})})});
        // 14 header bytes, 8 track-head bytes and the one-byte delta put the stray 0x40 at offset
        // 23.
        QTest::newRow("data byte with no status")
            << noStatus << false << static_cast<int>(Problem::DamagedSong) << qint64{14 + 8 + 1};
        xg::Bytes missing = Header(1, 3, 96);
        Append(missing, Track({}));
        // The header promises 3 tracks and only one is there, so the refusal points at the end of
        // the file, where the next track should start.
        QTest::newRow("missing tracks")
            << missing << false << static_cast<int>(Problem::DamagedSong) << qint64(missing.size());
        xg::Bytes full = Header(1, 65535, 96);
        for (int i = 0; i < 65535; ++i) {
            Append(full, Track({}));
        }
        // 65535 is the most a 16-bit count can hold, so there is no room for one more track.
        QTest::newRow("65,535 tracks")
            << full << false << static_cast<int>(Problem::TooManySongTracks) << qint64{-1};
    }

    void refused() {
        QFETCH(xg::Bytes, song);
        QFETCH(bool, noFrames);
        QFETCH(int, problem);
        QFETCH(qint64, offset);
        const files::Result<xg::Bytes> added = files::AddAnimationToSong(
            song, noFrames ? display::Animation{} : TwoFrames(), 0, settings::DisplayFormat::Xg);
        QVERIFY(!added.ok());
        QCOMPARE(static_cast<int>(added.error().problem), problem);
        QCOMPARE(added.error().offset, offset);
    }

    // The files: the result written, the song never; the output refused
    // when it is the song, however named.
    void files() {
        const QString songPath = dir_.filePath(QStringLiteral("song.mid"));
        const xg::Bytes song = ThreeFourThenFourFour();
        {
            QFile file(songPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(Raw(song)), qsizetype(song.size()));
        }
        // Reads the song file as it stands now, so later checks can show it was left as written.
        const auto songBytes = [&] {
            QFile file(songPath);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // The time text is taken as already valid, since value() is called with no check.
        const auto add = [&](const QString& output, const QString& at) {
            return files::AddAnimationToSongFile(songPath, output, TwoFrames(),
                                                 files::ParseSongTime(at).value(),
                                                 settings::DisplayFormat::Xg);
        };

        const QString output = files::SongWithDisplayName(songPath);
        QCOMPARE(output, dir_.filePath(QStringLiteral("song-display.mid")));
        // An empty result means the output was written.
        QCOMPARE(add(output, QStringLiteral("5:1")), std::nullopt);
        QFile written(output);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The file must equal the in-memory result for tick 6720, which is what 5:1 gives for this
        // song.
        const files::Result<xg::Bytes> expected =
            files::AddAnimationToSong(song, TwoFrames(), 6720, settings::DisplayFormat::Xg);
        QVERIFY(expected.ok());
        QCOMPARE(written.readAll(), Raw(expected.value()));
        written.close();
        QCOMPARE(songBytes(), Raw(song));

        // A bad time writes nothing; it is about the song.
        const QString other = dir_.filePath(QStringLiteral("other.mid"));
        // 3/4 bars have three beats, so 1:4 is refused as a fault of the song and the output is
        // never created.
        const std::optional<files::SongAddError> pastBar = add(other, QStringLiteral("1:4"));
        QVERIFY(pastBar);
        QCOMPARE(pastBar->file, files::SongAddError::File::Song);
        QCOMPARE(pastBar->error.problem, Problem::BeatPastBar);
        QCOMPARE(files::ErrorText(pastBar->error, settings::Language::English),
                 QStringLiteral("“1:4”: that bar has only 3 beats."));
        QVERIFY(!QFile::exists(other));

        // A folder: as the output it is the output's problem, as the song
        // the song's; the same words, so the file named must be the right
        // one.
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
        const QString folder = dir_.filePath(QStringLiteral("folder"));
        const std::optional<files::SongAddError> intoFolder = add(folder, QStringLiteral("0"));
        QVERIFY(intoFolder);
        QCOMPARE(intoFolder->file, files::SongAddError::File::Output);
        QCOMPARE(intoFolder->error.problem, Problem::IsDirectory);
        // Here the folder is given as the song, with a default song time.
        const std::optional<files::SongAddError> fromFolder = files::AddAnimationToSongFile(
            folder, other, TwoFrames(), {}, settings::DisplayFormat::Xg);
        QVERIFY(fromFolder);
        QCOMPARE(fromFolder->file, files::SongAddError::File::Song);
        QCOMPARE(fromFolder->error.problem, Problem::IsDirectory);
        QVERIFY(!QFile::exists(other));

        // The song itself, by its path, another spelling and a link.
        QVERIFY(QFile::link(songPath, dir_.filePath(QStringLiteral("link.mid"))));
        // Each of these spellings is a route to the song file: through "." and a "sub/..", with a
        // doubled slash, and through a symbolic link. Every one is refused as the song itself.
        for (const QString& same : {songPath, dir_.path() + QStringLiteral("/./sub/../song.mid"),
                                    dir_.path() + QStringLiteral("//song.mid"),
                                    dir_.filePath(QStringLiteral("link.mid"))}) {
            const std::optional<files::SongAddError> error = add(same, QStringLiteral("0"));
            QVERIFY2(error, qPrintable(same));
            QCOMPARE(error->file, files::SongAddError::File::Output);
            QCOMPARE(error->error.problem, Problem::OutputIsSong);
        }
        QCOMPARE(songBytes(), Raw(song));

        // A damaged song: refused before its time is looked at.
        xg::Bytes damaged = song;
        // With its last byte cut, the song is damaged. 99:1 is also past its end, but the damage
        // is what is reported.
        damaged.resize(damaged.size() - 1);
        {
            QFile file(songPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(Raw(damaged)), qsizetype(damaged.size()));
        }
        const std::optional<files::SongAddError> error = add(other, QStringLiteral("99:1"));
        QVERIFY(error);
        QCOMPARE(error->file, files::SongAddError::File::Song);
        QCOMPARE(error->error.problem, Problem::DamagedSong);
        QVERIFY(!QFile::exists(other));
    }

    // Only the last suffix of the file name is replaced, whatever its case, and it is always
    // replaced by "-display.mid". Dots in folder names do not count, and a name with no suffix
    // just gets the ending added.
    void songWithDisplayName_data() {
        QTest::addColumn<QString>("song");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("suffix") << "/music/song.mid"
                                << "/music/song-display.mid";
        QTest::newRow("upper-case suffix") << "song.MIDI"
                                           << "song-display.mid";
        QTest::newRow("dots in the name") << "a/my.song.kar"
                                          << "a/my.song-display.mid";
        QTest::newRow("no suffix") << "a.b/song"
                                   << "a.b/song-display.mid";
    }

    void songWithDisplayName() {
        QFETCH(QString, song);
        QFETCH(QString, proposed);
        QCOMPARE(files::SongWithDisplayName(song), proposed);
    }
};

// The test runs under a core application with no GUI.
QTEST_GUILESS_MAIN(SongAddTest)
#include "test_song_add.moc"
