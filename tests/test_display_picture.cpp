// SPDX-License-Identifier: GPL-3.0-or-later
// The display's picture: its dots, the whole-picture operations, and the
// packing of the XG bitmap at the edges of its strips.

#include "display/picture.h"
#include "display/xg_display.h"

#include <QTest>

#include <functional>
#include <random>

namespace {

display::Picture OnlyDot(int column, int row) {
    display::Picture picture;
    picture.SetDot(column, row, true);
    return picture;
}

display::Picture RandomPicture(std::mt19937& random) {
    display::Picture picture;
    for (int row = 0; row < display::kRows; ++row) {
        for (int column = 0; column < display::kColumns; ++column) {
            picture.SetDot(column, row, (random() & 1U) != 0);
        }
    }
    return picture;
}

using Operation = std::function<void(display::Picture&)>;

Operation OperationNamed(const QString& name) {
    if (name == u"up") {
        return &display::Picture::ShiftUp;
    }
    if (name == u"down") {
        return &display::Picture::ShiftDown;
    }
    if (name == u"left") {
        return &display::Picture::ShiftLeft;
    }
    if (name == u"right") {
        return &display::Picture::ShiftRight;
    }
    if (name == u"flip left-right") {
        return &display::Picture::FlipLeftRight;
    }
    if (name == u"flip top-bottom") {
        return &display::Picture::FlipTopBottom;
    }
    return {};
}

// The dots that are on, as "column,row" texts, for readable failures.
QStringList DotsOn(const display::Picture& picture) {
    QStringList on;
    for (int row = 0; row < display::kRows; ++row) {
        for (int column = 0; column < display::kColumns; ++column) {
            if (picture.Dot(column, row)) {
                on << QStringLiteral("%1,%2").arg(column).arg(row);
            }
        }
    }
    return on;
}

} // namespace

class DisplayPictureTest : public QObject {
    Q_OBJECT

private slots:
    void startsClear() {
        const display::Picture picture;
        QVERIFY(picture.IsClear());
        QVERIFY(DotsOn(picture).isEmpty());
    }

    // Every dot is its own: setting one changes no other, and clearing it
    // again gives the empty picture back.
    void dotsAreIndependent() {
        for (int row = 0; row < display::kRows; ++row) {
            for (int column = 0; column < display::kColumns; ++column) {
                display::Picture picture = OnlyDot(column, row);
                QCOMPARE(DotsOn(picture),
                         QStringList{QStringLiteral("%1,%2").arg(column).arg(row)});
                QVERIFY(!picture.IsClear());
                QVERIFY(picture != display::Picture{});
                picture.SetDot(column, row, false);
                QVERIFY(picture == display::Picture{});
            }
        }
    }

