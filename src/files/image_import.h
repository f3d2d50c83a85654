// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/animation.h"
#include "display/picture.h"
#include "files/file_error.h"

#include <QImage>
#include <QString>

#include <chrono>

namespace files {

// The 16 x 16 picture of an image. The image is scaled to fit 16 x 16 with
// its aspect ratio kept (averaging when it shrinks, repeating pixels when it
// grows, so that small pixel art stays sharp) and centred, an odd spare
// row or column going below or to the right. Transparent parts count as
// white, and so does the margin around a narrow image. A pixel is a dot
// when its luminance (0.299 R + 0.587 G + 0.114 B, over white) is below
// half. A null image gives an empty picture.
display::Picture PictureFromImage(const QImage& image);

// The picture as an image, for the clipboard: black dots on white, each dot
// a square of `dotSize` pixels (at least 1). PictureFromImage gives the
// same picture back.
QImage ImageFromPicture(const display::Picture& picture, int dotSize);

// The picture of an image file in any format Qt's image readers take (PNG,
// BMP, GIF, JPEG, XPM, XBM, PBM, ...). IsDirectory or NotAFile (see
// CheckFileToRead), Unreadable, or NotAnImage with the reader's reason.
Result<display::Picture> ReadImagePicture(const QString& path);

// The most frames an animated image may have; one with more is refused
// (TooManyImageFrames) rather than cut.
inline constexpr int kMaxImageFrames = 1000;
// The largest screen an animated image (two frames or more) may have, in
// pixels, and the most pixels its frames may hold together (the screen's
// times the frames): each frame is decoded at the screen's size, so these
// keep opening one within a second and some tens of MB. One that asks for
// more is refused (AnimatedImageTooLarge). Still images are not bound by
// them.
inline constexpr qint64 kMaxAnimatedImagePixels = 2048 * 2048;
inline constexpr qint64 kMaxImageAnimationPixels = 100'000'000;
// How long a frame that asks for no time, or next to none, is shown: as web
// browsers do, a delay of 10 ms or less (0 and 1 hundredth of a second in a
// GIF, often written by tools that mean "as fast as you like") counts as
// 100 ms.
inline constexpr std::chrono::milliseconds kShortImageDelay{10};
inline constexpr std::chrono::milliseconds kShortImageDelayShown{100};
// Other delays are kept within what a frame may last.
inline constexpr std::chrono::milliseconds kShortestImageFrame{20};
inline constexpr std::chrono::milliseconds kLongestImageFrame{60'000};

// The frame duration for an image frame's delay, as the constants above say.
std::chrono::milliseconds ImageFrameDuration(int delayMs);

// The frames of an animated image (GIF, or any animation Qt's image readers
// take), each the picture of one image (as PictureFromImage makes it) with
// its delay as its duration (ImageFrameDuration), no letters. A frame
// larger than 8 times the size it shrinks to is first sampled down to
// that (8 x 8 pixels a dot, from evenly spread places), so that a frame
// costs the same to turn into a picture whatever its size. A still image
// gives one frame. Errors as ReadImagePicture, and NoImageFrames for an
// image without one, TooManyImageFrames for more than kMaxImageFrames,
// AnimatedImageTooLarge for a screen or frames beyond the bounds above.
// `changedDelays`, when given, is told how many frames' durations differ
// from their delays. (Qt's GIF reader gives a delay of 0 or 10 ms as
// 100 ms itself, so those do not count.)
Result<display::Animation> ReadImageAnimation(const QString& path, int* changedDelays = nullptr);

} // namespace files
