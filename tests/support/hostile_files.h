// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/gif_writer.h"
#include "support/smf_writer.h"

#include <QByteArray>

#include <cstdint>

// Small files that ask for much: each is read within its bounds, which the
// tests check, and scripts/bench-midi-read times.
namespace testing::hostile {

// The 48 bytes of an XG bitmap with one dot, at the top left or the bottom
// right.
inline xg::Bytes OneDot(bool topLeft) {
    xg::Bytes data(48, 0x00);
    data[topLeft ? 0 : 47] = topLeft ? 0x40 : 0x01;
    return data;
}

// A song of 151 bytes: at 1 tick a quarter note and the slowest tempo (FF
// FF FF, 16.8 s a tick), a bitmap at tick 0 and another 286,100 ticks
// later, 55.6 days on.
inline QByteArray LongSilenceSong(std::uint32_t ticks = 286'100) {
    using namespace testing::smf;
    return Raw(Song(0, 1,
                    {Track({Tempo(0, 0xFFFFFF), SysEx(0, XgBitmap(0, OneDot(true))),
                            SysEx(ticks, XgBitmap(0, OneDot(false)))})}));
}

// An animated GIF of a 4000 x 4000 screen whose frames are each one black
// pixel, walking down the diagonal, 10 ms apart: 23 KB for 1,000 frames.
inline QByteArray HugeCanvasGif(int frames = 1000, int side = 4000) {
    std::vector<GifFrame> all;
    all.reserve(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const int at = i % side;
        all.push_back(GifFrame{{true}, 1, at, at, 1, 1});
    }
    return Gif(side, side, all);
}

} // namespace testing::hostile
