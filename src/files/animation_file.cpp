// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/animation_file.h"

#include "display/animation_plan.h"
#include "display/display_message.h"
#include "files/file_access.h"
#include "files/image_import.h"
#include "files/midi_file.h"
#include "files/midi_song.h"
#include "files/song_note.h"
#include "files/syx_file.h"

#include <QCoreApplication>

namespace files {

namespace {

using std::chrono::milliseconds;

// The letter message that goes with a frame's picture in a .syx file.
xg::Bytes FrameLettersMessage(const display::Frame& frame, display::DisplayFormat format) {
    // ShownLetters gives the letters the frame holds up; when it gives none, the message that
    // clears the letters is used, so every frame's picture is followed by exactly one letter
    // message.
    const std::optional<display::Letters> shown = display::ShownLetters(frame);
    return shown ? display::LettersMessage(format, *shown) : display::EmptyLettersMessage(format);
}

// Appends `bytes` after what `to` already holds, keeping the order of both; this chains the
// picture and letter messages of every frame into one .syx byte stream.
void Append(xg::Bytes& to, const xg::Bytes& bytes) {
    to.insert(to.end(), bytes.begin(), bytes.end());
}

// The file of an animation, or why it could not be built.
Result<xg::Bytes> MidiBytes(const display::Animation& animation, display::DisplayFormat format) {
    // With one frame, the picture goes at tick 0 and the letters half a quarter later: with 480
    // ticks a quarter at tempo 120 that is tick 240, or 0.25 s. A frame without letters sends an
    // empty text.
    if (animation.frames.size() == 1) {
        // The file the one picture of the display tab has always made.
        const display::Frame& frame = animation.frames.front();
        return Format0MidiBytes(
            {{0, display::PictureMessage(format, frame.picture)},
             {kExportTicksPerQuarter / 2,
              display::LettersMessage(format, frame.letters.value_or(display::Letters()))}});
    }
    // The tempo of the file, 120 a minute from its start, turns times into
    // ticks, each to the nearest.
    const TempoMap tempo(kExportTicksPerQuarter);
    // Times are turned into microseconds before the tempo map is asked. For example, 2500 ms
    // becomes 2,500,000 µs; at 500,000 µs a quarter and 480 ticks a quarter, that is tick 2400.
    const auto tickAt = [&tempo](milliseconds time) {
        return tempo.TickAt(std::chrono::duration_cast<std::chrono::microseconds>(time));
    };
    // Each planned message keeps the order of the plan and gets its own tick, and the track ends
    // at the tick of the plan's length.
    const display::AnimationPlan plan = display::PlanFirstPass(animation, format);
    std::vector<TimedMessage> messages;
    messages.reserve(plan.messages.size());
    for (const display::PlannedMessage& message : plan.messages) {
        messages.push_back({tickAt(message.at), message.bytes});
    }
    // When Format0MidiBytes cannot build the file, its failure comes back as this Result's error.
    return Format0MidiBytes(messages, tickAt(plan.length));
}

// A failed build returns its error before the path is touched; otherwise the bytes are copied into
// a QByteArray and written atomically.
std::optional<FileError> WriteBytes(const QString& path, const Result<xg::Bytes>& bytes) {
    if (!bytes.ok()) {
        return bytes.error();
    }
    const xg::Bytes& file = bytes.value();
    return WriteFileAtomically(path, QByteArray(reinterpret_cast<const char*>(file.data()),
                                                static_cast<qsizetype>(file.size())));
}

// The check ignores case, so "Song.MID" is taken as MIDI; any other ending, or none, gives false.
bool NamesMidiFile(const QString& path) {
    for (const char* suffix : {".mid", ".midi", ".smf", ".kar"}) {
        if (path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

// The frames of a .syx file: one for each picture message, holding the
// letters up once the letter messages after it (up to the next picture)
// have gone out, as the file's messages follow one another when they are
// sent; and whether the file holds display messages only.
struct SyxFrames {
    display::Animation animation;
    bool onlyDisplay = true;
};

// Messages that are not display messages, or that read with a fault, are skipped and clear
// onlyDisplay. Letters read before the first picture are kept and carried into the first frame.
Result<SyxFrames> ReadSyxFrameList(const QString& path) {
    const Result<std::vector<xg::Bytes>> messages = ReadSyxFile(path);
    if (!messages.ok()) {
        return messages.error();
    }
    SyxFrames read;
    display::Animation& animation = read.animation;
    std::optional<display::Letters> letters;
    for (const xg::Bytes& message : messages.value()) {
        const std::optional<display::DisplayMessageReading> reading =
            display::ReadDisplayMessage(message);
        if (!reading || reading->fault) {
            read.onlyDisplay = false;
            continue;
        }
        // A new frame takes the letters last read, so the letters carry on from frame to frame.
        // For example, picture A, then letters "HI", then picture B gives A with "HI" and B with
        // "HI" too, until another letter message follows B.
        if (reading->picture) {
            animation.frames.push_back(
                {*reading->picture, letters, display::kDefaultFrameDuration});
        } else {
            letters = reading->letters->letters;
            if (!animation.frames.empty()) {
                animation.frames.back().letters = letters;
            }
        }
    }
    return read;
}

// A .syx file of zero or one picture is refused as NotAnAnimation, so a file opened through here
// always has two or more frames.
Result<OpenedAnimation> ReadSyxAnimation(const QString& path) {
    const Result<SyxFrames> read = ReadSyxFrameList(path);
    if (!read.ok()) {
        return read.error();
    }
    const display::Animation& animation = read.value().animation;
    if (animation.frames.size() < 2) {
        return Failure(Problem::NotAnAnimation);
    }
    // %1 is the number of frames and %2 the one duration every frame was given, in milliseconds.
    const QString note =
        QCoreApplication::translate("files::ReadAnimationFile",
                                    "コマ %1。.syx ファイルにはコマの長さがないため、"
                                    "どのコマも %2 ミリ秒にしました。")
            .arg(animation.frames.size())
            .arg(display::kDefaultFrameDuration.count());
    return OpenedAnimation{animation, note, read.value().onlyDisplay};
}

// What opening an animated image found: its frames, how long it lasts, and
// how many delays were changed to durations a frame may have.
QString ImageAnimationNote(const display::Animation& animation, int changedDelays) {
    // The length is the sum of the frame durations, shown in seconds with one decimal: frames of
    // 700 and 500 ms give "1.2".
    milliseconds length{0};
    for (const display::Frame& frame : animation.frames) {
        length += frame.duration;
    }
    QString note = QCoreApplication::translate("files::ReadAnimationFile", "コマ %1、長さ %2 秒。")
                       .arg(animation.frames.size())
                       .arg(static_cast<double>(length.count()) / 1000.0, 0, 'f', 1);
    // The second line appears only when a delay was changed. The longest bound is divided by 1000
    // in whole numbers to give seconds.
    if (changedDelays > 0) {
        note += u'\n' + QCoreApplication::translate(
                            "files::ReadAnimationFile",
                            "表示時間を変えたコマ %1 (%2 ミリ秒以下は %3 ミリ秒に、ほかは "
                            "%4 ミリ秒から %5 秒に収めました)。")
                            .arg(changedDelays)
                            .arg(kShortImageDelay.count())
                            .arg(kShortImageDelayShown.count())
                            .arg(kShortestImageFrame.count())
                            .arg(kLongestImageFrame.count() / 1000);
    }
    return note;
}

} // namespace

// A single frame is written as DisplayFileBytes rather than as a picture message and a letter
// message per frame.
xg::Bytes AnimationSyxBytes(const display::Animation& animation, display::DisplayFormat format) {
    if (animation.frames.size() == 1) {
        const display::Frame& frame = animation.frames.front();
        return DisplayFileBytes(frame.picture, frame.letters.value_or(display::Letters()), format);
    }
    xg::Bytes bytes;
    for (const display::Frame& frame : animation.frames) {
        Append(bytes, display::PictureMessage(format, frame.picture));
        Append(bytes, FrameLettersMessage(frame, format));
    }
    return bytes;
}

// A failed build gives empty bytes, so an empty result is the caller's only sign of failure.
xg::Bytes AnimationMidiBytes(const display::Animation& animation, display::DisplayFormat format) {
    const Result<xg::Bytes> bytes = MidiBytes(animation, format);
    return bytes.ok() ? bytes.value() : xg::Bytes{};
}

std::optional<FileError> WriteAnimationFile(const QString& path,
                                            const display::Animation& animation,
                                            display::DisplayFormat format) {
    // Only the name chooses the format: a MIDI ending writes a song, and every other name writes
    // .syx bytes.
    if (NamesMidiFile(path)) {
        return ExportAnimationMidi(path, animation, format);
    }
    return WriteBytes(path, AnimationSyxBytes(animation, format));
}

std::optional<FileError> ExportAnimationMidi(const QString& path,
                                             const display::Animation& animation,
                                             display::DisplayFormat format) {
    return WriteBytes(path, MidiBytes(animation, format));
}

// Unlike ReadAnimationFile, this accepts a file of a single picture; only a file with none fails,
// with NoPicture.
Result<display::Animation> ReadSyxFrames(const QString& path) {
    const Result<SyxFrames> read = ReadSyxFrameList(path);
    if (!read.ok()) {
        return read.error();
    }
    if (read.value().animation.frames.empty()) {
        return Failure(Problem::NoPicture);
    }
    return read.value().animation;
}

// The checks go in order: MIDI first, then .syx, and only then an image, so an image reader never
// sees a file taken as MIDI or .syx.
Result<OpenedAnimation> ReadAnimationFile(const QString& path) {
    if (TakenAsMidiFile(path)) {
        const Result<MidiSong> song = ReadMidiAnimationFile(path);
        if (!song.ok()) {
            return song.error();
        }
        const MidiSong& read = song.value();
        // keptBySaving holds only when the song had no other events and no damage, and nothing was
        // skipped or cut off.
        return OpenedAnimation{read.display.animation, SongDisplayNote(read),
                               read.layout.otherEvents == 0 && !read.layout.damage &&
                                   read.display.skipped.Total() == 0 && !read.display.cutAt};
    }
    if (TakenAsSyxFile(path)) {
        return ReadSyxAnimation(path);
    }
    int changedDelays = 0;
    Result<display::Animation> image = ReadImageAnimation(path, &changedDelays);
    if (!image.ok()) {
        return image.error();
    }
    if (image.value().frames.size() < 2) {
        return Failure(Problem::NotAnAnimation);
    }
    // An image is never kept by saving, so keptBySaving is false for every image.
    return OpenedAnimation{image.value(), ImageAnimationNote(image.value(), changedDelays), false};
}

} // namespace files
