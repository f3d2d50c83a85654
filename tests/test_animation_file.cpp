// SPDX-License-Identifier: GPL-3.0-or-later
// Animations kept in files and read back: frames to a MIDI file and back
// through the song reader, to a .syx file and back, one frame kept as the
// display tab has always kept its picture, and files that hold no
// animation.

#include "display/animation_plan.h"
#include "display/display_message.h"
#include "files/animation_file.h"
#include "files/image_import.h"
#include "files/midi_file.h"
#include "files/midi_song.h"
#include "files/song_add.h"
#include "files/song_note.h"
#include "files/syx_file.h"
#include "support/gif_writer.h"
#include "support/hostile_files.h"
#include "support/smf_writer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

using display::Animation;
using display::DisplayFormat;
using display::Frame;
using display::Letters;
using files::Problem;
using std::chrono::milliseconds;
using testing::smf::Raw;
namespace song = testing::smf; // not smf: that is the program's module (smf/smf.h)

Q_DECLARE_METATYPE(display::Animation)
Q_DECLARE_METATYPE(display::Frame)
Q_DECLARE_METATYPE(files::Problem)

namespace {

// A picture with the dots given as column:row.
display::Picture Dots(std::initializer_list<std::pair<int, int>> dots) {
    display::Picture picture;
    for (const auto& [column, row] : dots) {
        picture.SetDot(column, row, true);
    }
    return picture;
}

Frame MakeFrame(display::Picture picture, std::optional<QString> letters, int ms) {
    Frame frame;
    frame.picture = std::move(picture);
    if (letters) {
        frame.letters = Letters(*letters);
    }
    frame.duration = milliseconds(ms);
    return frame;
}

// The letter message a frame puts up: a frame without letters, one with an
// empty text and one whose letters the clearing message gave back (XG: an
// empty text; GS: one space) all show none.
xg::Bytes LettersShown(const Frame& frame, DisplayFormat format) {
    const std::optional<Letters> shown = display::ShownLetters(frame);
    return shown ? display::LettersMessage(format, *shown) : display::EmptyLettersMessage(format);
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteRaw(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Compares the pictures and the letters shown, frame by frame.
void CompareFrames(const Animation& read, const Animation& written, DisplayFormat format) {
    QCOMPARE(read.frames.size(), written.frames.size());
    for (std::size_t i = 0; i < written.frames.size(); ++i) {
        QVERIFY2(read.frames[i].picture == written.frames[i].picture,
                 qPrintable(QStringLiteral("frame %1").arg(i)));
        QCOMPARE(Raw(LettersShown(read.frames[i], format)),
                 Raw(LettersShown(written.frames[i], format)));
    }
}

const display::Picture kA = Dots({{0, 0}});
const display::Picture kB = Dots({{15, 15}, {3, 4}});
const display::Picture kC = Dots({{7, 8}, {8, 7}});
const display::Picture kD = Dots({{1, 14}});

} // namespace

class AnimationFileTest : public QObject {
    Q_OBJECT

private slots:
    // Frames to a MIDI file, opened again through the song reader.
    void midiRoundTrip_data() {
        QTest::addColumn<Animation>("animation");
        QTest::addColumn<DisplayFormat>("format");
        QTest::addColumn<int>("resends"); // pictures sent again in the file

        const Animation changes{
            {MakeFrame(kA, QStringLiteral("HI"), 500), MakeFrame(kB, QStringLiteral("HI"), 120),
             MakeFrame(kB, QStringLiteral("HO\nTWO"), 1000), MakeFrame(kC, std::nullopt, 40),
             MakeFrame(kD, {}, 20), MakeFrame(kA, QStringLiteral("END"), 737)}};
        QTest::newRow("pictures and letters changing, XG") << changes << DisplayFormat::Xg << 0;
        // GS letters keep no line breaks: none here.
        const Animation gs{{MakeFrame(kA, QStringLiteral("GS ONE"), 333),
                            MakeFrame(kB, QStringLiteral("GS ONE"), 70),
                            MakeFrame(kB, QStringLiteral("GS TWO"), 1250),
                            MakeFrame(kC, std::nullopt, 412), MakeFrame(kD, std::nullopt, 99)}};
        QTest::newRow("pictures and letters changing, GS") << gs << DisplayFormat::Gs << 0;
        // 7 s: sent again at 2.5 s and 5 s, with its letters; 9.3 s as the
        // last frame: at 2.5, 5 and 7.5 s.
        const Animation longFrames{
            {MakeFrame(kA, std::nullopt, 500), MakeFrame(kB, QStringLiteral("LONG"), 7000),
             MakeFrame(kC, QStringLiteral("LONG"), 300), MakeFrame(kD, std::nullopt, 9300)}};
        QTest::newRow("frames longer than 2.5 s, XG") << longFrames << DisplayFormat::Xg << 5;
        QTest::newRow("frames longer than 2.5 s, GS") << longFrames << DisplayFormat::Gs << 5;
    }

    void midiRoundTrip() {
        QFETCH(Animation, animation);
        QFETCH(DisplayFormat, format);
        QFETCH(int, resends);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("animation.mid"));
        QVERIFY(!files::ExportAnimationMidi(path, animation, format));
        const xg::Bytes bytes = files::AnimationMidiBytes(animation, format);
        QCOMPARE(ReadAll(path), Raw(bytes));

        // The file holds every message of the plan, resends included.
        const display::AnimationPlan plan = display::PlanFirstPass(animation, format);
        int planned = 0;
        for (const display::PlannedMessage& message : plan.messages) {
            planned += message.refresh && message.kind == display::PlannedMessage::Kind::Picture;
        }
        QCOMPARE(planned, resends);
        const files::Result<files::MidiSong> song = files::ReadMidiSong(bytes);
        QVERIFY(song.ok());
        const files::MidiSong& read = song.value();
        QCOMPARE(read.layout.format, 0);
        QCOMPARE(read.layout.division, 480);
        QCOMPARE(read.layout.tempo.Changes(), (std::vector<files::TempoChange>{{0, 500'000}}));
        QCOMPARE(static_cast<std::size_t>(format == DisplayFormat::Xg ? read.display.xgMessages
                                                                      : read.display.gsMessages),
                 plan.messages.size());
        QVERIFY(!read.layout.damage);

        // The resends read back as the frames they keep up.
        const files::Result<files::OpenedAnimation> opened = files::ReadAnimationFile(path);
        QVERIFY(opened.ok());
        const Animation& back = opened.value().animation;
        QCOMPARE(back, read.display.animation);
        QCOMPARE(opened.value().note, files::SongDisplayNote(read));
        CompareFrames(back, animation, format);
        QCOMPARE(read.display.start, milliseconds(0));
        // A frame starts at the tick nearest to its time (a tick is
        // 1 1/24 ms) and is read back to the nearest millisecond: a start
        // may come back a millisecond late (12 ms is tick 11.52, so 12,
        // which is 12.5 ms, read as 13), so a duration may be one more or
        // one less.
        for (std::size_t i = 0; i < animation.frames.size(); ++i) {
            const auto written = animation.frames[i].duration.count();
            const auto readBack = back.frames[i].duration.count();
            QVERIFY2(std::abs(readBack - written) <= 1,
                     qPrintable(QStringLiteral("frame %1: %2 ms written, %3 ms read")
                                    .arg(i)
                                    .arg(written)
                                    .arg(readBack)));
        }
        QVERIFY(std::abs((read.display.Length() - plan.length).count()) <= 1);
    }

    // One frame is kept exactly as the display tab's picture always was.
    void oneFrame_data() {
        QTest::addColumn<Frame>("frame");
        QTest::addColumn<DisplayFormat>("format");
        QTest::newRow("XG with letters")
            << MakeFrame(kB, QStringLiteral("ONE\nFRAME"), 800) << DisplayFormat::Xg;
        QTest::newRow("XG without letters")
            << MakeFrame(kC, std::nullopt, 500) << DisplayFormat::Xg;
        QTest::newRow("GS with letters")
            << MakeFrame(kA, QStringLiteral("GS"), 3000) << DisplayFormat::Gs;
        QTest::newRow("GS, empty letters") << MakeFrame(kD, QString(), 20) << DisplayFormat::Gs;
    }

    void oneFrame() {
        QFETCH(Frame, frame);
        QFETCH(DisplayFormat, format);
        const Animation animation{{frame}};
        const Letters letters = frame.letters.value_or(Letters());

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString exported = dir.filePath(QStringLiteral("export.mid"));
        QVERIFY(!files::ExportMidiFile(exported, frame.picture, letters, format));
        const QByteArray midi = ReadAll(exported);
        QVERIFY(!midi.isEmpty());
        QCOMPARE(Raw(files::AnimationMidiBytes(animation, format)), midi);
        const QByteArray syx = Raw(files::DisplayFileBytes(frame.picture, letters, format));
        QCOMPARE(Raw(files::AnimationSyxBytes(animation, format)), syx);

        // The name chooses the file: .mid and .midi in any case a MIDI file,
        // any other name a .syx file; exporting always a MIDI file.
        const std::pair<const char*, const QByteArray*> written[] = {
            {"a.mid", &midi}, {"b.MIDI", &midi}, {"c.syx", &syx}, {"d.mid.bak", &syx}};
        for (const auto& [name, bytes] : written) {
            const QString path = dir.filePath(QLatin1String(name));
            QVERIFY(!files::WriteAnimationFile(path, animation, format));
            QVERIFY2(ReadAll(path) == *bytes, name);
        }
        const QString anyName = dir.filePath(QStringLiteral("export.bin"));
        QVERIFY(!files::ExportAnimationMidi(anyName, animation, format));
        QCOMPARE(ReadAll(anyName), midi);
    }

    // Frames to a .syx file and back: the pictures and letters, each frame
    // the default duration, as a .syx file keeps none.
    void syxRoundTrip_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Animation>("frames");
        QTest::addColumn<DisplayFormat>("format");

        const Animation xg{{MakeFrame(kA, QStringLiteral("HI\nTHERE"), 100),
                            MakeFrame(kB, std::nullopt, 200),
                            MakeFrame(kB, QStringLiteral("SAME PICTURE"), 300),
                            MakeFrame(kC, QStringLiteral("SAME PICTURE"), 40)}};
        QTest::newRow("written, XG")
            << Raw(files::AnimationSyxBytes(xg, DisplayFormat::Xg)) << xg << DisplayFormat::Xg;
        const Animation gs{{MakeFrame(kD, std::nullopt, 100),
                            MakeFrame(kA, QStringLiteral("GS"), 20),
                            MakeFrame(kB, std::nullopt, 60'000)}};
        QTest::newRow("written, GS")
            << Raw(files::AnimationSyxBytes(gs, DisplayFormat::Gs)) << gs << DisplayFormat::Gs;

        // Letters before the first picture go with it; a frame keeps the
        // letters up until others come; other messages change nothing.
        xg::Bytes mixed;
        for (const xg::Bytes& message :
             {display::LettersMessage(DisplayFormat::Xg, Letters(QStringLiteral("FIRST"))),
              display::PictureMessage(DisplayFormat::Xg, kA), xg::Bytes{0xF0, 0x7E, 0x7F, 0xF7},
              display::PictureMessage(DisplayFormat::Gs, kB),
              display::LettersMessage(DisplayFormat::Gs, Letters(QStringLiteral("X"))),
              display::LettersMessage(DisplayFormat::Xg, Letters(QStringLiteral("THIRD")))}) {
            mixed.insert(mixed.end(), message.begin(), message.end());
        }
        QTest::newRow("made elsewhere, both formats")
            << Raw(mixed)
            << Animation{{MakeFrame(kA, QStringLiteral("FIRST"), 0),
                          MakeFrame(kB, QStringLiteral("THIRD"), 0)}}
            << DisplayFormat::Xg;
    }

    void syxRoundTrip() {
        QFETCH(QByteArray, file);
        QFETCH(Animation, frames);
        QFETCH(DisplayFormat, format);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("frames.syx"));
        QVERIFY(WriteRaw(path, file));
        const files::Result<files::OpenedAnimation> opened = files::ReadAnimationFile(path);
        QVERIFY(opened.ok());
        const Animation& read = opened.value().animation;
        CompareFrames(read, frames, format);
        for (const Frame& frame : read.frames) {
            QCOMPARE(frame.duration.count(), display::kDefaultFrameDuration.count());
        }
        QVERIFY(opened.value().note.contains(QString::number(frames.frames.size())));
    }

    // An animated image opens with its frames and delays.
    void image() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("blink.gif"));
        std::vector<bool> dark(256, true);
        std::vector<bool> light(256, false);
        QVERIFY(WriteRaw(path, testing::Gif(16, 16, {{dark, 25}, {light, 70}, {dark, 0}})));
        const files::Result<files::OpenedAnimation> opened = files::ReadAnimationFile(path);
        QVERIFY(opened.ok());
        display::Picture full;
        full.Invert();
        const Animation expected{{MakeFrame(full, std::nullopt, 250),
                                  MakeFrame(display::Picture(), std::nullopt, 700),
                                  MakeFrame(full, std::nullopt, 100)}};
        QCOMPARE(opened.value().animation, expected);
    }

    // The note of an animated image: its frames and length, and how many
    // delays were changed to durations a frame may have, as the Animation
    // window shows it.
    void imageNote_data() {
        QTest::addColumn<std::vector<int>>("delays"); // hundredths of a second
        QTest::addColumn<QString>("note");
        const QString changed = QStringLiteral(
            "\n表示時間を変えたコマ %1 (10 ミリ秒以下は 100 ミリ秒に、ほかは 20 ミリ秒から "
            "60 秒に収めました)。");
        QTest::newRow("every delay kept")
            << std::vector<int>{20, 70, 10} << QStringLiteral("コマ 3、長さ 1.0 秒。");
        // The GIF reader gives these as 100 ms itself, as browsers show them.
        QTest::newRow("delays of none and of a hundredth")
            << std::vector<int>{0, 80, 1} << QStringLiteral("コマ 3、長さ 1.0 秒。");
        QTest::newRow("longer than a minute")
            << std::vector<int>{6500, 10, 7000}
            << QStringLiteral("コマ 3、長さ 120.1 秒。") + changed.arg(2);
    }
    void imageNote() {
        QFETCH(std::vector<int>, delays);
        QFETCH(QString, note);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("blink.gif"));
        std::vector<testing::GifFrame> frames;
        for (const int delay : delays) {
            frames.push_back({std::vector<bool>(256, frames.size() % 2 == 0), delay});
        }
        QVERIFY(WriteRaw(path, testing::Gif(16, 16, frames)));
        const files::Result<files::OpenedAnimation> opened = files::ReadAnimationFile(path);
        QVERIFY(opened.ok());
        QCOMPARE(opened.value().note, note);
    }

    // Saving over an opened file must not lose what else it held: only our
    // own kind of file (display messages alone) is kept by saving; a song
    // with notes, a .syx file with other messages and an image are not.
    // A song named .kar is written as a MIDI file too.
    void keptBySaving() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const Animation two{{MakeFrame(kA, QStringLiteral("HI"), 500), MakeFrame(kB, {}, 700)}};
        const auto kept = [&](const QString& name) {
            const files::Result<files::OpenedAnimation> opened =
                files::ReadAnimationFile(dir.filePath(name));
            return opened.ok() ? int(opened.value().keptBySaving) : -1;
        };
        QVERIFY(!files::WriteAnimationFile(dir.filePath("own.mid"), two, DisplayFormat::Xg));
        QVERIFY(!files::WriteAnimationFile(dir.filePath("own.kar"), two, DisplayFormat::Gs));
        QVERIFY(!files::WriteAnimationFile(dir.filePath("own.syx"), two, DisplayFormat::Xg));
        QCOMPARE(ReadAll(dir.filePath("own.kar")).left(4), QByteArray("MThd"));
        const xg::Bytes picture = display::XgBitmapMessage(kA);
        QVERIFY(WriteRaw(
            dir.filePath("song.mid"),
            Raw(song::Song(0, 480,
                           {song::Track({song::SysEx(0, picture), song::NoteOn(0, 60),
                                         song::SysEx(480, display::XgBitmapMessage(kB))})}))));
        xg::Bytes mixed = files::AnimationSyxBytes(two, DisplayFormat::Xg);
        const xg::Bytes other{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7};
        mixed.insert(mixed.end(), other.begin(), other.end());
        QVERIFY(WriteRaw(dir.filePath("mixed.syx"), Raw(mixed)));
        QVERIFY(WriteRaw(dir.filePath("blink.gif"),
                         testing::Gif(16, 16,
                                      {{std::vector<bool>(256, true), 25},
                                       {std::vector<bool>(256, false), 25}})));
        QCOMPARE(kept("own.mid"), 1);
        QCOMPARE(kept("own.kar"), 1);
        QCOMPARE(kept("own.syx"), 1);
        QCOMPARE(kept("song.mid"), 0);
        QCOMPARE(kept("mixed.syx"), 0);
        QCOMPARE(kept("blink.gif"), 0);
    }

    // Small files that ask for much open within bounds, or are refused: what
    // opens is planned, saved and added to a song at a size that bounds the
    // time it takes (scripts/bench-midi-read times them).
    void hostileFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("frames"); // -1: refused
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("messages"); // in one pass of the plan

        // A day in 1,440 frames of a minute, each picture sent 24 times.
        QTest::newRow("151 bytes: a song of two bitmaps 55.6 days apart")
            << QStringLiteral("silence.mid") << testing::hostile::LongSilenceSong() << 1440
            << QStringLiteral("アニメーションは 24 時間までとし、曲の 86400.0 秒目で切りました。"
                              "その後のコマ 1 は使っていません。")
            << 1440 * 24;
        QTest::newRow("23 KB: a GIF of a 4000 x 4000 screen and 1,000 one-pixel frames")
            << QStringLiteral("huge.gif") << testing::hostile::HugeCanvasGif() << -1 << QString()
            << 0;
    }

    void hostileFiles() {
        QFETCH(QString, name);
        QFETCH(QByteArray, file);
        QFETCH(int, frames);
        QFETCH(QString, note);
        QFETCH(int, messages);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(name);
        QVERIFY(WriteRaw(path, file));
        const files::Result<files::OpenedAnimation> opened = files::ReadAnimationFile(path);
        if (frames < 0) {
            QVERIFY(!opened.ok());
            QCOMPARE(opened.error().problem, Problem::AnimatedImageTooLarge);
            QVERIFY(files::ErrorText(opened.error(), settings::Language::English)
                        .contains(QStringLiteral("4000 × 4000")));
            return;
        }
        QVERIFY(opened.ok());
        const Animation& animation = opened.value().animation;
        QCOMPARE(static_cast<int>(animation.frames.size()), frames);
        QVERIFY2(opened.value().note.contains(note), qPrintable(opened.value().note));
        // What was cut is not lost by saving over the file.
        QVERIFY(!opened.value().keptBySaving);

        const display::AnimationPlan plan = display::PlanFirstPass(animation);
        QCOMPARE(static_cast<int>(plan.messages.size()), messages);
        // Each message as a system exclusive event of at most 4 + 56 bytes.
        const std::size_t most = 100 + 60 * static_cast<std::size_t>(messages);
        const xg::Bytes mid = files::AnimationMidiBytes(animation, DisplayFormat::Xg);
        QVERIFY(!mid.empty());
        QVERIFY(mid.size() <= most);
        const files::Result<xg::Bytes> added = files::AddAnimationToSong(
            xg::ByteView(reinterpret_cast<const std::uint8_t*>(file.constData()),
                         static_cast<std::size_t>(file.size())),
            animation, 0, DisplayFormat::Xg);
        QVERIFY(added.ok());
        QVERIFY(added.value().size() <= static_cast<std::size_t>(file.size()) + most);
    }

    // Files that hold no animation: a clear error.
    void refused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Problem>("problem");

        QTest::newRow("a song without display messages")
            << QStringLiteral("notes.mid")
            << Raw(song::Song(0, 480, {song::Track({song::NoteOn(0, 60)})}))
            << Problem::NoDisplayMessage;
        QTest::newRow("a GIF of no frame")
            << QStringLiteral("none.gif") << testing::Gif(16, 16, {}) << Problem::NoImageFrames;
        QTest::newRow("a GIF of one frame")
            << QStringLiteral("still.gif")
            << testing::Gif(16, 16, {{std::vector<bool>(256, true), 10}})
            << Problem::NotAnAnimation;
        // 1 x 1 frames: many, yet small and quick to read.
        QTest::newRow("a GIF of too many frames")
            << QStringLiteral("long.gif")
            << testing::Gif(1, 1,
                            std::vector<testing::GifFrame>(files::kMaxImageFrames + 1, {{true}, 2}))
            << Problem::TooManyImageFrames;
        QTest::newRow("a .syx file of one picture")
            << QStringLiteral("one.syx")
            << Raw(files::DisplayFileBytes(kA, Letters(QStringLiteral("ONE"))))
            << Problem::NotAnAnimation;
        QTest::newRow("a .syx file of letters only")
            << QStringLiteral("letters.syx")
            << Raw(display::LettersMessage(DisplayFormat::Gs, Letters(QStringLiteral("A"))))
            << Problem::NotAnAnimation;
        QTest::newRow("a damaged .syx file")
            << QStringLiteral("cut.syx") << QByteArray("\xF0\x43\x10\x4C\x07", 5)
            << Problem::UnterminatedMessage;
    }

    void refused() {
        QFETCH(QString, name);
        QFETCH(QByteArray, file);
        QFETCH(Problem, problem);

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(name);
        QVERIFY(WriteRaw(path, file));
        const files::Result<files::OpenedAnimation> opened = files::ReadAnimationFile(path);
        QVERIFY(!opened.ok());
        QCOMPARE(static_cast<int>(opened.error().problem), static_cast<int>(problem));
        QVERIFY(!files::ErrorText(opened.error(), settings::Language::English).isEmpty());
    }
};

QTEST_GUILESS_MAIN(AnimationFileTest)
#include "test_animation_file.moc"
