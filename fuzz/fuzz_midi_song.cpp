// SPDX-License-Identifier: GPL-3.0-or-later
// The song reader on any bytes: it must return, within its memory, an error
// or a song whose layout lies within the bytes and whose frames follow one
// another in time, each showing something other than the one before.

#include "display/animation_edit.h"
#include "files/midi_song.h"
#include "files/song_note.h"
#include "fuzz_check.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const files::Result<files::MidiSong> read = files::ReadMidiSong(xg::ByteView(data, size));
    if (!read.ok()) {
        FUZZ_CHECK(!files::ErrorText(read.error(), settings::Language::Japanese).isEmpty());
        return 0;
    }
    const files::MidiSong& song = read.value();
    const files::SongLayout& layout = song.layout;
    const auto fileSize = static_cast<qint64>(size);
    FUZZ_CHECK(layout.format == 0 || layout.format == 1);
    FUZZ_CHECK(layout.division > 0);
    FUZZ_CHECK(layout.endOfChunks <= fileSize);
    qint64 previousEnd = 14;
    for (const files::SmfChunk& chunk : layout.chunks) {
        FUZZ_CHECK(chunk.offset >= previousEnd && chunk.offset + 8 <= fileSize);
        FUZZ_CHECK(chunk.complete == (chunk.End() <= fileSize));
        previousEnd = chunk.complete ? chunk.End() : fileSize;
    }
    FUZZ_CHECK(layout.length.count() >= 0);
    FUZZ_CHECK(layout.damageCount == 0 || layout.damage.has_value());

    const files::SongDisplay& display = song.display;
    FUZZ_CHECK(display.start.count() >= 0);
    // A frame for each change at most, and the pieces of long ones, within
    // a day (and the last frame's least length).
    FUZZ_CHECK(static_cast<int>(display.animation.frames.size()) <=
               display.xgMessages + display.gsMessages +
                   files::kLongestSongAnimation / display::kLongestFrame + 1);
    FUZZ_CHECK(display.Length() <= files::kLongestSongAnimation + files::kLastSongFrameDuration);
    FUZZ_CHECK(display.cutAt.has_value() || display.framesCut == 0);
    const std::vector<display::Frame>& frames = display.animation.frames;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        FUZZ_CHECK(frames[i].duration > std::chrono::milliseconds(0));
        // Two frames in a row show the same only as the pieces of one
        // longer than a frame may last.
        FUZZ_CHECK(i == 0 || frames[i].picture != frames[i - 1].picture ||
                   frames[i].letters != frames[i - 1].letters ||
                   frames[i - 1].duration >= display::kLongestFrame / 2);
    }
    // Every song's animation can be played.
    FUZZ_CHECK(frames.empty() ||
               !display::AnimationProblem(song.display.animation,
                                          song.display.gsMessages > song.display.xgMessages
                                              ? display::DisplayFormat::Gs
                                              : display::DisplayFormat::Xg));
    FUZZ_CHECK(!files::SongDisplayNote(song, settings::Language::Japanese).isEmpty());
    return 0;
}
