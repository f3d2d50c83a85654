// SPDX-License-Identifier: GPL-3.0-or-later
// The dot picture editor, driven by mouse events on its grid: painting,
// dragging, clearing and sending, checked on the dots, the cell colours
// and the bytes that went out.

#include "document/display_document.h"
#include "main_window/bitmap_editor.h"
#include "midi/transmitter.h"
#include "support/buffer_sender.h"
#include "support/recording_port.h"
#include "widgets/dot_grid.h"
#include "widgets/twips.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>

#include <memory>

using Colour = ui::DotGrid::CellColour;
using testing::RecordingPort;

namespace {

struct Fixture {
    Fixture() {
        transmitter.SetDevice(0);
        editor = std::make_unique<ui::BitmapEditor>(sender, document, nullptr);
        ui::Place(editor.get(), {0, 0, 2535, 3375});
        editor->show();
    }

    QPoint Centre(int cell) const { return editor->Picture1->CellRect(cell).center(); }

    void Press(int cell, Qt::MouseButton button) {
        QTest::mousePress(editor->Picture1, button, {}, Centre(cell));
        QTest::mouseRelease(editor->Picture1, button, {}, Centre(cell));
    }

    // A movement of the pointer with the given buttons held.
    void MoveTo(QPoint point, Qt::MouseButtons buttons) {
        QMouseEvent move(QEvent::MouseMove, point, editor->Picture1->mapToGlobal(point),
                         Qt::NoButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(editor->Picture1, &move);
    }
    void MoveTo(int cell, Qt::MouseButtons buttons) { MoveTo(Centre(cell), buttons); }

    // The dots of every bitmap message sent so far, as the numbers that are on.
    std::vector<std::vector<int>> SentPictures() const {
        std::vector<std::vector<int>> pictures;
        for (const xg::Bytes& bytes : port.Sent()) {
            std::vector<int> on;
            for (int row = 0; row < 16; ++row) {
                for (int column = 0; column < 16; ++column) {
                    const int byte = column <= 6 ? 7 + row : column <= 13 ? 23 + row : 39 + row;
                    const int bit = column <= 6    ? 6 - column
                                    : column <= 13 ? 13 - column
                                                   : 20 - column;
                    if (bytes.at(static_cast<std::size_t>(byte)) & (1 << bit)) {
                        on.push_back(ui::DotGrid::CellNumber(row, column));
                    }
                }
            }
            std::sort(on.begin(), on.end());
            pictures.push_back(on);
        }
        return pictures;
    }

    static int CellOf(QPoint place) { return ui::DotGrid::CellNumber(place.y(), place.x()); }
    // The cells whose dots are on, in the order SentPictures() lists them.
    std::vector<int> DotsOn() const {
        std::vector<int> on;
        for (int cell = 1; cell <= ui::DotGrid::kCells; ++cell) {
            if (Dot(cell) != 0) {
                on.push_back(cell);
            }
        }
        return on;
    }

    int Dot(int cell) const {
        return editor->Picture().Dot(ui::DotGrid::Column(cell), ui::DotGrid::Row(cell)) ? 1 : 0;
    }
    Colour ColourOf(int cell) const { return editor->Picture1->Colour(cell); }

    RecordingPort port;
    // What is sent, not when: no message waits for a cable.
    xg::Transmitter transmitter{port, xg::PacingSettings{.cablePacing = false}};
    testing::BufferSender sender{transmitter};
    document::DisplayDocument document;
    std::unique_ptr<ui::BitmapEditor> editor;
};

using Pictures = std::vector<std::vector<int>>;

// The numbers of the cells at places given as column (x) and row (y), in
// the order SentPictures() lists them.
std::vector<int> Cells(const QList<QPoint>& places) {
    std::vector<int> cells;
    for (const QPoint& place : places) {
        cells.push_back(ui::DotGrid::CellNumber(place.y(), place.x()));
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}

} // namespace

class BitmapEditorTest : public QObject {
    Q_OBJECT

private slots:
    void layout() {
        Fixture f;
        ui::BitmapEditor& editor = *f.editor;
        const qreal dpi = ui::LogicalDpi(&editor);
        QCOMPARE(editor.title(), QStringLiteral("ビットマップウインドウ"));
        QCOMPARE(editor.Check1->text(), QStringLiteral("そくざに送信"));
        QCOMPARE(editor.Command2->text(), QStringLiteral("クリア (&C)"));
        QCOMPARE(editor.Bitmap->text(), QStringLiteral("送信 (&B)"));
        QCOMPARE(editor.Check1->geometry(), ui::TwipsRect(240, 360, 1335, 300, dpi));
        QCOMPARE(editor.Command2->geometry(), ui::TwipsRect(360, 2760, 975, 375, dpi));
        QCOMPARE(editor.Bitmap->geometry(), ui::TwipsRect(1440, 2760, 855, 375, dpi));
        // Cell at row r, column c: 360 + 120 c, 720 + 120 r inside the frame, 135 x 135.
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 16; ++column) {
                const int cell = ui::DotGrid::CellNumber(row, column);
                const QRect inFrame =
                    editor.Picture1->CellRect(cell).translated(editor.Picture1->pos());
                QCOMPARE(inFrame,
                         ui::TwipsRect(360 + 120 * column, 720 + 120 * row, 135, 135, dpi));
                QCOMPARE(editor.Picture1->CellAt(editor.Picture1->CellRect(cell).center()), cell);
            }
        }
    }

