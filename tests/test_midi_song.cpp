// SPDX-License-Identifier: GPL-3.0-or-later
// Reading songs: the display animation in Standard MIDI Files written here
// byte by byte (XG and GS, any device number, tempo changes, packets), the
// song's layout for adding to it, hostile files, and the files themselves.

#include "files/midi_song.h"
#include "files/song_note.h"
#include "support/hostile_files.h"
#include "support/smf_writer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <random>

#include <sys/resource.h>

using namespace testing::smf;
using files::Problem;

namespace {

// The 48 bytes of an XG bitmap with the dots at the columns and rows
// given: strips of columns 0-6, 7-13, 14-15, 16 bytes a strip, the strip's
// left column in bit 6.
xg::Bytes XgDots(std::initializer_list<std::pair<int, int>> dots) {
    // Example: (15,15) lies in strip 2, so it sets byte 2×16 + 15 = 47 at bit 6 − (15 − 14) = 5,
    // which is 0x20. (7,8) sets bit 6 of byte 24. Dots that share a byte combine through |=.
    xg::Bytes data(48, 0x00);
    for (const auto& [column, row] : dots) {
        const int strip = column / 7;
        data[static_cast<std::size_t>(strip * 16 + row)] |=
            static_cast<std::uint8_t>(1 << (6 - (column - strip * 7)));
    }
    return data;
}

// The 64 bytes of a GS dot message: blocks of columns 0-4, 5-9, 10-14, 15,
// the block's left column in bit 4.
xg::Bytes GsDotBytes(std::initializer_list<std::pair<int, int>> dots) {
    // Example: (15,3) lies in block 3, so it sets byte 3×16 + 3 = 51 at bit 4. Columns 0 to 14 use
    // bits 4 down to 0 of their block, so block 3 uses only bit 4.
    xg::Bytes data(64, 0x00);
    for (const auto& [column, row] : dots) {
        const int block = column / 5;
        data[static_cast<std::size_t>(block * 16 + row)] |=
            static_cast<std::uint8_t>(1 << (4 - (column - block * 5)));
    }
    return data;
}

// Concatenates the parts in order; an empty list gives no bytes.
xg::Bytes Join(std::initializer_list<xg::Bytes> parts) {
    xg::Bytes all;
    for (const xg::Bytes& part : parts) {
        Append(all, part);
    }
    return all;
}

// The bitmaps used below, by the one dot each has.
const xg::Bytes kA = XgBitmap(0, XgDots({{0, 0}}));
// Three distinct one-dot pictures, all for device 0.
const xg::Bytes kB = XgBitmap(0, XgDots({{15, 15}}));
const xg::Bytes kC = XgBitmap(0, XgDots({{7, 8}}));

// Each frame as "start+duration dots 'letters'": the start in the song in
// milliseconds, the dots as column:row ("-" for none), the letters quoted
// when the frame has some.
QStringList Frames(const files::SongDisplay& display) {
    // Starts at the display's start and adds each frame's duration, so the start shown is the
    // frame's time in the song. Dots are listed row by row and left to right, the order the
    // expected strings use.
    QStringList frames;
    std::chrono::milliseconds start = display.start;
    for (const display::Frame& frame : display.animation.frames) {
        QStringList dots;
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 16; ++column) {
                if (frame.picture.Dot(column, row)) {
                    dots << QStringLiteral("%1:%2").arg(column).arg(row);
                }
            }
        }
        QString text = QStringLiteral("%1+%2 %3")
                           .arg(start.count())
                           .arg(frame.duration.count())
                           .arg(dots.isEmpty() ? QStringLiteral("-") : dots.join(u' '));
        if (frame.letters) {
            text += QStringLiteral(" '%1'").arg(frame.letters->Text());
        }
        frames << text;
        start += frame.duration;
    }
    return frames;
}

files::Result<files::MidiSong> Read(const QByteArray& bytes) {
    // Reads from memory through ReadMidiSong without any file, so the rows test parsing alone.
    return files::ReadMidiSong(xg::ByteView(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                            static_cast<std::size_t>(bytes.size())));
}

// The most memory the process has held so far, in kilobytes.
long PeakKilobytes() {
    // ru_maxrss only grows, so callers compare two readings to see how far a call raised the peak.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// True only when the file opens and every byte is written.
bool WriteRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Fills a column that would otherwise name a Problem: no error, or no damage.
constexpr int kNone = -1;

// Gives the damage in English for a failure message, or an empty string when the song has none.
QString DamageText(const files::MidiSong& song) {
    return song.layout.damage ? files::ErrorText(*song.layout.damage, settings::Language::English)
                              : QString();
}

} // namespace

