// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/picture.h"
#include "files/file_error.h"

#include <QImage>
#include <QString>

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

} // namespace files
