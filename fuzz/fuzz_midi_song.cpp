// SPDX-License-Identifier: GPL-3.0-or-later
// The song reader on any bytes: it must return, within its memory, an error
// or a song whose layout lies within the bytes and whose frames follow one
// another in time, each showing something other than the one before.

#include "files/midi_song.h"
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
    FUZZ_CHECK(static_cast<int>(display.animation.frames.size()) <=
               display.xgMessages + display.gsMessages);
    FUZZ_CHECK(display.animation.frames.size() <=
               static_cast<std::size_t>(files::kMaxSongDisplayMessages));
    const std::vector<display::Frame>& frames = display.animation.frames;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        FUZZ_CHECK(frames[i].duration > std::chrono::milliseconds(0));
        // Two frames in a row never show the same.
        FUZZ_CHECK(i == 0 || frames[i].picture != frames[i - 1].picture ||
                   frames[i].letters != frames[i - 1].letters);
    }
    // The last frame lasts until the song ends, within what a frame may.
    FUZZ_CHECK(frames.empty() || frames.back().duration <= std::max(display::kLongestFrame,
                                                                    files::kLastSongFrameDuration));
    FUZZ_CHECK(!files::SongDisplayNote(song, settings::Language::Japanese).isEmpty());
    return 0;
}