    void startsBlankWithTheTopLeftCellWhite() {
        Fixture f;
        QVERIFY(!f.editor->Check1->isChecked());
        QCOMPARE(f.editor->LastCell(), 0);
        for (int cell = 1; cell <= 256; ++cell) {
            QCOMPARE(f.Dot(cell), 0);
            QCOMPARE(f.ColourOf(cell), cell == 7 ? Colour::White : Colour::Background);
        }
    }

    void pressPaintsAndSendsOnlyWhenAtOnce() {
        Fixture f;
        f.Press(7, Qt::LeftButton);
        QCOMPARE(f.Dot(7), 1);
        QCOMPARE(f.ColourOf(7), Colour::Black);
        QVERIFY(f.port.calls.empty());

        f.editor->Check1->setChecked(true); // ticking sends nothing by itself
        QVERIFY(f.port.calls.empty());
        f.Press(7, Qt::LeftButton); // already black: paints and sends again
        f.Press(1, Qt::RightButton);
        QCOMPARE(f.ColourOf(1), Colour::White);
        f.Press(1, Qt::MiddleButton); // nothing at all
        QCOMPARE(f.ColourOf(1), Colour::White);
        QCOMPARE(f.SentPictures(), Pictures({{7}, {7}}));
        QCOMPARE(f.editor->LastCell(), 0); // a press leaves it alone
    }

    void dragPaintsEachCellOnce() {
        Fixture f;
        f.editor->Check1->setChecked(true);
        const int a = ui::DotGrid::CellNumber(3, 3);
        const int b = ui::DotGrid::CellNumber(3, 2); // numbered after a, as the pictures list them
        QTest::mousePress(f.editor->Picture1, Qt::LeftButton, {}, f.Centre(a));
        // The first movement after the press paints the pressed cell again,
        // since the press did not make it the last cell handled.
        f.MoveTo(f.Centre(a), Qt::LeftButton);
        f.MoveTo(f.Centre(a) + QPoint(1, 1), Qt::LeftButton); // within the cell: nothing
        f.MoveTo(b, Qt::LeftButton);
        f.MoveTo(a, Qt::LeftButton); // back onto A: painted again
        QTest::mouseRelease(f.editor->Picture1, Qt::LeftButton, {}, f.Centre(a));
        QCOMPARE(f.SentPictures(), Pictures({{a}, {a}, {a, b}, {a, b}}));
        QCOMPARE(f.editor->LastCell(), a);

        // The last cell carries over to the next drag: pressing A and moving
        // within it paints nothing beyond the press.
        f.port.calls.clear();
        QTest::mousePress(f.editor->Picture1, Qt::RightButton, {}, f.Centre(a));
        f.MoveTo(a, Qt::RightButton);
        QCOMPARE(f.SentPictures(), Pictures({{b}}));
        QCOMPARE(f.ColourOf(a), Colour::White);
        f.MoveTo(b, Qt::RightButton);
        QCOMPARE(f.Dot(b), 0);
        QCOMPARE(f.ColourOf(b), Colour::White);
        QCOMPARE(f.SentPictures(), Pictures({{b}, {}}));
    }

