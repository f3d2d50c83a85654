// SPDX-License-Identifier: GPL-3.0-or-later
// The reading part of scripts/bench-midi-read: a program, not a test.
//
//   bench_midi_read SONG RUNS
//
// Reads SONG RUNS times with our reader from the file (ReadMidiSongFile,
// the file read included, as mido reads its file), with our reader from
// bytes already in memory (ReadMidiSong), and reads the file alone, one
// after another in turns so that the machine's load falls on all alike, and
// prints each median in milliseconds, a line each:
//   ours-file MS
//   ours-memory MS
//   file-read MS     (ReadWholeFile alone, the part of ours-file before reading)
// It checks that each read found the song (its tracks and display messages)
// and fails otherwise. scripts/bench-midi-read times mido on the same file
// in the same run, as the baseline.

#include "files/file_access.h"
#include "files/midi_song.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

template <typename Read> double Milliseconds(Read read) {
    const auto start = std::chrono::steady_clock::now();
    read();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "bench_midi_read: %s\n", what);
    std::exit(1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::atoi(argv[2]) < 1) {
        std::fprintf(stderr, "usage: bench_midi_read SONG RUNS\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    const int runs = std::atoi(argv[2]);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail("cannot read the song");
    }
    const QByteArray content = file.readAll();
    const xg::ByteView bytes(reinterpret_cast<const std::uint8_t*>(content.constData()),
                             static_cast<std::size_t>(content.size()));

    // What the readers must find, from a first read of each.
    const files::Result<files::MidiSong> first = files::ReadMidiSong(bytes);
    if (!first.ok() || first.value().layout.damage) {
        Fail("our reader did not read the song whole");
    }
    const int tracks = first.value().layout.declaredTracks;
    const int displayMessages = first.value().display.xgMessages;
    std::fprintf(stderr, "ours: %d tracks, %d display messages, %zu frames, %.1f s\n", tracks,
                 displayMessages, first.value().display.animation.frames.size(),
                 static_cast<double>(first.value().layout.length.count()) / 1000.0);

    std::vector<double> ourFile;
    std::vector<double> ourMemory;
    std::vector<double> fileRead;
    for (int run = 0; run < runs; ++run) {
        fileRead.push_back(Milliseconds([&] {
            if (!files::ReadWholeFile(path, files::kMaxMidiFileSize).ok()) {
                Fail("cannot read the song");
            }
        }));
        ourFile.push_back(Milliseconds([&] {
            const files::Result<files::MidiSong> song = files::ReadMidiSongFile(path);
            if (!song.ok() || song.value().display.xgMessages != displayMessages ||
                song.value().layout.declaredTracks != tracks) {
                Fail("our reader read the file otherwise");
            }
        }));
        ourMemory.push_back(Milliseconds([&] {
            const files::Result<files::MidiSong> song = files::ReadMidiSong(bytes);
            if (!song.ok() || song.value().display.xgMessages != displayMessages) {
                Fail("our reader read the bytes otherwise");
            }
        }));
    }
    std::printf("ours-file %.3f\nours-memory %.3f\nfile-read %.3f\n", Median(ourFile),
                Median(ourMemory), Median(fileRead));
    return 0;
}
