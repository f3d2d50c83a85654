// SPDX-License-Identifier: GPL-3.0-or-later
// The Standard MIDI Files the program writes, byte for byte: the .mid
// export of animations and songs with an animation added, against files
// kept in tests/data/midi-bytes. Those files were written by this test
// itself (ZUNOVAR_WRITE_MIDI_BYTES=1 writes them anew instead of comparing)
// and checked by mido and by the song tests; any change to them is a change
// of what users' files hold and has to be made on purpose.

#include "display/animation.h"
#include "files/animation_file.h"
#include "files/song_add.h"
#include "support/smf_writer.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace std::chrono_literals;
using namespace testing::smf;
using settings::DisplayFormat;

// Registering both types with Qt's meta-type system lets them be QTest columns and QFETCH values;
// without it the addColumn calls below would not compile.
Q_DECLARE_METATYPE(display::Animation)
Q_DECLARE_METATYPE(settings::DisplayFormat)

namespace {

// The kept files are found under the source tree named by ZUNOVAR_SOURCE_DIR, not the build
// folder, so writing mode replaces the same files that comparing reads.
QString DataFolder() {
    return qEnvironmentVariable("ZUNOVAR_SOURCE_DIR") + QStringLiteral("/tests/data/midi-bytes/");
}

// Only whether the variable is set counts: any value, even an empty one or 0, switches every row
// from comparing to writing.
bool Writing() {
    return qEnvironmentVariableIsSet("ZUNOVAR_WRITE_MIDI_BYTES");
}

// A file that cannot be opened gives an empty array, which the callers treat as a missing kept
// file and fail with its path.
QByteArray Kept(const QString& name) {
    QFile file(DataFolder() + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder is made first so that a first write into a fresh tree succeeds. It reports success
// only when the file opens and every byte is written, so a short write fails the test.
bool Keep(const QString& name, const QByteArray& bytes) {
    QDir().mkpath(DataFolder());
    QFile file(DataFolder() + name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Each pair is column first, then row, and each one sets a single dot.
display::Picture Dots(std::initializer_list<std::pair<int, int>> places) {
    display::Picture picture;
    for (const auto& [column, row] : places) {
        picture.SetDot(column, row, true);
    }
    return picture;
}

// Sets one dot in each of the 16 rows, with the column shifted by from and wrapped at 16. For
// example, from 4 puts row 11's dot at column 15 and row 12's dot at column 0.
display::Picture Diagonal(int from) {
    display::Picture picture;
    for (int i = 0; i < 16; ++i) {
        picture.SetDot((from + i) % 16, i, true);
    }
    return picture;
}

// A nullopt text leaves the frame without letters, while an empty QString still gives Letters
// built from that empty text. EmptyLetters relies on this to have frames of both kinds.
display::Frame Frame(display::Picture picture, std::optional<QString> text,
                     std::chrono::milliseconds duration) {
    std::optional<display::Letters> letters;
    if (text) {
        letters = display::Letters(*text);
    }
    return display::Frame{std::move(picture), std::move(letters), duration};
}

display::Animation Animation(std::initializer_list<display::Frame> frames) {
    return display::Animation{std::vector<display::Frame>(frames)};
}

// The animations of both tables.
display::Animation OnePicture() {
    return Animation({Frame(Dots({{0, 0}, {15, 15}, {7, 8}}), std::nullopt, 500ms)});
}

display::Animation PicturesAndLetters() {
    return Animation({Frame(Diagonal(0), QStringLiteral("HELLO"), 500ms),
                      Frame(Diagonal(4), QStringLiteral("A\nB"), 700ms),
                      Frame(Diagonal(8), std::nullopt, 300ms)});
}

display::Animation Durations() {
    return Animation(
        {Frame(Diagonal(0), std::nullopt, 20ms), Frame(Diagonal(1), std::nullopt, 137ms),
         Frame(Diagonal(2), QStringLiteral("X"), 1001ms), Frame(Diagonal(3), std::nullopt, 2600ms),
         Frame(Diagonal(4), std::nullopt, 33ms)});
}

display::Animation LongFrames() {
    return Animation({Frame(Diagonal(0), QStringLiteral("LONG"), 60'000ms),
                      Frame(Diagonal(5), std::nullopt, 59'999ms),
                      Frame(Diagonal(9), QStringLiteral("END"), 45'678ms)});
}

display::Animation EmptyLetters() {
    return Animation({Frame(Diagonal(0), QString(), 400ms), Frame(Diagonal(2), std::nullopt, 400ms),
                      Frame(Diagonal(6), QString(), 800ms)});
}

// The songs animations are added to, kept as files too: written once by
// testing::smf, read back as they are since.
xg::Bytes FormatZeroSong() {
    // The event {62, 0x00} carries no status byte, so by running status it is a note-on of
    // velocity zero following the previous note-on. The song also has a time-signature meta event
    // after a note-off and a letters SysEx at its end.
    return Song(0, 96,
                {Track({Tempo(0, 600'000), NoteOn(0, 60), Event(96, {0x80, 60, 0x40}),
                        Event(0, {0xFF, 0x58, 0x04, 6, 3, 24, 8}), NoteOn(200, 62),
                        Event(2000, {62, 0x00}), SysEx(10, XgLetters(0, "SONG"))})});
}

xg::Bytes FormatOneSong() {
    // The header declares 3 tracks at 480 ticks a quarter note, but an unknown "XYZW" chunk sits
    // between the first and second track, which a reader following the standard skips. The first
    // track changes tempo at tick 2880.
    xg::Bytes song = Header(1, 3, 480);
    Append(song, Track({Tempo(0, 500'000), Event(0, {0xFF, 0x58, 0x04, 3, 2, 24, 8}),
                        Tempo(2880, 250'000)}));
    Append(song, Chunk("XYZW", {1, 2, 3}));
    Append(song, Track({NoteOn(0, 60), Event(480, {60, 0x00}), Event(5000, {0xB0, 7, 100})}));
    Append(song, Track({Event(0, {0xC1, 5}), NoteOn(100, 40), Event(15900, {40, 0x00})}));
    // Bytes after the last track, which adding keeps at the end.
    Append(song, {0x00, 0x01, 0x02});
    return song;
}

// 32,767 ticks a quarter note and a quarter note a microsecond: a delta
// of 2.5 s is more than a variable-length number holds.
xg::Bytes FastTempoSong() {
    // One tick here is 1/32,767 µs, so the largest delta, 0x0FFFFFFF (268,435,455 ticks), covers
    // only about 8.19 ms. A 500 ms frame needs about 16.4 billion ticks.
    return Song(0, 0x7FFF,
                {Track({Tempo(0, 1), NoteOn(0, 60), Event(0x0FFF'FFFF, {60, 0x00}),
                        Event(0x0FFF'FFFF, {60, 0x00})})});
}

} // namespace

class MidiBytesTest : public QObject {
    Q_OBJECT

private slots:
    // Each GS row uses the same animation as an XG row, so the two kept files differ only in the
    // display format.
    void exported_data() {
        QTest::addColumn<display::Animation>("animation");
        QTest::addColumn<DisplayFormat>("format");
        QTest::addColumn<QString>("file");

        QTest::newRow("one picture") << OnePicture() << DisplayFormat::Xg << "one-picture.mid";
        QTest::newRow("one picture, GS")
            << OnePicture() << DisplayFormat::Gs << "one-picture-gs.mid";
        QTest::newRow("one picture with letters")
            << Animation({Frame(Diagonal(3), QStringLiteral("HI THERE"), 500ms)})
            << DisplayFormat::Xg << "one-picture-letters.mid";
        QTest::newRow("pictures and letters")
            << PicturesAndLetters() << DisplayFormat::Xg << "pictures-letters.mid";
        QTest::newRow("pictures and letters, GS")
            << PicturesAndLetters() << DisplayFormat::Gs << "pictures-letters-gs.mid";
        QTest::newRow("durations") << Durations() << DisplayFormat::Xg << "durations.mid";
        QTest::newRow("long frames") << LongFrames() << DisplayFormat::Xg << "long-frames.mid";
        QTest::newRow("long frames, GS")
            << LongFrames() << DisplayFormat::Gs << "long-frames-gs.mid";
        QTest::newRow("empty letters")
            << EmptyLetters() << DisplayFormat::Xg << "empty-letters.mid";
        QTest::newRow("empty letters, GS")
            << EmptyLetters() << DisplayFormat::Gs << "empty-letters-gs.mid";
    }

    // In writing mode the bytes are stored first and then read back and compared like any other
    // row, so that mode also checks the round trip through the disk. Comparing spaced hex makes a
    // failing QCOMPARE show the differing bytes legibly.
    void exported() {
        QFETCH(display::Animation, animation);
        QFETCH(DisplayFormat, format);
        QFETCH(QString, file);
        const xg::Bytes bytes = files::AnimationMidiBytes(animation, format);
        QVERIFY(!bytes.empty());
        if (Writing()) {
            QVERIFY(Keep(file, Raw(bytes)));
        }
        const QByteArray kept = Kept(file);
        QVERIFY2(!kept.isEmpty(), qPrintable(DataFolder() + file));
        QCOMPARE(Raw(bytes).toHex(' '), kept.toHex(' '));
    }

    // startTick counts in the song's own ticks. The rows cover a start at tick 0, a later start, a
    // start of 2000 ticks that the animation runs on from past the tempo change at 2880, frames
    // lasting past the song's end, and the fast-tempo song.
    void added_data() {
        QTest::addColumn<QString>("song");
        QTest::addColumn<display::Animation>("animation");
        QTest::addColumn<std::int64_t>("startTick");
        QTest::addColumn<DisplayFormat>("format");
        QTest::addColumn<QString>("file");

        QTest::newRow("format 0, at its start")
            << "song-format0.mid" << PicturesAndLetters() << std::int64_t{0} << DisplayFormat::Xg
            << "added-format0.mid";
        QTest::newRow("format 0, GS, later")
            << "song-format0.mid" << EmptyLetters() << std::int64_t{150} << DisplayFormat::Gs
            << "added-format0-gs.mid";
        QTest::newRow("format 1, through a tempo change")
            << "song-format1.mid" << Durations() << std::int64_t{2000} << DisplayFormat::Xg
            << "added-format1.mid";
        QTest::newRow("format 1, long frames past the song's end")
            << "song-format1.mid" << LongFrames() << std::int64_t{0} << DisplayFormat::Xg
            << "added-format1-long.mid";
        QTest::newRow("deltas beyond a variable-length number")
            << "song-fast-tempo.mid" << PicturesAndLetters() << std::int64_t{0} << DisplayFormat::Xg
            << "added-fast-tempo.mid";
    }

    void added() {
        QFETCH(QString, song);
        QFETCH(display::Animation, animation);
        QFETCH(std::int64_t, startTick);
        QFETCH(DisplayFormat, format);
        QFETCH(QString, file);
        // The three source songs are regenerated before the first one is read, so writing mode
        // works even in a folder that has no kept files yet.
        if (Writing()) {
            QVERIFY(Keep(QStringLiteral("song-format0.mid"), Raw(FormatZeroSong())));
            QVERIFY(Keep(QStringLiteral("song-format1.mid"), Raw(FormatOneSong())));
            QVERIFY(Keep(QStringLiteral("song-fast-tempo.mid"), Raw(FastTempoSong())));
        }
        const QByteArray input = Kept(song);
        QVERIFY(!input.isEmpty());
        // The ByteView points into the QByteArray's storage without copying, which works because
        // input stays alive until the call returns.
        const files::Result<xg::Bytes> bytes = files::AddAnimationToSong(
            xg::ByteView(reinterpret_cast<const std::uint8_t*>(input.constData()),
                         static_cast<std::size_t>(input.size())),
            animation, startTick, format);
        // ok() is checked before value() is read, both here and when writing or comparing below.
        QVERIFY(bytes.ok());
        if (Writing()) {
            QVERIFY(Keep(file, Raw(bytes.value())));
        }
        const QByteArray kept = Kept(file);
        QVERIFY2(!kept.isEmpty(), qPrintable(DataFolder() + file));
        QCOMPARE(Raw(bytes.value()).toHex(' '), kept.toHex(' '));
    }
};

// The slots need no GUI application object, only files and bytes.
QTEST_GUILESS_MAIN(MidiBytesTest)
#include "test_midi_bytes.moc"
