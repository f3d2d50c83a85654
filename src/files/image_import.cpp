// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/image_import.h"

#include "files/file_access.h"

#include <QImageReader>

#include <algorithm>
#include <cstdint>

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

// The size an image shrinks or grows to: within 16 x 16, its aspect ratio
// kept.
QSize FittedSize(QSize image) {
    return image.scaled(display::kColumns, display::kRows, Qt::KeepAspectRatio)
        .expandedTo(QSize(1, 1));
}

// Pixels a dot an animation frame is sampled down to, each way.
constexpr int kSamplesPerDot = 8;

// The frame, sampled down to kSamplesPerDot pixels a dot each way when it
// is larger: PictureFromImage then averages the samples, not every pixel.
QImage Sampled(const QImage& image) {
    const QSize samples = FittedSize(image.size()) * kSamplesPerDot;
    if (image.width() <= samples.width() && image.height() <= samples.height()) {
        return image;
    }
    return image.scaled(samples, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

display::Picture PictureFromImage(const QImage& image) {
    display::Picture picture;
    if (image.isNull()) {
        return picture;
    }
    const QSize size = FittedSize(image.size());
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

// Whether an animation of frames at this size asks for too much.
bool TooLarge(QSize screen, int frames) {
    const qint64 area = static_cast<qint64>(screen.width()) * screen.height();
    return area > kMaxAnimatedImagePixels || area * frames > kMaxImageAnimationPixels;
}

FileError TooLargeFailure(QSize screen) {
    return Failure(Problem::AnimatedImageTooLarge,
                   QStringLiteral("%1 × %2").arg(screen.width()).arg(screen.height()));
}

// The size of the screen the reader decodes each frame at. Qt's GIF reader
// gives the size of the first frame's own rectangle, which may be one
// pixel on a screen of 4000 x 4000: for a GIF it is the logical screen in
// the header ("GIF89a", then width and height, 16 bits each, low byte
// first).
QSize ScreenSize(QImageReader& reader) {
    if (reader.format() == "gif" && reader.device() != nullptr) {
        const QByteArray head = reader.device()->peek(10);
        if (head.size() == 10 && head.startsWith("GIF")) {
            const auto word = [&head](int at) {
                return static_cast<std::uint8_t>(head[at]) |
                       (static_cast<std::uint8_t>(head[at + 1]) << 8);
            };
            return QSize(word(6), word(8));
        }
    }
    return reader.size();
}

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
    // The screen (read first, at the start of the file) and the count, where
    // the reader knows them before reading the frames, refuse a long or
    // large animation at once.
    const QSize screen = ScreenSize(reader);
    const int count = reader.imageCount();
    if (count > kMaxImageFrames) {
        return Failure(Problem::TooManyImageFrames);
    }
    if (count == 0 && reader.supportsAnimation()) {
        return Failure(Problem::NoImageFrames);
    }
    if (count > 1 && screen.isValid() && TooLarge(screen, count)) {
        return TooLargeFailure(screen);
    }
    display::Animation animation;
    qint64 pixels = 0;
    while (true) {
        const QImage image = reader.read();
        if (image.isNull()) {
            break;
        }
        if (animation.frames.size() == static_cast<std::size_t>(kMaxImageFrames)) {
            return Failure(Problem::TooManyImageFrames);
        }
        // The frames so far, where the reader told neither before.
        pixels += static_cast<qint64>(image.width()) * image.height();
        if (!animation.frames.empty() &&
            (TooLarge(image.size(), 1) || pixels > kMaxImageAnimationPixels)) {
            return TooLargeFailure(image.size());
        }
        display::Frame frame;
        frame.picture = PictureFromImage(Sampled(image));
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