class MidiSongTest : public QObject {
    Q_OBJECT

private slots:
    // Each row is a song built byte by byte with its expected frames as Frames writes them. It
    // also gives the XG and GS display message counts and the skipped messages by reason.
    void frames_data() {
        QTest::addColumn<QByteArray>("song");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<int>("xg");
        QTest::addColumn<int>("gs");
        QTest::addColumn<QList<int>>("skipped"); // cut, checksum, byte of 80 or more

        const QList<int> none{0, 0, 0};

        // 480 ticks a quarter note at 120 a minute: 480 ticks are 500 ms.
        QTest::newRow("format 0, XG device 0")
            << Raw(Song(0, 480, {Track({SysEx(0, kA), SysEx(960, kB)})}))
            << QStringList{"0+1000 0:0", "1000+3000 15:15"} << 2 << 0 << none;
        // Tick 240 is 250 ms. Letters and bitmap at one tick merge into one frame in either order,
        // as the next row shows. Device numbers 3 and 15 are read like 0.
        QTest::newRow("XG device 3, letters then bitmap at one tick: one frame")
            << Raw(Song(0, 480,
                        {Track({SysEx(240, XgLetters(3, "HI")),
                                SysEx(0, XgBitmap(3, XgDots({{7, 0}, {13, 1}, {14, 2}})))})}))
            << QStringList{"250+3000 7:0 13:1 14:2 'HI'"} << 2 << 0 << none;
        QTest::newRow("bitmap then letters at one tick: the same frame")
            << Raw(Song(0, 480,
                        {Track({SysEx(240, XgBitmap(15, XgDots({{7, 0}}))),
                                SysEx(0, XgLetters(15, "HI"))})}))
            << QStringList{"250+3000 7:0 'HI'"} << 2 << 0 << none;
        // A tempo of 1,000,000 µs a quarter note makes tick 480 1000 ms and tick 960 2000 ms.
        QTest::newRow("a tempo before the first display message")
            << Raw(Song(0, 480, {Track({Tempo(0, 1'000'000), SysEx(480, kA), SysEx(480, kB)})}))
            << QStringList{"1000+1000 0:0", "2000+3000 15:15"} << 2 << 0 << none;
        // 960 ticks at 120 a minute, then 480 ticks at 240 a minute.
        QTest::newRow("format 1, tempo changes between display messages")
            << Raw(Song(1, 480,
                        {Track({Tempo(0, 500'000), Tempo(960, 250'000)}),
                         Track({SysEx(480, kA), SysEx(960, kB), SysEx(480, kC)})}))
            << QStringList{"500+750 0:0", "1250+250 15:15", "1500+3000 7:8"} << 3 << 0 << none;
        // The first track holds no tempo, so the default 500,000 µs applies: tick 96 at 96 a
        // quarter note is 500 ms. The second track's tempo is ignored.
        QTest::newRow("format 1, a tempo outside the first track does not count")
            << Raw(Song(1, 96, {Track({}), Track({Tempo(0, 1'000'000), SysEx(96, kA)})}))
            << QStringList{"500+3000 0:0"} << 1 << 0 << none;
        // Messages of both tracks merge by tick: kA at 0, kB at 480 (500 ms), kC at 960 (1000 ms).
        QTest::newRow("format 1, messages of two tracks in order of time")
            << Raw(Song(1, 480, {Track({SysEx(0, kA), SysEx(960, kC)}), Track({SysEx(480, kB)})}))
            << QStringList{"0+500 0:0", "500+500 15:15", "1000+3000 7:8"} << 3 << 0 << none;
        // At one tick the later track's letters replace the earlier ones, so only "TWO" shows, yet
        // both messages are counted.
        QTest::newRow("format 1, two tracks at one tick: one frame, in track order")
            << Raw(Song(1, 480,
                        {Track({SysEx(0, XgLetters(0, "ONE"))}),
                         Track({SysEx(0, XgLetters(0, "TWO"))})}))
            << QStringList{"0+3000 - 'TWO'"} << 2 << 0 << none;
        // 3840 ticks a quarter note: ticks 0 and 1 are both at 0 ms.
        QTest::newRow("messages within one millisecond: one frame")
            << Raw(Song(0, 3840, {Track({SysEx(0, kA), SysEx(1, kB)})}))
            << QStringList{"0+3000 15:15"} << 2 << 0 << none;
        // What is shown sent again: the frame goes on.
        QTest::newRow("a picture sent again starts no frame")
            << Raw(Song(0, 480, {Track({SysEx(0, kA), SysEx(2400, kA), SysEx(480, kB)})}))
            << QStringList{"0+3000 0:0", "3000+3000 15:15"} << 3 << 0 << none;
        // Repeats of the shown picture and letters at 2500 ms add no frame. The change to "HO" at
        // 3000 ms starts the second frame.
        QTest::newRow("picture and letters sent again, then new letters")
            << Raw(Song(0, 480,
                        {Track({SysEx(0, kA), SysEx(0, XgLetters(0, "HI")), SysEx(2400, kA),
                                SysEx(0, XgLetters(0, "HI")), SysEx(480, kA),
                                SysEx(0, XgLetters(0, "HO"))})}))
            << QStringList{"0+3000 0:0 'HI'", "3000+3000 0:0 'HO'"} << 6 << 0 << none;
        // kB replaces kA at 500 ms and kA returns at the same tick, so the state is unchanged and
        // the only frame lasts 500 ms.
        QTest::newRow("a change and its undoing within one millisecond change nothing")
            << Raw(Song(0, 480, {Track({SysEx(0, kA), SysEx(480, kB), SysEx(0, kA)})}))
            << QStringList{"0+500 0:0"} << 3 << 0 << none;
        // The last frame lasts until the song ends, when that is later.
        QTest::newRow("the last frame lasts until a later note")
            << Raw(Song(0, 480, {Track({SysEx(0, kA), SysEx(480, kB), NoteOn(4800, 60)})}))
            << QStringList{"0+500 0:0", "500+5000 15:15"} << 2 << 0 << none;
        // The frame lasts to the end-of-track event at tick 960, which is 1000 ms.
        QTest::newRow("the last frame lasts until the end of track")
            << Raw(Song(0, 480, {Track({SysEx(0, kA), Event(960, {0xFF, 0x2F, 0x00})})}))
            << QStringList{"0+1000 0:0"} << 1 << 0 << none;
        // kA comes at 500 ms and the other track's note at tick 2400, 2500 ms, so the frame lasts
        // 2000 ms.
        QTest::newRow("format 1, the last frame lasts until another track ends")
            << Raw(Song(1, 480, {Track({SysEx(480, kA)}), Track({NoteOn(2400, 60)})}))
            << QStringList{"500+2000 0:0"} << 1 << 0 << none;
        // The note at tick 96,000 lies 100,000 ms in, but the frame stops at 60,000 ms.
        QTest::newRow("the last frame lasts at most the longest a frame may")
            << Raw(Song(0, 480, {Track({SysEx(0, kA), NoteOn(96'000, 60)})}))
            << QStringList{"0+60000 0:0"} << 1 << 0 << none;
        // 10 ticks are 10.4 ms, less than a picture takes on the cable: the
        // frame starts then but shows what comes next.
        QTest::newRow("a state too short to show folds into the next")
            << Raw(Song(0, 480, {Track({SysEx(0, kA), SysEx(10, kB), SysEx(470, kC)})}))
            << QStringList{"0+500 15:15", "500+3000 7:8"} << 3 << 0 << none;
        // 150 s between two pictures: three frames of 50 s that show the same.
        QTest::newRow("a frame longer than a frame may last goes on in several")
            << Raw(Song(0, 480, {Track({SysEx(0, kA), SysEx(144'000, kB)})}))
            << QStringList{"0+50000 0:0", "50000+50000 0:0", "100000+50000 0:0",
                           "150000+3000 15:15"}
            << 2 << 0 << none;
        // Empty letters still start a new frame. It shows empty quotes, unlike a frame that has no
        // letters.
        QTest::newRow("an empty letter message")
            << Raw(Song(0, 480, {Track({SysEx(0, kA), SysEx(480, XgLetters(0, ""))})}))
            << QStringList{"0+500 0:0", "500+3000 0:0 ''"} << 2 << 0 << none;

        // GS: the dots of every block, bits no column uses (bits 5 and 6,
        // bits 0-3 of the last block) ignored.
        xg::Bytes gsDots = GsDotBytes({{0, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 2}, {14, 2}, {15, 3}});
        // Row 5 of block 0 gets bits 5 and 6, and row 3 of block 3 gets bits 0 to 3; neither falls
        // in any column. The expected dots show they are dropped.
        gsDots[5] = 0x60;
        gsDots[48 + 3] |= 0x0F;
        // Device 0x10 for the dots and 0x7F for the letters are both read. The 0x01 byte in the
        // text does not appear in the shown letters.
        QTest::newRow("GS dots and letters, any device")
            << Raw(Song(0, 480,
                        {Track({SysEx(0, GsDots(0x10, gsDots)),
                                SysEx(480, GsLetters(0x7F, "GS TEXT\x01!"))})}))
            << QStringList{"0+500 0:0 4:0 5:1 9:1 10:2 14:2 15:3",
                           "500+3000 0:0 4:0 5:1 9:1 10:2 14:2 15:3 'GS TEXT!'"}
            << 0 << 2 << none;
        // 10 00 00 and "p" (70) add up to 80: the checksum is 00.
        QTest::newRow("GS letters whose sum is a multiple of 128")
            << Raw(Song(0, 480, {Track({SysEx(0, GsLetters(0x10, "p"))})}))
            << QStringList{"0+3000 - 'p'"} << 0 << 1 << none;
        // The skipped messages still make the song, and its last frame, longer.
        QTest::newRow("GS with wrong checksums: skipped")
            << Raw(Song(0, 480,
                        {Track({SysEx(0, GsDots(0x10, GsDotBytes({{1, 1}}))),
                                SysEx(480, GsDots(0x10, GsDotBytes({{2, 2}}), 1)),
                                SysEx(480, GsLetters(0x10, "X", 64))})}))
            << QStringList{"0+1000 1:1"} << 0 << 1 << QList<int>{0, 2, 0};

        // Byte 20 becomes 0x80, a value above what data bytes hold.
        xg::Bytes withHighByte = kB;
        withHighByte[20] = 0x80;
        // Five count as cut: bitmaps of 47 and 49 data bytes, 33 letters, empty GS letters and 63
        // GS dot bytes. The 0x80 byte counts once more. Six 10-tick steps make 60 ticks, 62.5 ms,
        // shown as 63.
        QTest::newRow("cut, too long and high-byte messages: skipped")
            << Raw(Song(0, 480,
                        {Track({SysEx(0, kA), SysEx(10, XgBitmap(0, xg::Bytes(47, 0x7F))),
                                SysEx(10, XgBitmap(0, xg::Bytes(49, 0x7F))),
                                SysEx(10, XgLetters(0, "123456789012345678901234567890123")),
                                SysEx(10, GsLetters(0x10, "")),
                                SysEx(10, GsDots(0x10, xg::Bytes(63, 0x00))),
                                SysEx(10, withHighByte)})}))
            << QStringList{"0+63 0:0"} << 1 << 0 << QList<int>{5, 0, 1};

        // Packets: the message is whole when its last packet comes.
        const xg::Bytes firstPart(kB.begin() + 1, kB.begin() + 20);
        // firstPart leaves out kB's F0, since the 0xF0 packet writes it. lastPart ends with kB's
        // F7.
        const xg::Bytes lastPart(kB.begin() + 20, kB.end());
        // The empty 0xF7 packet in between continues the message. The message counts at tick 240,
        // its last packet's tick, which is 250 ms.
        QTest::newRow("a message in packets, at its last packet's time")
            << Raw(Song(0, 480,
                        {Track({Packet(0, 0xF0, firstPart), Packet(120, 0xF7, {}),
                                Packet(120, 0xF7, lastPart)})}))
            << QStringList{"250+3000 15:15"} << 1 << 0 << none;
        // A lone 0xF7 packet holding F8 is not a display message. The next packet carries kB whole
        // from its F0 and is read at 500 ms.
        QTest::newRow("an escape packet holding a whole message")
            << Raw(Song(0, 480, {Track({Packet(0, 0xF7, {0xF8}), Packet(480, 0xF7, kB)})}))
            << QStringList{"500+3000 15:15"} << 1 << 0 << none;
        // The note between the packets drops the unfinished message as cut, and the later kA still
        // shows.
        QTest::newRow("a channel message cuts off a message in packets")
            << Raw(Song(0, 480,
                        {Track({Packet(0, 0xF0, firstPart), NoteOn(0, 60),
                                Packet(0, 0xF7, lastPart), SysEx(480, kA)})}))
            << QStringList{"500+3000 0:0"} << 1 << 0 << QList<int>{1, 0, 0};
        QTest::newRow("a new message cuts off a message in packets")
            << Raw(Song(0, 480, {Track({Packet(0, 0xF0, firstPart), SysEx(480, kA)})}))
            << QStringList{"500+3000 0:0"} << 1 << 0 << QList<int>{1, 0, 0};

        // 30 ticks are 31.25 ms.
        QTest::newRow("running status goes on over system exclusive and meta events")
            << Raw(Song(0, 480,
                        {Track({Event(0, {0x90, 60, 64}), SysEx(0, kA), Event(10, {61, 64}),
                                Event(0, {0xFF, 0x01, 0x01, 'x'}), Event(10, {62, 64}),
                                Event(0, {0xC0, 5}), Event(0, {6}), SysEx(10, kB)})}))
            << QStringList{"0+31 0:0", "31+3000 15:15"} << 2 << 0 << none;
        // After FF 2F 00 the rest of the chunk, here kB, is ignored.
        QTest::newRow("an end of track ends the track")
            << Raw(Song(
                   0, 480,
                   {Chunk("MTrk", Join({SysEx(0, kA), {0x00, 0xFF, 0x2F, 0x00}, SysEx(0, kB)}))}))
            << QStringList{"0+3000 0:0"} << 1 << 0 << none;
    }

    // Compares frames, message counts and skipped counts, and requires that no row leaves damage.
    void frames() {
        QFETCH(QByteArray, song);
        QFETCH(QStringList, frames);
        QFETCH(int, xg);
        QFETCH(int, gs);
        QFETCH(QList<int>, skipped);

        const files::Result<files::MidiSong> read = Read(song);
        QVERIFY(read.ok());
        const files::SongDisplay& display = read.value().display;
        QCOMPARE(Frames(display), frames);
        QCOMPARE(display.xgMessages, xg);
        QCOMPARE(display.gsMessages, gs);
        QCOMPARE((QList<int>{display.skipped.cut, display.skipped.badChecksum,
                             display.skipped.dataByteTooLarge}),
                 skipped);
        QVERIFY(!read.value().layout.damage);
    }

    // What adding to a song builds on: the chunks in file order (others
    // than tracks too), the tempo map and time signatures of the first
    // track, the song's length, and where the chunks end.
    void layout() {
        // Format 1, two declared tracks, 96 ticks a quarter note.
        const xg::Bytes header = Header(1, 2, 96);
        // The first track has tempos at ticks 0 and 192 and time signatures at 0 and 288, the
        // second signature 96 ticks after the tempo change.
        const xg::Bytes conductor =
            Track({Tempo(0, 600'000), Event(0, {0xFF, 0x58, 0x04, 3, 2, 24, 8}),
                   Tempo(192, 300'000), Event(96, {0xFF, 0x58, 0x04, 6, 3, 36, 8})});
        // A chunk of another type: it stays in the chunk list but is not a track.
        const xg::Bytes other = Chunk("XFIH", {1, 2, 3});
        // This track's tempo and time signature are missing from the map and signatures, which
        // come from the first track only. Its last note at tick 50 + 1000 = 1050 sets the song's
        // end.
        const xg::Bytes notes =
            Track({NoteOn(0, 60), Tempo(50, 1'000'000), Event(0, {0xFF, 0x58, 0x04, 2, 2, 24, 8}),
                   NoteOn(1000, 62)});
        // A track head whose length 0xFFFFFFFF runs far past the file. It does not enter the chunk
        // list, and the layout reports no damage.
        const xg::Bytes junk{'M', 'T', 'r', 'k', 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
        const xg::Bytes file = Join({header, conductor, other, notes, junk});

        const files::Result<files::MidiSong> read = Read(Raw(file));
        QVERIFY(read.ok());
        const files::SongLayout& layout = read.value().layout;
        QCOMPARE(layout.format, 1);
        QCOMPARE(layout.declaredTracks, 2);
        QCOMPARE(layout.division, 96);
        QCOMPARE(layout.headerLength, 6);

        QCOMPARE(layout.chunks.size(), std::size_t{3});
        // Each chunk must start where the one before it ended, the first right after the header.
        // Its length leaves out the 8 bytes of type and length.
        qint64 offset = static_cast<qint64>(header.size());
        const std::array<const xg::Bytes*, 3> chunks{&conductor, &other, &notes};
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            const files::SmfChunk& chunk = layout.chunks[i];
            QCOMPARE(QByteArray(chunk.type.data(), 4),
                     QByteArray(reinterpret_cast<const char*>(chunks[i]->data()), 4));
            QCOMPARE(chunk.offset, offset);
            QCOMPARE(chunk.length, static_cast<qint64>(chunks[i]->size()) - 8);
            QVERIFY(chunk.complete);
            offset = chunk.End();
        }
        QVERIFY(!layout.chunks[1].IsTrack());
        // endOfChunks lies at the end of the notes track, before the junk bytes.
        QCOMPARE(layout.endOfChunks, offset);
        QVERIFY(!layout.damage);

        QCOMPARE(layout.tempo.Changes(),
                 (std::vector<files::TempoChange>{{0, 600'000}, {192, 300'000}}));
        QCOMPARE(layout.timeSignatures,
                 (std::vector<files::TimeSignature>{{0, 3, 2, 24, 8}, {288, 6, 3, 36, 8}}));
        // The notes track reaches tick 1050: 192 ticks at 0.6 s a quarter
        // note (1.2 s), then 858 at 0.3 s (2.68125 s).
        QCOMPARE(layout.lastTick, std::int64_t{1050});
        // 3.88125 s rounds down to 3881 ms. TickAt maps back: 600,000 µs is 96 ticks at 0.6 s a
        // quarter note, and 1,200,000 µs is 192.
        QCOMPARE(layout.length, std::chrono::milliseconds(3881));
        QCOMPARE(layout.tempo.MicrosecondsAt(1050), 3'881'250.0);
        QCOMPARE(layout.tempo.TickAt(std::chrono::microseconds(3'881'250)), std::int64_t{1050});
        QCOMPARE(layout.tempo.TickAt(std::chrono::microseconds(600'000)), std::int64_t{96});
        QCOMPARE(layout.tempo.TickAt(std::chrono::microseconds(1'200'000)), std::int64_t{192});
    }

    // Files made to break a reader: each gives a clear error or what could
    // be read, with where reading stopped, never a crash, a hang or much
    // memory.
    void hostile_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("error");  // a Problem, or kNone when read
        QTest::addColumn<int>("damage"); // a Problem, or kNone when undamaged
        QTest::addColumn<qint64>("damageOffset");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("cut");

        // Problems are stored as int so that kNone can sit beside them in one column.
        const auto problem = [](Problem p) { return static_cast<int>(p); };
        const xg::Bytes header = Header(0, 1, 480);
        const auto fileOf = [&header](const xg::Bytes& trackData) {
            return Raw(Join({header, Chunk("MTrk", trackData)}));
        };
        // Where the data of the one track of fileOf starts.
        const qint64 data = 22;

        // Rows that fail name an error and no damage. Rows that read name any damage and its
        // offset, the frame count and the cut count.
        QTest::newRow("empty") << QByteArray() << problem(Problem::Empty) << kNone << qint64{-1}
                               << 0 << 0;
        QTest::newRow("truncated header")
            << Raw({'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0}) << problem(Problem::NotAMidiFile)
            << kNone << qint64{-1} << 0 << 0;
        QTest::newRow("no header")
            << QByteArray("RIFF\0\0\0\0RMID", 12) << problem(Problem::NotAMidiFile) << kNone
            << qint64{-1} << 0 << 0;
        QTest::newRow("format 2") << Raw(Song(2, 480, {Track({SysEx(0, kA)})}))
                                  << problem(Problem::UnsupportedMidiFormat) << kNone << qint64{-1}
                                  << 0 << 0;
        // 0xE728 has the top bit of the division set, which the standard uses for SMPTE time.
        QTest::newRow("SMPTE time division")
            << Raw(Song(0, 0xE728, {Track({SysEx(0, kA)})})) << problem(Problem::SmpteTimeDivision)
            << kNone << qint64{-1} << 0 << 0;
        // With zero ticks a quarter note no tick maps to a time, and the file is refused as not a
        // MIDI file.
        QTest::newRow("no ticks a quarter note")
            << Raw(Song(0, 0, {Track({SysEx(0, kA)})})) << problem(Problem::NotAMidiFile) << kNone
            << qint64{-1} << 0 << 0;

        // The track claims 0x1000 bytes, more than follow. The damage is at offset 14, the track
        // chunk's start, yet kA, which lies inside the file, is still read.
        QTest::newRow("track length past the end")
            << Raw(Join(
                   {header, {'M', 'T', 'r', 'k', 0, 0, 0x10, 0}, SysEx(0, kA), NoteOn(10, 60)}))
            << kNone << problem(Problem::ChunkPastEnd) << qint64{14} << 1 << 0;
        // Four continuation bytes then a fifth byte: the damage is at the delta's first byte,
        // right after kA's bytes.
        QTest::newRow("VLQ of five bytes")
            << fileOf(Join({SysEx(0, kA), {0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 64}})) << kNone
            << problem(Problem::BadVariableLength)
            << data + static_cast<qint64>(SysEx(0, kA).size()) << 1 << 0;
        // data + 1 is the 0x3C byte right after the zero delta, where a status byte should be.
        QTest::newRow("running status with no status before")
            << fileOf({0x00, 0x3C, 0x40}) << kNone << problem(Problem::NoRunningStatus) << data + 1
            << 0 << 0;
        // Without its F7 the bitmap counts as cut, and no damage is reported.
        QTest::newRow("SysEx with no end")
            << fileOf(Packet(0, 0xF0, xg::Bytes(kB.begin() + 1, kB.end() - 1))) << kNone << kNone
            << qint64{-1} << 0 << 1;
        // F7 packets with no open message are passed over, whether they hold a note, nothing or a
        // lone F7. Only kA makes a frame.
        QTest::newRow("F7 escape packets")
            << fileOf(Join({Packet(0, 0xF7, {0x90, 60, 64}), Packet(0, 0xF7, {}),
                            Packet(0, 0xF7, {0xF7}), SysEx(0, kA), Packet(0, 0xF7, {0xF0, 0x43})}))
            << kNone << kNone << qint64{-1} << 1 << 0;
        // A length of 0x7F with two bytes left: the damage is at the event's delta, and kA before
        // it still shows.
        QTest::newRow("meta event longer than its track")
            << fileOf(Join({SysEx(0, kA), {0x00, 0xFF, 0x01, 0x7F, 'a', 'b'}})) << kNone
            << problem(Problem::EventPastTrackEnd)
            << data + static_cast<qint64>(SysEx(0, kA).size()) << 1 << 0;
        // A SysEx length of 0x7F runs past the track. The damage is at data and the message counts
        // as cut.
        QTest::newRow("SysEx longer than its track")
            << fileOf({0x00, 0xF0, 0x7F, 0x43, 0x10, 0x4C, 0x07, 0x00, 0x00, 0x01, 0xF7}) << kNone
            << problem(Problem::EventPastTrackEnd) << data << 0 << 1;
        // 0x81 opens a two-byte length that the track ends inside.
        QTest::newRow("a length cut by the track's end")
            << fileOf({0x00, 0xFF, 0x01, 0x81}) << kNone << problem(Problem::EventPastTrackEnd)
            << data << 0 << 0;
        QTest::newRow("a channel message cut by the track's end")
            << fileOf({0x00, 0x90, 0x3C}) << kNone << problem(Problem::EventPastTrackEnd) << data
            << 0 << 0;
        // The damage is at the F2 status byte, one past its delta.
        QTest::newRow("a status with no place in a track")
            << fileOf(Join({SysEx(0, kA), {0x00, 0xF2, 0x01, 0x02}})) << kNone
            << problem(Problem::UnexpectedStatus)
            << data + static_cast<qint64>(SysEx(0, kA).size()) + 1 << 1 << 0;

        // 65,535 is the most a 16-bit track count allows. With every track empty the file reads
        // with no frames and no damage.
        xg::Bytes emptyTracks = Header(1, 65535, 480);
        for (int i = 0; i < 65535; ++i) {
            Append(emptyTracks, Chunk("MTrk", {}));
        }
        QTest::newRow("65,535 empty tracks")
            << Raw(emptyTracks) << kNone << kNone << qint64{-1} << 0 << 0;
        // Three tracks declared and one present: the damage is at the file's end.
        xg::Bytes fewer = Header(1, 3, 480);
        Append(fewer, Track({SysEx(0, kA)}));
        QTest::newRow("fewer tracks than the header says")
            << Raw(fewer) << kNone << problem(Problem::MissingTracks)
            << static_cast<qint64>(fewer.size()) << 1 << 0;

        // 16 MB of one message that starts as a bitmap.
        const std::uint32_t large = 16 * 1024 * 1024;
        // Delta 0, F0, the 16 MiB length, then 6 header bytes, large − 7 zeros and F7, which is
        // large bytes after the length. It counts as cut, and the memory check bounds what reading
        // it takes.
        xg::Bytes huge{0x00, 0xF0};
        Append(huge, Vlq(large));
        Append(huge, {0x43, 0x10, 0x4C, 0x07, 0x00, 0x00});
        huge.resize(huge.size() + large - 7, 0x00);
        huge.push_back(0xF7);
        Append(huge, {0x00, 0xFF, 0x2F, 0x00});
        QTest::newRow("a 16 MB file of one SysEx")
            << fileOf(huge) << kNone << kNone << qint64{-1} << 0 << 1;

        // A fixed seed makes the noise the same on every run.
        std::mt19937 random(21);
        xg::Bytes noise(4096);
        for (std::uint8_t& byte : noise) {
            byte = static_cast<std::uint8_t>(random());
        }
        noise[0] = 'X'; // never "MTrk" by chance
        // The trailing noise adds no damage, and both frames are still read.
        QTest::newRow("random bytes after a valid track")
            << Raw(Join({Song(0, 480, {Track({SysEx(0, kA), SysEx(480, kB)})}), noise})) << kNone
            << kNone << qint64{-1} << 2 << 0;

        // Deltas and tempos as large as they go: times beyond anything real,
        // still in order. The first frame is cut a day on, in pieces of a
        // minute; the other 49 are left out.
        xg::Bytes slow{0x00, 0xFF, 0x51, 0x03, 0xFF, 0xFF, 0xFF};
        // A tempo of 0xFFFFFF µs a quarter note at 480 ticks makes each 0x0FFFFFFF-tick gap far
        // longer than a day. The first frame alone fills the day in 1,440 pieces of a minute.
        for (int i = 0; i < 50; ++i) {
            Append(slow, SysEx(0x0FFFFFFF, i % 2 == 0 ? kA : kB));
        }
        QTest::newRow("the longest deltas at the slowest tempo")
            << fileOf(slow) << kNone << kNone << qint64{-1} << 1440 << 0;
    }

    // Expects a read to fail with the row's error, whose text is not empty, or else to succeed
    // with the row's damage, frames and cut count.
    void hostile() {
        QFETCH(QByteArray, file);
        QFETCH(int, error);
        QFETCH(int, damage);
        QFETCH(qint64, damageOffset);
        QFETCH(int, frames);
        QFETCH(int, cut);

        // The rows are all made before the first runs: the peak so far
        // holds them.
        const long before = PeakKilobytes();
        // The memory check brackets the read alone.
        const files::Result<files::MidiSong> read = Read(file);
        QVERIFY2(PeakKilobytes() - before < 64 * 1024, "more than 64 MB taken");

        if (error != kNone) {
            QVERIFY(!read.ok());
            QCOMPARE(static_cast<int>(read.error().problem), error);
            QVERIFY(!files::ErrorText(read.error(), settings::Language::English).isEmpty());
            return;
        }
        QVERIFY(read.ok());
        const files::MidiSong& song = read.value();
        // Expected damage must be the named problem at the exact byte offset.
        if (damage == kNone) {
            QVERIFY2(!song.layout.damage, qPrintable(DamageText(song)));
        } else {
            QVERIFY(song.layout.damage);
            QCOMPARE(static_cast<int>(song.layout.damage->problem), damage);
            QCOMPARE(song.layout.damage->offset, damageOffset);
        }
        QCOMPARE(static_cast<int>(song.display.animation.frames.size()), frames);
        QCOMPARE(song.display.skipped.cut, cut);
        // Every frame must last longer than zero, whatever the file.
        for (const display::Frame& frame : song.display.animation.frames) {
            QVERIFY(frame.duration.count() > 0);
        }
    }

    // Display messages far apart: an animation of at most a day from its
    // first frame, in frames of at most a minute; what the song shows later
    // is left out and told.
    void longAnimation_data() {
        QTest::addColumn<QByteArray>("song");
        QTest::addColumn<int>("frames");
        QTest::addColumn<qint64>("length"); // ms
        QTest::addColumn<qint64>("cutAt");  // ms, -1: not cut
        QTest::addColumn<int>("framesCut");

        const qint64 day = 24 * 3600 * 1000;
        // The stored song holds 151 bytes, and the size check sits here so that a change to it
        // fails in this function.
        QTest::newRow("151 bytes: two bitmaps 55.6 days apart")
            << testing::hostile::LongSilenceSong() << 1440 << day << day << 1;
        QCOMPARE(testing::hostile::LongSilenceSong().size(), qsizetype{151});

        // 1 tick a quarter note, a second a quarter note: a tick a second.
        const auto song = [](std::initializer_list<xg::Bytes> events) {
            // Tempo 0x0F4240 = 1,000,000 µs a quarter note.
            xg::Bytes track = Join({{0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40}});
            for (const xg::Bytes& event : events) {
                Append(track, event);
            }
            Append(track, {0x00, 0xFF, 0x2F, 0x00});
            return Raw(Join({Header(0, 1, 1), Chunk("MTrk", track)}));
        };
        // The first lasts 23:59:59 (1,440 pieces), the last 3 s as the song
        // ends with it.
        QTest::newRow("the second bitmap a second before a day")
            << song({SysEx(0, kA), SysEx(86'399, kB)}) << 1441 << day + 2000 << qint64{-1} << 0;
        // kB at exactly 86,400 s falls at the cut: 1,440 frames, cut at the day, and kB's frame
        // left out.
        QTest::newRow("the second bitmap a day after the first")
            << song({SysEx(0, kA), SysEx(86'400, kB)}) << 1440 << day << day << 1;
        // kA at 100 s starts the day, so the cut comes at 100,000 ms plus a day. kB, kC and the
        // final kA after it are the three left out.
        QTest::newRow("three bitmaps after a day")
            << song({SysEx(100, kA), SysEx(90'000, kB), SysEx(1, kC), SysEx(1, kA)}) << 1440 << day
            << 100'000 + day << 3;
        // A minute at most after the last message: no cut.
        QTest::newRow("a song that goes on two days after its last bitmap")
            << song({SysEx(0, kA), NoteOn(172'800, 60)}) << 1 << qint64{60'000} << qint64{-1} << 0;
        // The note carries kB's frame past the day. The frame is shortened at the cut instead of
        // dropped, so none counts as left out.
        QTest::newRow("the last frame running past a day")
            << song({SysEx(0, kA), SysEx(86'399, kB), NoteOn(1000, 60)}) << 1441 << day << day << 0;
    }

    void longAnimation() {
        QFETCH(QByteArray, song);
        QFETCH(int, frames);
        QFETCH(qint64, length);
        QFETCH(qint64, cutAt);
        QFETCH(int, framesCut);

        const files::Result<files::MidiSong> read = Read(song);
        QVERIFY(read.ok());
        const files::SongDisplay& display = read.value().display;
        QCOMPARE(static_cast<int>(display.animation.frames.size()), frames);
        QCOMPARE(display.Length().count(), length);
        QCOMPARE(display.cutAt ? display.cutAt->count() : qint64{-1}, cutAt);
        QCOMPARE(display.framesCut, framesCut);
        // Each frame must last longer than zero and no longer than kLongestFrame.
        for (const display::Frame& frame : display.animation.frames) {
            QVERIFY(frame.duration > std::chrono::milliseconds(0));
            QVERIFY(frame.duration <= display::kLongestFrame);
        }
    }

    // Reads from real files: a good one, refusals by problem, the display message limit, and the
    // file size limit.
    void files() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto path = [&dir](const char* name) { return dir.filePath(QLatin1String(name)); };

        // kA at tick 480 is 500 ms.
        QVERIFY(WriteRaw(path("song.mid"), Raw(Song(0, 480, {Track({SysEx(480, kA)})}))));
        const files::Result<files::MidiSong> song = files::ReadMidiAnimationFile(path("song.mid"));
        QVERIFY(song.ok());
        QCOMPARE(Frames(song.value().display), QStringList{"500+3000 0:0"});

        const auto refused = [](const QString& file) {
            const files::Result<files::MidiSong> read = files::ReadMidiAnimationFile(file);
            return read.ok() ? kNone : static_cast<int>(read.error().problem);
        };
        QVERIFY(WriteRaw(path("notes.mid"), Raw(Song(0, 480, {Track({NoteOn(0, 60)})}))));
        // A song of notes alone and one whose only display message fails its checksum both have no
        // display message to show.
        QCOMPARE(refused(path("notes.mid")), static_cast<int>(Problem::NoDisplayMessage));
        QVERIFY(WriteRaw(path("broken.mid"),
                         Raw(Song(0, 480, {Track({SysEx(0, GsLetters(0x10, "A", 1))})}))));
        QCOMPARE(refused(path("broken.mid")), static_cast<int>(Problem::NoDisplayMessage));
        // A directory gives IsDirectory and a missing file gives Unreadable.
        QCOMPARE(refused(dir.path()), static_cast<int>(Problem::IsDirectory));
        QCOMPARE(refused(path("missing.mid")), static_cast<int>(Problem::Unreadable));

        // As many display messages as a song may hold, and one more.
        xg::Bytes most;
        // Letters that change every 40 ticks (41 2/3 ms, time enough to
        // show them): a frame each.
        const xg::Bytes letters[] = {SysEx(40, XgLetters(0, "A")), SysEx(40, XgLetters(0, "B"))};
        // kMaxSongDisplayMessages alternating letters, each 40 ticks after the last, make exactly
        // that many frames, one a message.
        for (int i = 0; i < files::kMaxSongDisplayMessages; ++i) {
            Append(most, letters[i % 2]);
        }
        QVERIFY(WriteRaw(path("most.mid"), Raw(Song(0, 480, {Chunk("MTrk", most)}))));
        const files::Result<files::MidiSong> full = files::ReadMidiAnimationFile(path("most.mid"));
        QVERIFY(full.ok());
        QCOMPARE(full.value().display.animation.frames.size(),
                 static_cast<std::size_t>(files::kMaxSongDisplayMessages));
        // One message more crosses the limit.
        Append(most, letters[0]);
        QVERIFY(WriteRaw(path("more.mid"), Raw(Song(0, 480, {Chunk("MTrk", most)}))));
        QCOMPARE(refused(path("more.mid")), static_cast<int>(Problem::TooManyDisplayMessages));
        // Read for adding to it, such a song still gives its layout.
        const files::Result<files::MidiSong> layout = files::ReadMidiSongFile(path("more.mid"));
        QVERIFY(layout.ok());
        // Each message adds 40 ticks, so the last tick is 40 × (limit + 1).
        QCOMPARE(layout.value().layout.lastTick,
                 std::int64_t{40 * (files::kMaxSongDisplayMessages + 1)});

        // One byte too many, told without reading it.
        QFile large(path("large.mid"));
        QVERIFY(large.open(QIODevice::WriteOnly));
        QVERIFY(large.write("MThd") == 4);
        // resize pads with zeros past "MThd". The file starts like a MIDI file, so its refusal
        // comes from size alone, one byte over the limit.
        QVERIFY(large.resize(files::kMaxMidiFileSize + 1));
        large.close();
        QCOMPARE(refused(path("large.mid")), static_cast<int>(Problem::MidiFileTooLarge));
    }

    void takenAsMidiFile() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Names ending in upper-case .MID or in .kar are taken even when no file exists. song.bin
        // is taken because it starts with MThd. A GIF file and a directory are not.
        QVERIFY(files::TakenAsMidiFile(dir.filePath(QStringLiteral("missing.MID"))));
        QVERIFY(files::TakenAsMidiFile(dir.filePath(QStringLiteral("missing.kar"))));
        QVERIFY(WriteRaw(dir.filePath(QStringLiteral("song.bin")), QByteArray("MThd\0\0\0\6", 8)));
        QVERIFY(files::TakenAsMidiFile(dir.filePath(QStringLiteral("song.bin"))));
        QVERIFY(WriteRaw(dir.filePath(QStringLiteral("picture.gif")), QByteArray("GIF89a")));
        QVERIFY(!files::TakenAsMidiFile(dir.filePath(QStringLiteral("picture.gif"))));
        QVERIFY(!files::TakenAsMidiFile(dir.path()));
    }

    // The note after opening: frames, format, lengths, what was skipped and
    // why, and the damage, in either language.
    void note() {
        // kA at tick 960 (1.0 s), then GS letters at 1440, a copy with a wrong checksum, and an XG
        // bitmap of 3 data bytes that is cut. A note at 6240 (6.5 s) follows, then F4, which stops
        // reading and is reported as damage at byte 130.
        const xg::Bytes file =
            Join({Header(0, 1, 480), Chunk("MTrk", Join({SysEx(960, kA),
                                                         SysEx(480, GsLetters(0x10, "GS")),
                                                         SysEx(0, GsLetters(0x10, "GS", 1)),
                                                         SysEx(0, XgBitmap(0, xg::Bytes(3, 0))),
                                                         NoteOn(4800, 60),
                                                         {0x00, 0xF4}}))});
        const files::Result<files::MidiSong> read = Read(Raw(file));
        QVERIFY(read.ok());
        // The 5.5 s run from kA at 1.0 s to the song's end at 6.5 s. The 2 skipped are the cut
        // bitmap and the bad checksum.
        QCOMPARE(files::SongDisplayNote(read.value(), settings::Language::English),
                 QStringLiteral(
                     "Frames: 2 (XG and GS), 5.5 s long (from 1.0 s into the song, which lasts "
                     "6.5 s).\nDisplay messages skipped: 2 (cut 1, wrong checksum 1, byte of 80 or "
                     "more 0).\nWhat follows a place that cannot be read is left out: At byte 130, "
                     "F4 is a status that has no place in a track of a MIDI file."));
        QCOMPARE(
            files::SongDisplayNote(read.value(), settings::Language::Japanese),
            QStringLiteral("コマ 2 (XG と GS)、長さ 5.5 秒 (曲の 1.0 秒目から、曲の長さ 6.5 "
                           "秒)。\n飛ばした表示メッセージ 2 (切れている 1、チェックサムの誤り "
                           "1、80 以上のバイト 0)。\nファイルの読めない所から先は使っていません: "
                           "130 バイト目の F4 は、MIDI ファイルのトラックに置けないステータス"
                           "です。"));

        // The long silent song, cut at a day: its note tells of the cut and the one frame left out
        // in place of damage.
        const files::Result<files::MidiSong> cut = Read(testing::hostile::LongSilenceSong());
        QVERIFY(cut.ok());
        QCOMPARE(files::SongDisplayNote(cut.value(), settings::Language::English),
                 QStringLiteral("Frames: 1440 (XG), 86400.0 s long (from 0.0 s into the song, "
                                "which lasts 4799961.2 s).\nThe animation is kept to 24 hours: "
                                "it is cut at 86400.0 s into the song, and the frames after "
                                "that (1) are left out."));
        QVERIFY(
            files::SongDisplayNote(cut.value(), settings::Language::Japanese)
                .contains(QStringLiteral("アニメーションは 24 時間までとし、曲の 86400.0 "
                                         "秒目で切りました。その後のコマ 1 は使っていません。")));
    }
};

QTEST_GUILESS_MAIN(MidiSongTest)
#include "test_midi_song.moc"