    void otherButtonSetsAndTheOutsideDoNothing_data() {
        QTest::addColumn<int>("buttons");
        QTest::newRow("none") << int{Qt::NoButton};
        QTest::newRow("middle") << int{Qt::MiddleButton};
        QTest::newRow("left and right") << int{Qt::LeftButton | Qt::RightButton};
        QTest::newRow("left and middle") << int{Qt::LeftButton | Qt::MiddleButton};
    }
    void otherButtonSetsAndTheOutsideDoNothing() {
        QFETCH(int, buttons);
        Fixture f;
        f.editor->Check1->setChecked(true);
        f.MoveTo(20, Qt::MouseButtons::fromInt(static_cast<unsigned int>(buttons)));
        QCOMPARE(f.Dot(20), 0);
        QCOMPARE(f.ColourOf(20), Colour::Background);
        QCOMPARE(f.editor->LastCell(), 0);
        QVERIFY(f.port.calls.empty());
    }

    void dragThatLeavesTheGridGoesOnWhenItComesBack() {
        Fixture f;
        const int inside = ui::DotGrid::CellNumber(0, 15);
        const int back = ui::DotGrid::CellNumber(1, 15);
        f.MoveTo(inside, Qt::LeftButton);
        const QPoint outside(f.editor->Picture1->width() + 5, f.Centre(inside).y());
        f.MoveTo(outside, Qt::LeftButton);
        QCOMPARE(f.editor->LastCell(), inside);
        f.MoveTo(back, Qt::LeftButton);
        QCOMPARE(f.Dot(back), 1);
        QCOMPARE(f.editor->LastCell(), back);
    }

    void clear() {
        Fixture f;
        f.Press(7, Qt::LeftButton);
        f.MoveTo(9, Qt::RightButton);
        QTest::mouseClick(f.editor->Command2, Qt::LeftButton);
        QVERIFY(f.port.calls.empty()); // not at once: nothing sent
        for (int cell = 1; cell <= 256; ++cell) {
            QCOMPARE(f.Dot(cell), 0);
            QCOMPARE(f.ColourOf(cell), Colour::Background);
        }
        QCOMPARE(f.editor->LastCell(), 9);

        f.Press(100, Qt::LeftButton);
        f.editor->Check1->setChecked(true);
        QTest::mouseClick(f.editor->Command2, Qt::LeftButton);
        QCOMPARE(f.port.Sent().size(), std::size_t{1});
        QCOMPARE(f.SentPictures(), Pictures({{}}));
    }

    void sendButtonAlwaysSendsTheCurrentPicture() {
        Fixture f;
        f.Press(225, Qt::LeftButton);
        QTest::mouseClick(f.editor->Bitmap, Qt::LeftButton);
        QTest::mouseClick(f.editor->Bitmap, Qt::LeftButton);
        QCOMPARE(f.SentPictures(), Pictures({{225}, {225}}));
        QCOMPARE(f.port.Sent().front().size(), std::size_t{56});
    }

