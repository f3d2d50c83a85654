// SPDX-License-Identifier: GPL-3.0-or-later
// The display's picture: its dots, the whole-picture operations, and the
// packing of the XG bitmap at the edges of its strips.

#include "display/picture.h"
#include "display/xg_display.h"

#include <QTest>

#include <cstdlib>
#include <functional>
#include <random>

namespace {

// Gives a picture with exactly one dot on, used both as a starting picture and as an expected
// result.
display::Picture OnlyDot(int column, int row) {
    display::Picture picture;
    picture.SetDot(column, row, true);
    return picture;
}

// Sets each dot from the lowest bit of the generator; a fixed seed makes every run draw the same
// pictures.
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

// Maps a test row's operation name to a Picture member. An unknown name gives an empty
// std::function, and calling that throws std::bad_function_call, so a mistyped row fails instead
// of passing.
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
    // Lists the dots row by row, left to right, so two pictures with the same dots always give
    // equal lists in the same order.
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
        // Covers all 256 places, checking that == and != both see a single dot and that clearing
        // it gives an equal empty picture.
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

    // Each case is one step beyond an edge of the 16 by 16 picture.
    void outsideThePicture_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::newRow("left of column 0") << -1 << 0;
        QTest::newRow("right of column 15") << 16 << 0;
        QTest::newRow("above row 0") << 0 << -1;
        QTest::newRow("below row 15") << 15 << 16;
    }
    // Setting a dot outside the picture changes nothing. After Invert turns every dot on, a place
    // outside still reads as off.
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
        // Each row names an operation, the only dot on before it, and where that dot must be
        // afterwards. The "across the strips" rows move a dot between columns 13 and 14, where
        // packEdges shows a new strip of bytes begins.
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
        // Flipping left-right sends column c to 15 − c, so column 7 goes to 8; flipping top-bottom
        // sends row r to 15 − r, so row 8 goes to 7.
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
        // Period is how many repeats give the picture back: 16 for the shifts, which wrap round,
        // and 2 for the flips, which are their own undo.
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
    // Uses 20 pictures from seed 2024. One operation must keep the number of dots, its undo must
    // restore the picture, and applying it period times from the restored picture must restore it
    // again.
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
        // A full column 15 wraps to column 0 in every row, and column 15 is left empty.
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

    // Inverting twice gives the original back. Inverting an empty picture turns on all 256 dots,
    // and Clear empties it again.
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
        // As the rows show, a dot's byte is 16 × (column / 7) + row and its bit is 0x40 shifted
        // right by column % 7. For example, column 15, row 15 is in strip 2, giving byte 32 + 15 =
        // 47 and bit 0x40 >> 1 = 0x20.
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
    // Packing one dot must set only its own byte to the expected value and leave every other byte
    // zero. Unpacking that single byte must give back the same one dot.
    void packEdges() {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, index);
        QFETCH(int, value);
        const display::XgBitmapData data = display::PackXgBitmap(OnlyDot(column, row));
        for (int i = 0; i < display::kXgBitmapDataLength; ++i) {
            QCOMPARE(int{data[static_cast<std::size_t>(i)]}, i == index ? value : 0);
        }
        // Starts from all-zero data and sets just the byte under test.
        display::XgBitmapData one{};
        one[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value);
        QCOMPARE(DotsOn(display::UnpackXgBitmap(one)), DotsOn(OnlyDot(column, row)));
    }

    // Strokes of the mouse between two places, in every direction, as
    // "column,row" texts in the order drawn.
    void linePlaces_data() {
        // Each expected string lists every place in drawing order, ends included. Ends outside the
        // picture are kept as they are, not clipped.
        QTest::addColumn<int>("fromColumn");
        QTest::addColumn<int>("fromRow");
        QTest::addColumn<int>("toColumn");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<QString>("places");
        QTest::newRow("one place") << 3 << 4 << 3 << 4 << "3,4";
        QTest::newRow("east along row 13")
            << 0 << 13 << 11 << 13
            << "0,13 1,13 2,13 3,13 4,13 5,13 6,13 7,13 8,13 9,13 10,13 11,13";
        QTest::newRow("west") << 4 << 2 << 1 << 2 << "4,2 3,2 2,2 1,2";
        QTest::newRow("south") << 7 << 0 << 7 << 3 << "7,0 7,1 7,2 7,3";
        QTest::newRow("north") << 7 << 15 << 7 << 12 << "7,15 7,14 7,13 7,12";
        QTest::newRow("south-east") << 0 << 0 << 3 << 3 << "0,0 1,1 2,2 3,3";
        QTest::newRow("north-west") << 3 << 3 << 0 << 0 << "3,3 2,2 1,1 0,0";
        QTest::newRow("north-east") << 12 << 3 << 15 << 0 << "12,3 13,2 14,1 15,0";
        QTest::newRow("south-west") << 15 << 12 << 12 << 15 << "15,12 14,13 13,14 12,15";
        // From 0,0 to 3,1 the line steps one column at a time, and its row changes halfway along,
        // after 1,0.
        QTest::newRow("shallow") << 0 << 0 << 3 << 1 << "0,0 1,0 2,1 3,1";
        QTest::newRow("shallow, back") << 3 << 1 << 0 << 0 << "3,1 2,1 1,0 0,0";
        QTest::newRow("steep") << 5 << 5 << 6 << 8 << "5,5 5,6 6,7 6,8";
        // Diagonal neighbours give just their two places, with no step in between.
        QTest::newRow("neighbours at a corner") << 9 << 9 << 10 << 8 << "9,9 10,8";
        QTest::newRow("corner to corner")
            << 15 << 0 << 0 << 15
            << "15,0 14,1 13,2 12,3 11,4 10,5 9,6 8,7 7,8 6,9 5,10 4,11 3,12 2,13 1,14 0,15";
        QTest::newRow("ends outside, across a corner") << -1 << 1 << 1 << -1 << "-1,1 0,0 1,-1";
        QTest::newRow("ends outside, across the picture")
            << -2 << 8 << 17 << 8
            << "-2,8 -1,8 0,8 1,8 2,8 3,8 4,8 5,8 6,8 7,8 8,8 9,8 10,8 11,8 12,8 13,8 14,8 15,8 "
               "16,8 17,8";
    }
    // Joins the places with single spaces so a failure shows the whole stroke.
    void linePlaces() {
        QFETCH(int, fromColumn);
        QFETCH(int, fromRow);
        QFETCH(int, toColumn);
        QFETCH(int, toRow);
        QFETCH(QString, places);
        QStringList drawn;
        for (const display::DotPlace place :
             display::LinePlaces({fromColumn, fromRow}, {toColumn, toRow})) {
            drawn << QStringLiteral("%1,%2").arg(place.column).arg(place.row);
        }
        QCOMPARE(drawn.join(u' '), places);
    }

    // Every line between two places of a block: it runs from the one to
    // the other without a gap, one place a step along the longer distance,
    // and no place strays more than half a dot from the true line.
    void linesHaveNoGapAndStayOnCourse() {
        // Starts lie in columns −1 to 5 and rows 5 to 11, and ends lie in columns 10 to 16 and
        // rows −1 to 5. That gives 49 × 49 lines, all going right, many with ends outside the
        // picture.
        for (int a = 0; a < 49; ++a) {
            for (int b = 0; b < 49; ++b) {
                const display::DotPlace from{a % 7 - 1, a / 7 + 5};
                const display::DotPlace to{b % 7 + 10, b / 7 - 1};
                const int across = to.column - from.column;
                const int down = to.row - from.row;
                const std::vector<display::DotPlace> line = display::LinePlaces(from, to);
                const QByteArray name = QStringLiteral("%1,%2 to %3,%4")
                                            .arg(from.column)
                                            .arg(from.row)
                                            .arg(to.column)
                                            .arg(to.row)
                                            .toUtf8();
                QVERIFY2(line.front() == from && line.back() == to, name.constData());
                // The number of places is the longer distance plus one: one place for each step,
                // plus the start.
                QVERIFY2(line.size() ==
                             static_cast<std::size_t>(std::max(std::abs(across), std::abs(down))) +
                                 1,
                         name.constData());
                for (std::size_t i = 0; i < line.size(); ++i) {
                    const int column = line[i].column - from.column;
                    const int row = line[i].row - from.row;
                    // Twice the distance from the true line along the
                    // shorter axis, times the longer distance.
                    const int off = std::abs(2 * row * across - 2 * column * down);
                    QVERIFY2(off <= std::max(std::abs(across), std::abs(down)), name.constData());
                    // Consecutive places must touch, diagonally at most, so the stroke has no gap.
                    if (i > 0) {
                        QVERIFY2(std::abs(line[i].column - line[i - 1].column) <= 1 &&
                                     std::abs(line[i].row - line[i - 1].row) <= 1,
                                 name.constData());
                    }
                }
            }
        }
    }

    // Uses 100 pictures from seed 99; packing and then unpacking must give an equal picture.
    void unpackPackRoundTrip() {
        std::mt19937 random(99);
        for (int i = 0; i < 100; ++i) {
            const display::Picture picture = RandomPicture(random);
            QVERIFY(display::UnpackXgBitmap(display::PackXgBitmap(picture)) == picture);
        }
    }
};

// The picture tests need no application object or event loop.
QTEST_APPLESS_MAIN(DisplayPictureTest)
#include "test_display_picture.moc"
