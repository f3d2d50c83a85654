// SPDX-License-Identifier: GPL-3.0-or-later
// The hostile files part of scripts/bench-midi-read: a program, not a test.
//
//   bench_hostile_files song
//   bench_hostile_files writer FRAMES [SECONDS]
//   bench_hostile_files gif [FRAMES SIDE]
//
// song: the 151-byte song of tests/support/hostile_files.h read, its
// animation planned (one pass), saved as a .mid file and added to the song
// itself. writer: an animation of FRAMES frames, each SECONDS long (default
// 60: 24 pictures a frame, one each 2.5 s), two pictures in turn, saved as a
// .mid file. gif: the
// 23 KB GIF of a 4000 x 4000 screen and 1,000 one-pixel frames opened as
// an animation, or one of FRAMES one-pixel frames on a SIDE x SIDE screen. Each step prints a line:
// what it made, the milliseconds it took, and the most memory the process has held so far. The
// script runs each case in a process of its own, so that the memory is that case's.

#include "display/animation_plan.h"
#include "files/animation_file.h"
#include "files/image_import.h"
#include "files/midi_song.h"
#include "files/song_add.h"
#include "support/hostile_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/resource.h>

namespace {

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

class Step {
public:
    explicit Step(const char* name) : name_(name), start_(std::chrono::steady_clock::now()) {}
    void Done(const QString& made) const {
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
                .count();
        std::printf("%-10s %10.1f ms %8.1f MB  %s\n", name_, ms, PeakMegabytes(), qPrintable(made));
        std::fflush(stdout);
    }

private:
    const char* name_;
    std::chrono::steady_clock::time_point start_;
};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "bench_hostile_files: %s\n", what);
    std::exit(1);
}

QString Days(std::chrono::milliseconds length) {
    return QStringLiteral("%1 h").arg(static_cast<double>(length.count()) / 3'600'000.0, 0, 'f', 1);
}

void Song() {
    const QByteArray file = testing::hostile::LongSilenceSong();
    const xg::ByteView bytes(reinterpret_cast<const std::uint8_t*>(file.constData()),
                             static_cast<std::size_t>(file.size()));
    Step read("read");
    const files::Result<files::MidiSong> song = files::ReadMidiSong(bytes);
    if (!song.ok()) {
        Fail("the song was not read");
    }
    const display::Animation& animation = song.value().display.animation;
    read.Done(QStringLiteral("%1 bytes: %2 frames, %3")
                  .arg(file.size())
                  .arg(animation.frames.size())
                  .arg(Days(song.value().display.Length())));

    Step plan("plan");
    const std::size_t messages = display::PlanFirstPass(animation).messages.size();
    plan.Done(QStringLiteral("%1 messages in one pass").arg(messages));

    Step save("save .mid");
    const xg::Bytes mid = files::AnimationMidiBytes(animation, display::DisplayFormat::Xg);
    save.Done(QStringLiteral("%1 bytes").arg(mid.size()));

    Step add("add");
    const files::Result<xg::Bytes> added =
        files::AddAnimationToSong(bytes, animation, 0, display::DisplayFormat::Xg);
    add.Done(added.ok() ? QStringLiteral("%1 bytes").arg(added.value().size())
                        : QStringLiteral("refused"));
}

void Writer(int count, int seconds) {
    display::Animation animation;
    display::Frame frames[2];
    frames[0].picture.SetDot(0, 0, true);
    frames[1].picture.SetDot(15, 15, true);
    for (int i = 0; i < count; ++i) {
        display::Frame frame = frames[i % 2];
        frame.duration = std::chrono::seconds(seconds);
        animation.frames.push_back(std::move(frame));
    }
    Step save("save .mid");
    const xg::Bytes mid = files::AnimationMidiBytes(animation, display::DisplayFormat::Xg);
    if (mid.empty()) {
        Fail("the .mid file was not built");
    }
    save.Done(
        QStringLiteral("%1 frames of %2 s: %3 bytes").arg(count).arg(seconds).arg(mid.size()));
}

void HugeGif(int frames, int side) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.gif"));
    QFile file(path);
    const QByteArray gif = testing::hostile::HugeCanvasGif(frames, side);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(gif) != gif.size()) {
        Fail("cannot write the GIF");
    }
    file.close();
    Step open("open gif");
    const files::Result<files::OpenedAnimation> opened = files::ReadAnimationFile(path);
    open.Done(QStringLiteral("%1 x %1, %2 frames, %3 bytes: %4")
                  .arg(side)
                  .arg(frames)
                  .arg(gif.size())
                  .arg(opened.ok()
                           ? QStringLiteral("%1 frames").arg(opened.value().animation.frames.size())
                           : files::ErrorText(opened.error(), settings::Language::English)));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "song") == 0) {
        Song();
    } else if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "writer") == 0 &&
               std::atoi(argv[2]) > 0) {
        const int seconds = argc == 4 ? std::atoi(argv[3]) : 60;
        if (seconds < 1 || seconds > 60) {
            std::fprintf(stderr, "bench_hostile_files: a frame lasts 1 to 60 s\n");
            return 2;
        }
        Writer(std::atoi(argv[2]), seconds);
    } else if (argc == 2 && std::strcmp(argv[1], "gif") == 0) {
        HugeGif(1000, 4000);
    } else if (argc == 4 && std::strcmp(argv[1], "gif") == 0 && std::atoi(argv[2]) > 0 &&
               std::atoi(argv[3]) > 0) {
        HugeGif(std::atoi(argv[2]), std::atoi(argv[3]));
    } else {
        std::fprintf(
            stderr,
            "usage: bench_hostile_files song | writer FRAMES [SECONDS] | gif [FRAMES SIDE]\n");
        return 2;
    }
    return 0;
}