    // A movement handled while a picture is on its way asks for another
    // send; it goes out after the first, with the picture of that moment.
    // The dot grid numbers its cells as the display's dots were numbered:
    // strips of columns 0-6, 7-13 and 14-15, row by row, right to left.
    void cellNumbers_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("number");
        QTest::newRow("top-left corner") << 0 << 0 << 7;
        QTest::newRow("0, 6") << 0 << 6 << 1;
        QTest::newRow("bottom-left corner") << 15 << 0 << 112;
        QTest::newRow("15, 6") << 15 << 6 << 106;
        QTest::newRow("0, 7") << 0 << 7 << 119;
        QTest::newRow("15, 13") << 15 << 13 << 218;
        QTest::newRow("0, 13") << 0 << 13 << 113;
        QTest::newRow("15, 7") << 15 << 7 << 224;
        QTest::newRow("top-right corner") << 0 << 15 << 225;
        QTest::newRow("0, 14") << 0 << 14 << 226;
        QTest::newRow("15, 14") << 15 << 14 << 256;
        QTest::newRow("bottom-right corner") << 15 << 15 << 255;
    }
    void cellNumbers() {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, number);
        QCOMPARE(ui::DotGrid::CellNumber(row, column), number);
        QCOMPARE(ui::DotGrid::Row(number), row);
        QCOMPARE(ui::DotGrid::Column(number), column);
    }

    // What a press on a cell paints is the picture's dot at that cell's
    // column and row, and nothing else.
    void cellsMeetThePicture() {
        Fixture f;
        for (const auto& [row, column] : {std::pair{0, 6}, {0, 7}, {15, 13}, {15, 14}, {3, 15}}) {
            f.Press(ui::DotGrid::CellNumber(row, column), Qt::LeftButton);
            display::Picture expected;
            expected.SetDot(column, row, true);
            QVERIFY(f.editor->Picture() == expected);
            f.Press(ui::DotGrid::CellNumber(row, column), Qt::RightButton);
            QVERIFY(f.editor->Picture().IsClear());
        }
    }

    void paintingDuringASendIsSentAfterIt() {
        Fixture f;
        f.editor->Check1->setChecked(true);
        const int a = ui::DotGrid::CellNumber(5, 5);
        const int b = ui::DotGrid::CellNumber(5, 6);
        bool moved = false;
        // A movement taken in while the send is under way (from inside
        // the port, as anything that runs during a send).
        f.port.onSend = [&] {
            if (!moved) {
                moved = true;
                f.MoveTo(b, Qt::LeftButton);
            }
        };
        f.MoveTo(a, Qt::LeftButton);
        QCOMPARE(f.SentPictures(), Pictures({{a}, Cells({{5, 5}, {6, 5}})}));
        // The movement taken in during the send went on from A: a move
        // after it draws its line from B.
        f.MoveTo(ui::DotGrid::CellNumber(5, 8), Qt::LeftButton);
        QCOMPARE(f.SentPictures().back(), Cells({{5, 5}, {6, 5}, {7, 5}, {8, 5}}));
    }

    // Movements far apart in one stroke, as a quick hand gives them: every
    // cell on the straight line between them is painted, and the stroke is
    // one step to undo. Places are "column,row".
    void quickStrokePaintsTheWholeLine_data() {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QList<QPoint>>("line");
        QTest::newRow("along row 13")
            << QPoint(0, 13) << QPoint(11, 13)
            << QList<QPoint>{{0, 13}, {1, 13}, {2, 13}, {3, 13}, {4, 13},  {5, 13},
                             {6, 13}, {7, 13}, {8, 13}, {9, 13}, {10, 13}, {11, 13}};
        QTest::newRow("up column 15")
            << QPoint(15, 6) << QPoint(15, 0)
            << QList<QPoint>{{15, 6}, {15, 5}, {15, 4}, {15, 3}, {15, 2}, {15, 1}, {15, 0}};
        QTest::newRow("diagonal across the strips")
            << QPoint(4, 2) << QPoint(9, 7)
            << QList<QPoint>{{4, 2}, {5, 3}, {6, 4}, {7, 5}, {8, 6}, {9, 7}};
        QTest::newRow("shallow, right to left")
            << QPoint(6, 1) << QPoint(0, 3)
            << QList<QPoint>{{6, 1}, {5, 1}, {4, 2}, {3, 2}, {2, 2}, {1, 3}, {0, 3}};
    }
    void quickStrokePaintsTheWholeLine() {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QList<QPoint>, line);
        Fixture f;
        QUndoStack& steps = f.document.Steps();
        f.editor->Check1->setChecked(true);
        QTest::mousePress(f.editor->Picture1, Qt::LeftButton, {}, f.Centre(f.CellOf(from)));
        f.MoveTo(f.CellOf(to), Qt::LeftButton);
        QTest::mouseRelease(f.editor->Picture1, Qt::LeftButton, {}, f.Centre(f.CellOf(to)));

        for (const QPoint& place : line) {
            QCOMPARE(f.ColourOf(f.CellOf(place)), Colour::Black);
        }
        QCOMPARE(f.DotsOn(), Cells(line));
        // The press sent its dot; the movement the whole line, at once.
        QCOMPARE(f.SentPictures().size(), std::size_t{2});
        QCOMPARE(f.SentPictures().back(), Cells(line));
        QCOMPARE(f.editor->LastCell(), f.CellOf(to));

        QCOMPARE(steps.count(), 1);
        steps.undo();
        QVERIFY(f.editor->Picture().IsClear());
        QCOMPARE(f.ColourOf(f.CellOf(to)), Colour::Background);
    }

    // A drag that leaves the grid paints only the cells its path crosses:
    // none along the outside, and those of a line that cuts across a
    // corner between two places off the grid. The right button's line
    // takes dots off as its cells turn white.
    void quickStrokeOffTheGridPaintsWhatItCrosses() {
        Fixture f;
        QUndoStack& steps = f.document.Steps();
        const int pitch = f.Centre(f.CellOf({1, 0})).x() - f.Centre(f.CellOf({0, 0})).x();
        // Out past the right edge at row 2, down outside to row 10, and
        // back in at column 13.
        QTest::mousePress(f.editor->Picture1, Qt::LeftButton, {}, f.Centre(f.CellOf({15, 2})));
        f.MoveTo(f.Centre(f.CellOf({15, 2})) + QPoint(2 * pitch, 0), Qt::LeftButton);
        f.MoveTo(f.Centre(f.CellOf({15, 10})) + QPoint(2 * pitch, 0), Qt::LeftButton);
        f.MoveTo(f.CellOf({13, 10}), Qt::LeftButton);
        QCOMPARE(f.DotsOn(), Cells({{15, 2}, {15, 10}, {14, 10}, {13, 10}}));
        // Out past the left edge at row 10, up outside to row 1, then above
        // the grid at column 1: the line between the last two crosses the
        // top-left cell.
        f.MoveTo(f.Centre(f.CellOf({0, 10})) - QPoint(pitch, 0), Qt::LeftButton);
        f.MoveTo(f.Centre(f.CellOf({0, 1})) - QPoint(pitch, 0), Qt::LeftButton);
        f.MoveTo(f.Centre(f.CellOf({1, 0})) - QPoint(0, pitch), Qt::LeftButton);
        QTest::mouseRelease(f.editor->Picture1, Qt::LeftButton, {},
                            f.Centre(f.CellOf({1, 0})) - QPoint(0, pitch));
        QList<QPoint> painted{{15, 2}, {0, 0}};
        for (int column = 0; column <= 15; ++column) {
            painted << QPoint(column, 10);
        }
        QCOMPARE(f.DotsOn(), Cells(painted));
        QCOMPARE(steps.count(), 1);

        // A quick stroke of the right button takes the dots of its line off.
        QTest::mousePress(f.editor->Picture1, Qt::RightButton, {}, f.Centre(f.CellOf({2, 10})));
        f.MoveTo(f.CellOf({12, 10}), Qt::RightButton);
        QTest::mouseRelease(f.editor->Picture1, Qt::RightButton, {}, f.Centre(f.CellOf({12, 10})));
        for (int column = 2; column <= 12; ++column) {
            painted.removeOne(QPoint(column, 10));
            QCOMPARE(f.ColourOf(f.CellOf({column, 10})), Colour::White);
        }
        QCOMPARE(f.DotsOn(), Cells(painted));
        QCOMPARE(steps.count(), 2);
    }
};

QTEST_MAIN(BitmapEditorTest)
#include "test_bitmap_editor.moc"
