// SPDX-License-Identifier: GPL-3.0-or-later
// Turning images into the 16 x 16 picture: scaling with the aspect ratio
// kept, centring, transparency as white, the luminance threshold, the file
// formats, and files that are not images.

#include "display/xg_display.h"
#include "files/image_import.h"
#include "support/gif_writer.h"
#include "support/hostile_files.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// The picture as 16 rows of '#' (dot) and '.' (no dot).
QStringList Rows(const display::Picture& dots) {
    // Rows run top to bottom and columns left to right, so a failed comparison prints the picture
    // as it looks.
    QStringList rows;
    for (int row = 0; row < 16; ++row) {
        QString line;
        for (int column = 0; column < 16; ++column) {
            line += dots.Dot(column, row) ? u'#' : u'.';
        }
        rows << line;
    }
    return rows;
}

// Rows of a picture whose dots are where `on` says.
template <typename On> QStringList Picture(On on) {
    // The callback takes the row first and the column second, the reverse of the order
    // Picture::Dot takes them in.
    QStringList rows;
    for (int row = 0; row < 16; ++row) {
        QString line;
        for (int column = 0; column < 16; ++column) {
            line += on(row, column) ? u'#' : u'.';
        }
        rows << line;
    }
    return rows;
}

QImage Filled(int width, int height, QColor colour) {
    // ARGB32 keeps the colour's alpha, which the transparent cases depend on.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

QImage Checkerboard(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Black where x + y is even, the same squares IsChecker marks, so pixel (0, 0) is
            // black.
            image.setPixel(x, y, (x + y) % 2 == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return image;
}

bool IsChecker(int row, int column) {
    return (row + column) % 2 == 0;
}

// A 16 x 16 GIF frame with one black pixel, at (n mod 16, n / 16 mod 16).
testing::GifFrame OneDot(int n, int delayHundredths) {
    // The 256 pixels are indexed row by row, and n % 256 keeps any n inside them, so more than 256
    // frames can be made; n = 17 gives column 1, row 1.
    testing::GifFrame frame;
    frame.pixels.assign(256, false);
    frame.pixels[static_cast<std::size_t>(n % 256)] = true;
    frame.delayHundredths = delayHundredths;
    return frame;
}

// A GIF of `count` frames of one dot each, a hundredth of a second apart.
QByteArray Frames(int count) {
    // Frame i puts its dot at position i, so dot positions wrap after 256 frames.
    std::vector<testing::GifFrame> frames;
    for (int i = 0; i < count; ++i) {
        frames.push_back(OneDot(i, 2));
    }
    return testing::Gif(16, 16, frames);
}

// Empty on success, otherwise the English error text, used as the failure message of QVERIFY2.
QString Why(const files::Result<display::Animation>& read) {
    return read.ok() ? QString() : files::ErrorText(read.error(), settings::Language::English);
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class ImageImportTest : public QObject {
    Q_OBJECT

private slots:
    void dots_data() {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QStringList>("rows");

        QTest::newRow("all white")
            << Filled(16, 16, Qt::white) << Picture([](int, int) { return false; });
        QTest::newRow("all black")
            << Filled(16, 16, Qt::black) << Picture([](int, int) { return true; });
        QTest::newRow("16 x 16 checkerboard") << Checkerboard(16) << Picture(IsChecker);
        // Each source pixel grows into an 8 x 8 block of dots: the black (0, 0) fills the top-left
        // quadrant and the black (1, 1) fills the bottom-right.
        QTest::newRow("2 x 2 checkerboard grows into four squares")
            << Checkerboard(2)
            << Picture([](int row, int column) { return (row < 8) == (column < 8); });
        // Halved to 16 x 4, the 12 spare rows split 6 above and 6 below, giving rows 6 to 9.
        QTest::newRow("32 x 8 bar: 16 x 4, centred")
            << Filled(32, 8, Qt::black)
            << Picture([](int row, int) { return row >= 6 && row <= 9; });
        QImage halfBar = Filled(32, 8, Qt::white);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                halfBar.setPixel(x, y, qRgb(0, 0, 0));
            }
        }
        // The left 16 of 32 pixels become the left 8 columns, inside the same rows 6 to 9.
        QTest::newRow("32 x 8, left half black")
            << halfBar
            << Picture([](int row, int column) { return row >= 6 && row <= 9 && column < 8; });
        QTest::newRow("8 x 32 bar: 4 x 16, centred")
            << Filled(8, 32, Qt::black)
            << Picture([](int, int column) { return column >= 6 && column <= 9; });
        // Already 16 wide, it stays 5 rows tall; of the 11 spare rows, 5 go above and 6 below,
        // hence rows 5 to 9.
        QTest::newRow("16 x 5: the spare row goes below")
            << Filled(16, 5, Qt::black)
            << Picture([](int row, int) { return row >= 5 && row <= 9; });
        // A width of 16/200 of a dot still gives one column, centred at (16 - 1) / 2 = 7.
        QTest::newRow("1 x 200 line: one column")
            << Filled(1, 200, Qt::black) << Picture([](int, int column) { return column == 7; });
        // Grey 127 and grey 128 straddle the threshold: a luminance below 128 makes a dot.
        QTest::newRow("grey 127 is below half")
            << Filled(16, 16, QColor(127, 127, 127)) << Picture([](int, int) { return true; });
        QTest::newRow("grey 128 is not")
            << Filled(16, 16, QColor(128, 128, 128)) << Picture([](int, int) { return false; });
        // The three primaries do not all land on the same side of the threshold. A plain average
        // would give 85 for each and make all three dark, so green must weigh more than red and
        // blue.
        QTest::newRow("pure red is dark")
            << Filled(16, 16, Qt::red) << Picture([](int, int) { return true; });
        QTest::newRow("pure green is light")
            << Filled(16, 16, Qt::green) << Picture([](int, int) { return false; });
        QTest::newRow("pure blue is dark")
            << Filled(16, 16, Qt::blue) << Picture([](int, int) { return true; });
        // Full transparency counts as white even though the colour itself is black.
        QTest::newRow("transparent black is white")
            << Filled(16, 16, QColor(0, 0, 0, 0)) << Picture([](int, int) { return false; });
        // A null image gives an empty picture rather than an error.
        QTest::newRow("no image") << QImage() << Picture([](int, int) { return false; });
    }
    void dots() {
        QFETCH(QImage, image);
        QFETCH(QStringList, rows);
        QCOMPARE(Rows(files::PictureFromImage(image)), rows);
    }

    // A PNG with an alpha channel, read from a file: transparent black counts
    // as white, black over white at alpha 160 is dark (95), at 100 light (155).
    void transparentPng() {
        // The background is fully transparent and the diagonal is opaque black. At x = 0, y = 15
        // (row 15, column 0) alpha is 160, and at x = 15, y = 0 (row 0, column 15) alpha is 100,
        // so only the first of these two is expected as a dot.
        QImage image = Filled(16, 16, QColor(0, 0, 0, 0));
        for (int i = 0; i < 16; ++i) {
            image.setPixelColor(i, i, QColor(0, 0, 0, 255));
        }
        image.setPixelColor(0, 15, QColor(0, 0, 0, 160));
        image.setPixelColor(15, 0, QColor(0, 0, 0, 100));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("alpha.png"));
        QVERIFY(image.save(path, "PNG"));
        // Makes sure the saved PNG really keeps an alpha channel; otherwise the file would not
        // exercise transparency at all.
        QVERIFY(QImage(path).hasAlphaChannel());

        const files::Result<display::Picture> dots = files::ReadImagePicture(path);
        QVERIFY(dots.ok());
        QCOMPARE(Rows(dots.value()), Picture([](int row, int column) {
                     return row == column || (row == 15 && column == 0);
                 }));
    }

    void formats_data() {
        QTest::addColumn<QByteArray>("format");
        // A format Qt cannot write makes the save check below fail for that row.
        for (const char* format : {"PNG", "BMP", "XPM", "XBM", "PBM", "PPM", "JPEG"}) {
            QTest::newRow(format) << QByteArray(format);
        }
    }
    void formats() {
        QFETCH(QByteArray, format);
        // Whole 8 x 8 blocks, so that even JPEG keeps them exactly.
        QImage image = Filled(16, 16, Qt::white);
        // Two black 8 x 8 quadrants on white, top-left and bottom-right.
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                image.setPixel(x, y, qRgb(0, 0, 0));
                image.setPixel(x + 8, y + 8, qRgb(0, 0, 0));
            }
        }
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The suffix need not match: the readers look at the content.
        const QString path = dir.filePath(QStringLiteral("picture.img"));
        // Quality 100 matters only to the lossy formats, such as JPEG.
        QVERIFY(image.save(path, format.constData(), 100));

        const files::Result<display::Picture> dots = files::ReadImagePicture(path);
        // On failure the error text becomes the message, so the reason the format was refused is
        // shown.
        if (!dots.ok()) {
            QFAIL(qPrintable(files::ErrorText(dots.error(), settings::Language::English)));
        }
        QCOMPARE(Rows(dots.value()),
                 Picture([](int row, int column) { return (row < 8) == (column < 8); }));
    }

    // Each content must be refused as NotAnImage with a non-empty detail, whatever file name it
    // carries.
    void notImages_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::newRow("text") << QByteArray("not a picture\n") << QStringLiteral("text.png");
        QTest::newRow("empty file") << QByteArray() << QStringLiteral("empty.png");
        QTest::newRow("a .syx file")
            << QByteArray::fromHex("F043104C0000F7") << QStringLiteral("display.syx");
        // The whole PNG is read inside a scope so its temporary directory is removed before the
        // row is added. Half of its bytes make a file that starts as a PNG but breaks off.
        QByteArray png;
        {
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("whole.png"));
            QVERIFY(Checkerboard(16).save(path, "PNG"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            png = file.readAll();
        }
        QTest::newRow("a PNG cut short") << png.left(png.size() / 2) << QStringLiteral("cut.png");
    }
    void notImages() {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Checks that every byte was written; for the empty file both sides are 0.
        QCOMPARE(file.write(content), content.size());
        file.close();

        const files::Result<display::Picture> dots = files::ReadImagePicture(path);
        QVERIFY(!dots.ok());
        QCOMPARE(dots.error().problem, files::Problem::NotAnImage);
        QVERIFY(!dots.error().detail.isEmpty());
    }

    void notFiles() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A directory and an absent path fail with different problems, and only the absent path's
        // detail is checked for text.
        const files::Result<display::Picture> folder = files::ReadImagePicture(dir.path());
        QVERIFY(!folder.ok());
        QCOMPARE(folder.error().problem, files::Problem::IsDirectory);

        const files::Result<display::Picture> missing =
            files::ReadImagePicture(dir.filePath(QStringLiteral("missing.png")));
        QVERIFY(!missing.ok());
        QCOMPARE(missing.error().problem, files::Problem::Unreadable);
        QVERIFY(!missing.error().detail.isEmpty());
    }

    // The picture as an image: black squares of the dot size on white, and
    // the same picture when read back, at every size of dot.
    void imageOfPicture_data() {
        QTest::addColumn<int>("dotSize");
        QTest::newRow("a pixel a dot") << 1;
        QTest::newRow("3 pixels") << 3;
        QTest::newRow("8 pixels, as copied") << 8;
        QTest::newRow("0 is taken as 1") << 0;
    }
    void imageOfPicture() {
        QFETCH(int, dotSize);
        display::Picture picture;
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 16; ++column) {
                // Uneven, with dots at every corner and at the strips' edges.
                picture.SetDot(column, row, (row * 7 + column * 3) % 5 < 2 || column == row);
            }
        }
        const QImage image = files::ImageFromPicture(picture, dotSize);
        // A size of 0 is taken as 1, so the 0 row expects a 16 x 16 image.
        const int size = std::max(dotSize, 1);
        QCOMPARE(image.size(), QSize(16 * size, 16 * size));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Each pixel is black exactly when the dot it falls in is set: with size 3, pixel
                // (5, 7) belongs to the dot at column 1, row 2.
                const QRgb want =
                    picture.Dot(x / size, y / size) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
                QCOMPARE(image.pixel(x, y), want);
            }
        }
        // Reading the image back gives the same picture at every size; the 8-pixel image shrinks
        // from 128 to 16.
        QCOMPARE(Rows(files::PictureFromImage(image)), Rows(picture));
    }

    // An animated image: a frame for each of its images, its delay the
    // frame's duration; delays of 10 ms or less are 100 ms, as browsers show
    // them; others are kept between 20 ms and 60 s.
    void animation() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("blink.gif"));
        // The delays are given in hundredths, 0, 5, 1, 200 and 7000, which is 0, 50, 10, 2000 and
        // 70000 ms. The dots at n = 0, 17, 34, 51 and 68 fall on the diagonal.
        QVERIFY(WriteFile(path, testing::Gif(16, 16,
                                             {OneDot(0, 0), OneDot(17, 5), OneDot(34, 1),
                                              OneDot(51, 200), OneDot(68, 7000)})));
        int changed = 0;
        // The int receives the number of delays that ReadImageAnimation itself altered.
        const files::Result<display::Animation> read = files::ReadImageAnimation(path, &changed);
        QVERIFY2(read.ok(), qPrintable(Why(read)));
        const std::vector<display::Frame>& frames = read.value().frames;
        QCOMPARE(frames.size(), std::size_t{5});
        // The delay of 70 s cut; those of 0 and 10 ms the GIF reader gives
        // as 100 ms itself.
        QCOMPARE(changed, 1);
        // 50 and 2000 ms are kept, 70000 is cut to 60000, and 0 and 10 ms arrive as 100.
        const std::array<int, 5> durations{100, 50, 100, 2000, 60000};
        for (std::size_t i = 0; i < frames.size(); ++i) {
            display::Picture dot;
            dot.SetDot(static_cast<int>(i), static_cast<int>(i), true);
            QCOMPARE(Rows(frames[i].picture), Rows(dot));
            QCOMPARE(frames[i].duration.count(), durations[i]);
            // Frames read from images carry no letters.
            QVERIFY(!frames[i].letters);
        }
    }

    // A large frame is sampled before it shrinks to 16 x 16: shapes that
    // cover whole dots come out as from every pixel.
    void sampledFrame() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("wide.gif"));
        // 1000 x 600 shrinks to 16 x 9 (rows 3 to 11): the left half black.
        const std::vector<bool> half(500 * 600, true);
        // A 1000 x 600 GIF whose first frame's 500 x 600 pixels fill the left half, followed by a
        // one-pixel second frame.
        QVERIFY(WriteFile(
            path,
            testing::Gif(1000, 600, {{half, 10, 0, 0, 500, 600}, {{true}, 10, 999, 599, 1, 1}})));
        const files::Result<display::Animation> read = files::ReadImageAnimation(path);
        QVERIFY2(read.ok(), qPrintable(Why(read)));
        QCOMPARE(read.value().frames.size(), std::size_t{2});
        // Qt reads the first frame at full size, and that full image passed through
        // PictureFromImage must match the sampled frame.
        QImageReader reader(path);
        const QImage first = reader.read();
        QCOMPARE(first.size(), QSize(1000, 600));
        const QStringList expected =
            Picture([](int row, int column) { return row >= 3 && row <= 11 && column < 8; });
        QCOMPARE(Rows(files::PictureFromImage(first)), expected);
        QCOMPARE(Rows(read.value().frames[0].picture), expected);
    }

    // An animated PNG, as apngasm writes one: Qt's PNG reader (Debian's
    // libpng has no APNG support) gives its first frame, which opens as one
    // picture; the README says so.
    void animatedPng() {
        // The data file is found in the source tree through the ZUNOVAR_SOURCE_DIR environment
        // variable; if it is unset, the path starts at /tests and the open fails.
        const QString path = qEnvironmentVariable("ZUNOVAR_SOURCE_DIR") +
                             QStringLiteral("/tests/data/blink-apng.png");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // acTL is the APNG chunk that marks a PNG as animated.
        QVERIFY(file.readAll().contains("acTL")); // animated indeed
        const files::Result<display::Animation> read = files::ReadImageAnimation(path);
        QVERIFY2(read.ok(), qPrintable(Why(read)));
        QCOMPARE(read.value().frames.size(), std::size_t{1});
        // Inverting an empty picture sets every dot, giving the expected black frame.
        display::Picture black;
        black.Invert();
        QCOMPARE(Rows(read.value().frames[0].picture), Rows(black));
        const files::Result<display::Picture> picture = files::ReadImagePicture(path);
        QVERIFY(picture.ok());
        QCOMPARE(Rows(picture.value()), Rows(black));
    }

    void animationFrameCounts_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("frames"); // -1: refused
        // Holds the Problem as an int for refused rows, and 0, which is never checked, for
        // accepted ones.
        QTest::addColumn<int>("problem");
        QTest::newRow("a GIF of 0 frames")
            << testing::Gif(16, 16, {}) << -1 << static_cast<int>(files::Problem::NoImageFrames);
        QTest::newRow("one frame") << Frames(1) << 1 << 0;
        // The limit itself passes and one frame more fails, so kMaxImageFrames counts as allowed.
        QTest::newRow("as many frames as allowed")
            << Frames(files::kMaxImageFrames) << files::kMaxImageFrames << 0;
        QTest::newRow("one frame too many") << Frames(files::kMaxImageFrames + 1) << -1
                                            << static_cast<int>(files::Problem::TooManyImageFrames);
        QTest::newRow("10,000 frames")
            << Frames(10'000) << -1 << static_cast<int>(files::Problem::TooManyImageFrames);
        QImage still(4, 4, QImage::Format_RGB32);
        still.fill(Qt::black);
        QByteArray png;
        QBuffer buffer(&png);
        // A still PNG written to memory reads as one frame.
        QVERIFY(buffer.open(QIODevice::WriteOnly) && still.save(&buffer, "PNG"));
        QTest::newRow("a still image") << png << 1 << 0;
        // Qt's GIF reader tells a GIF cut after its header from one of no
        // frames no better than this.
        QTest::newRow("a GIF cut after its header")
            << QByteArray("GIF89a, but no more") << -1
            << static_cast<int>(files::Problem::NoImageFrames);
        QTest::newRow("not an image")
            << QByteArray("Hello, world") << -1 << static_cast<int>(files::Problem::NotAnImage);

        // Screens and frames that ask for much, in few bytes: one-pixel
        // frames on a large screen, each decoded at the screen's size.
        const int tooLarge = static_cast<int>(files::Problem::AnimatedImageTooLarge);
        QTest::newRow("23 KB: a 4000 x 4000 screen, 1,000 one-pixel frames")
            << testing::hostile::HugeCanvasGif() << -1 << tooLarge;
        QTest::newRow("a 2048 x 2048 screen, two frames")
            << testing::hostile::HugeCanvasGif(2, 2048) << 2 << 0;
        // 2048 x 2048 with two frames passes while 2049 x 2048 with two frames fails. Both total
        // under 9 million pixels, far below the 99.9 million accepted next, so what refuses it is
        // a bound on one screen's size, not on the total.
        QTest::newRow("a 2049 x 2048 screen, two frames")
            << testing::Gif(2049, 2048, {{{true}, 1, 0, 0, 1, 1}, {{true}, 1, 1, 1, 1, 1}}) << -1
            << tooLarge;
        // 1000 x 316 x 316 = 99,856,000 pixels passes and 1000 x 317 x 317 = 100,489,000 fails, so
        // the bound on the total lies between the two.
        QTest::newRow("1,000 frames of 316 x 316: 99.9 million pixels")
            << testing::hostile::HugeCanvasGif(1000, 316) << 1000 << 0;
        QTest::newRow("1,000 frames of 317 x 317: 100.5 million pixels")
            << testing::hostile::HugeCanvasGif(1000, 317) << -1 << tooLarge;
        // A 3000 x 3000 still image is larger than any screen accepted above, yet it still reads
        // as one frame: the size bounds do not refuse it.
        QImage large(3000, 3000, QImage::Format_RGB32);
        large.fill(Qt::black);
        QByteArray largePng;
        QBuffer largeBuffer(&largePng);
        QVERIFY(largeBuffer.open(QIODevice::WriteOnly) && large.save(&largeBuffer, "PNG"));
        QTest::newRow("a still image of 3000 x 3000") << largePng << 1 << 0;
    }
    void animationFrameCounts() {
        QFETCH(QByteArray, content);
        QFETCH(int, frames);
        QFETCH(int, problem);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The name has no suffix, so each file must be recognised by its content alone.
        const QString path = dir.filePath(QStringLiteral("image"));
        QVERIFY(WriteFile(path, content));
        const files::Result<display::Animation> read = files::ReadImageAnimation(path);
        // A refused file must give the expected problem and a non-empty English text; an accepted
        // one must give the expected frame count.
        if (frames < 0) {
            QVERIFY(!read.ok());
            QCOMPARE(static_cast<int>(read.error().problem), problem);
            QVERIFY(!files::ErrorText(read.error(), settings::Language::English).isEmpty());
        } else {
            QVERIFY2(read.ok(), qPrintable(Why(read)));
            QCOMPARE(static_cast<int>(read.value().frames.size()), frames);
        }
    }
};

QTEST_GUILESS_MAIN(ImageImportTest)
#include "test_image_import.moc"