    void outsideThePicture_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::newRow("left of column 0") << -1 << 0;
        QTest::newRow("right of column 15") << 16 << 0;
        QTest::newRow("above row 0") << 0 << -1;
        QTest::newRow("below row 15") << 15 << 16;
    }
    void outsideThePicture() {
        QFETCH(int, column);
        QFETCH(int, row);
        display::Picture picture;
        picture.SetDot(column, row, true);
        QVERIFY(picture.IsClear());
        picture.Invert();
        QVERIFY(!picture.Dot(column, row));
    }

    // A single dot moves to its place, and nothing else is on: every shift
    // at every edge it wraps round, and the flips at their edges and middle.
    void moves_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("toColumn");
        QTest::addColumn<int>("toRow");
        QTest::newRow("up, inside") << "up" << 5 << 7 << 5 << 6;
        QTest::newRow("up, top row wraps to the bottom") << "up" << 0 << 0 << 0 << 15;
        QTest::newRow("up, top right corner") << "up" << 15 << 0 << 15 << 15;
        QTest::newRow("down, inside") << "down" << 5 << 7 << 5 << 8;
        QTest::newRow("down, bottom row wraps to the top") << "down" << 0 << 15 << 0 << 0;
        QTest::newRow("down, bottom right corner") << "down" << 15 << 15 << 15 << 0;
        QTest::newRow("left, inside") << "left" << 7 << 3 << 6 << 3;
        QTest::newRow("left, across the strips") << "left" << 14 << 3 << 13 << 3;
        QTest::newRow("left, column 0 wraps to 15") << "left" << 0 << 0 << 15 << 0;
        QTest::newRow("left, bottom left corner") << "left" << 0 << 15 << 15 << 15;
        QTest::newRow("right, inside") << "right" << 6 << 3 << 7 << 3;
        QTest::newRow("right, across the strips") << "right" << 13 << 3 << 14 << 3;
        QTest::newRow("right, column 15 wraps to 0") << "right" << 15 << 0 << 0 << 0;
        QTest::newRow("right, bottom right corner") << "right" << 15 << 15 << 0 << 15;
        QTest::newRow("flip left-right, column 0") << "flip left-right" << 0 << 4 << 15 << 4;
        QTest::newRow("flip left-right, column 7") << "flip left-right" << 7 << 4 << 8 << 4;
        QTest::newRow("flip left-right, column 15") << "flip left-right" << 15 << 9 << 0 << 9;
        QTest::newRow("flip top-bottom, row 0") << "flip top-bottom" << 3 << 0 << 3 << 15;
        QTest::newRow("flip top-bottom, row 8") << "flip top-bottom" << 3 << 8 << 3 << 7;
        QTest::newRow("flip top-bottom, row 15") << "flip top-bottom" << 12 << 15 << 12 << 0;
    }
    void moves() {
        QFETCH(QString, operation);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, toColumn);
        QFETCH(int, toRow);
        display::Picture picture = OnlyDot(column, row);
        OperationNamed(operation)(picture);
        QCOMPARE(DotsOn(picture), DotsOn(OnlyDot(toColumn, toRow)));
    }

    // Whole pictures: a shift undone by the opposite shift, sixteen shifts
    // one way, or a flip done twice gives the picture back; a shift keeps
    // every row or column whole.
    void wholePictures_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<int>("period");
        QTest::newRow("up") << "up"
                            << "down" << 16;
        QTest::newRow("down") << "down"
                              << "up" << 16;
        QTest::newRow("left") << "left"
                              << "right" << 16;
        QTest::newRow("right") << "right"
                               << "left" << 16;
        QTest::newRow("flip left-right") << "flip left-right"
                                         << "flip left-right" << 2;
        QTest::newRow("flip top-bottom") << "flip top-bottom"
                                         << "flip top-bottom" << 2;
    }
    void wholePictures() {
        QFETCH(QString, operation);
        QFETCH(QString, undo);
        QFETCH(int, period);
        std::mt19937 random(2024);
        for (int i = 0; i < 20; ++i) {
            const display::Picture original = RandomPicture(random);
            display::Picture picture = original;
            OperationNamed(operation)(picture);
            QCOMPARE(DotsOn(picture).size(), DotsOn(original).size());
            OperationNamed(undo)(picture);
            QCOMPARE(DotsOn(picture), DotsOn(original));
            for (int n = 0; n < period; ++n) {
                OperationNamed(operation)(picture);
            }
            QCOMPARE(DotsOn(picture), DotsOn(original));
        }
    }

    // A shift right moves a column of dots whole, row 0 to 15.
    void shiftMovesWholeColumns() {
        display::Picture picture;
        for (int row = 0; row < display::kRows; ++row) {
            picture.SetDot(15, row, true);
        }
        picture.ShiftRight();
        for (int row = 0; row < display::kRows; ++row) {
            QVERIFY(picture.Dot(0, row));
            QVERIFY(!picture.Dot(15, row));
        }
    }

    void invertAndClear() {
        std::mt19937 random(7);
        const display::Picture original = RandomPicture(random);
        display::Picture inverted = original;
        inverted.Invert();
        for (int row = 0; row < display::kRows; ++row) {
            for (int column = 0; column < display::kColumns; ++column) {
                QCOMPARE(inverted.Dot(column, row), !original.Dot(column, row));
            }
        }
        inverted.Invert();
        QVERIFY(inverted == original);

        display::Picture all;
        all.Invert();
        QCOMPARE(DotsOn(all).size(), qsizetype{256});
        all.Clear();
        QVERIFY(all.IsClear());
        QVERIFY(all == display::Picture{});
    }

    // The XG packing at the edge of every strip: the byte and bit of one
    // dot, and the dot of one bit.
    void packEdges_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("value");
        QTest::newRow("column 0, row 0") << 0 << 0 << 0 << 0x40;
        QTest::newRow("column 6, row 0") << 6 << 0 << 0 << 0x01;
        QTest::newRow("column 7, row 0") << 7 << 0 << 16 << 0x40;
        QTest::newRow("column 13, row 0") << 13 << 0 << 16 << 0x01;
        QTest::newRow("column 14, row 0") << 14 << 0 << 32 << 0x40;
        QTest::newRow("column 15, row 0") << 15 << 0 << 32 << 0x20;
        QTest::newRow("column 0, row 15") << 0 << 15 << 15 << 0x40;
        QTest::newRow("column 6, row 15") << 6 << 15 << 15 << 0x01;
        QTest::newRow("column 7, row 15") << 7 << 15 << 31 << 0x40;
        QTest::newRow("column 13, row 15") << 13 << 15 << 31 << 0x01;
        QTest::newRow("column 14, row 15") << 14 << 15 << 47 << 0x40;
        QTest::newRow("column 15, row 15") << 15 << 15 << 47 << 0x20;
    }
    void packEdges() {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, index);
        QFETCH(int, value);
        const display::XgBitmapData data = display::PackXgBitmap(OnlyDot(column, row));
        for (int i = 0; i < display::kXgBitmapDataLength; ++i) {
            QCOMPARE(int{data[static_cast<std::size_t>(i)]}, i == index ? value : 0);
        }
        display::XgBitmapData one{};
        one[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value);
        QCOMPARE(DotsOn(display::UnpackXgBitmap(one)), DotsOn(OnlyDot(column, row)));
    }

    void unpackPackRoundTrip() {
        std::mt19937 random(99);
        for (int i = 0; i < 100; ++i) {
            const display::Picture picture = RandomPicture(random);
            QVERIFY(display::UnpackXgBitmap(display::PackXgBitmap(picture)) == picture);
        }
    }
};

QTEST_APPLESS_MAIN(DisplayPictureTest)
#include "test_display_picture.moc"
