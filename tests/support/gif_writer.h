// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace testing {

// One frame of a two-colour GIF: `pixels` row by row, true for black; the
// delay in hundredths of a second, as GIF keeps it. The frame covers the
// whole screen, or, when `width` is not 0, the rectangle given.
struct GifFrame {
    std::vector<bool> pixels;
    int delayHundredths = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A GIF89a file of `width` x `height` frames in white and black, written
// here, apart from any reader, so that the tests need no tool to make one.
// The image data is LZW with a clear code after every two pixels, so the
// codes stay 3 bits wide and no table is kept.
inline QByteArray Gif(int width, int height, const std::vector<GifFrame>& frames) {
    QByteArray gif("GIF89a");
    const auto word = [&gif](int value) {
        gif.append(static_cast<char>(value & 0xFF));
        gif.append(static_cast<char>((value >> 8) & 0xFF));
    };
    word(width);
    word(height);
    gif.append('\x80'); // a global colour table of 2 colours
    gif.append('\0');   // background colour
    gif.append('\0');   // aspect ratio
    gif.append("\xFF\xFF\xFF\x00\x00\x00", 6);
    for (const GifFrame& frame : frames) {
        // Graphic control extension: no disposal, the delay, no transparency.
        gif.append("\x21\xF9\x04\x00", 4);
        word(frame.delayHundredths);
        gif.append("\x00\x00", 2);
        // Image descriptor: its rectangle, no local colour table.
        gif.append('\x2C');
        word(frame.left);
        word(frame.top);
        word(frame.width > 0 ? frame.width : width);
        word(frame.width > 0 ? frame.height : height);
        gif.append('\0');
        gif.append('\x02'); // LZW minimum code size

        constexpr int kClear = 4;
        constexpr int kEnd = 5;
        std::vector<int> codes;
        for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
            if (i % 2 == 0) {
                codes.push_back(kClear);
            }
            codes.push_back(frame.pixels[i] ? 1 : 0);
        }
        codes.push_back(kEnd);
        QByteArray data;
        unsigned bits = 0;
        int count = 0;
        for (const int code : codes) {
            bits |= static_cast<unsigned>(code) << count;
            count += 3;
            while (count >= 8) {
                data.append(static_cast<char>(bits & 0xFF));
                bits >>= 8;
                count -= 8;
            }
        }
        if (count > 0) {
            data.append(static_cast<char>(bits & 0xFF));
        }
        for (qsizetype at = 0; at < data.size(); at += 255) {
            const QByteArray block = data.mid(at, 255);
            gif.append(static_cast<char>(block.size()));
            gif.append(block);
        }
        gif.append('\0');
    }
    gif.append('\x3B');
    return gif;
}

} // namespace testing
