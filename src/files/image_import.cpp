// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/image_import.h"

#include "files/file_access.h"

#include <QImageReader>

#include <algorithm>

namespace files {

namespace {

// Luminance times 1000 of a colour laid over white.
int LuminanceOverWhite(QRgb pixel) {
    const int alpha = qAlpha(pixel);
    const auto overWhite = [alpha](int channel) {
        return (channel * alpha + 255 * (255 - alpha)) / 255;
    };
    return 299 * overWhite(qRed(pixel)) + 587 * overWhite(qGreen(pixel)) +
           114 * overWhite(qBlue(pixel));
}

} // namespace

display::Picture PictureFromImage(const QImage& image) {
    display::Picture picture;
    if (image.isNull()) {
        return picture;
    }
    QSize size = image.size().scaled(display::kColumns, display::kRows, Qt::KeepAspectRatio);
    size = size.expandedTo(QSize(1, 1));
    const bool shrinks = size.width() < image.width() || size.height() < image.height();
    // Non-premultiplied, so that each pixel keeps its own colour and alpha.
    const QImage scaled = image.convertToFormat(QImage::Format_ARGB32)
                              .scaled(size, Qt::IgnoreAspectRatio,
                                      shrinks ? Qt::SmoothTransformation : Qt::FastTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
    const int left = (display::kColumns - scaled.width()) / 2;
    const int top = (display::kRows - scaled.height()) / 2;
    for (int y = 0; y < scaled.height(); ++y) {
        for (int x = 0; x < scaled.width(); ++x) {
            // Below half of 255 * 1000.
            if (2 * LuminanceOverWhite(scaled.pixel(x, y)) < 255 * 1000) {
                picture.SetDot(left + x, top + y, true);
            }
        }
    }
    return picture;
}

QImage ImageFromPicture(const display::Picture& picture, int dotSize) {
    const int size = std::max(dotSize, 1);
    QImage image(display::kColumns * size, display::kRows * size, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRgb black = qRgb(0, 0, 0);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (picture.Dot(x / size, y / size)) {
                line[x] = black;
            }
        }
    }
    return image;
}

namespace {

// Why the reader gave no image.
FileError ReaderFailure(const QImageReader& reader) {
    const QImageReader::ImageReaderError error = reader.error();
    if (error == QImageReader::FileNotFoundError || error == QImageReader::DeviceError) {
        return Failure(Problem::Unreadable, reader.errorString());
    }
    return Failure(Problem::NotAnImage, reader.errorString());
}

} // namespace

Result<display::Picture> ReadImagePicture(const QString& path) {
    if (auto refused = CheckFileToRead(path)) {
        return *refused;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true); // photos stand as they were taken
    const QImage image = reader.read();
    if (image.isNull()) {
        return ReaderFailure(reader);
    }
    return PictureFromImage(image);
}

std::chrono::milliseconds ImageFrameDuration(int delayMs) {
    const std::chrono::milliseconds delay(delayMs);
    if (delay <= kShortImageDelay) {
        return kShortImageDelayShown;
    }
    return std::clamp(delay, kShortestImageFrame, kLongestImageFrame);
}

Result<display::Animation> ReadImageAnimation(const QString& path, int* changedDelays) {
    if (auto refused = CheckFileToRead(path)) {
        return *refused;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // The count, where the reader knows it before reading the frames,
    // refuses a long animation at once.
    const int count = reader.imageCount();
    if (count > kMaxImageFrames) {
        return Failure(Problem::TooManyImageFrames);
    }
    if (count == 0 && reader.supportsAnimation()) {
        return Failure(Problem::NoImageFrames);
    }
    display::Animation animation;
    while (true) {
        const QImage image = reader.read();
        if (image.isNull()) {
            break;
        }
        if (animation.frames.size() == static_cast<std::size_t>(kMaxImageFrames)) {
            return Failure(Problem::TooManyImageFrames);
        }
        display::Frame frame;
        frame.picture = PictureFromImage(image);
        // The delay after the image just read: how long it stays.
        const int delay = reader.nextImageDelay();
        frame.duration = ImageFrameDuration(delay);
        if (changedDelays && frame.duration.count() != delay) {
            ++*changedDelays;
        }
        animation.frames.push_back(std::move(frame));
        if (!reader.supportsAnimation()) {
            break; // a still image: one picture
        }
    }
    if (animation.frames.empty()) {
        return ReaderFailure(reader);
    }
    return animation;
}

} // namespace files
