// SPDX-License-Identifier: GPL-3.0-or-later
// The Edit menu of the main window: the steps its undo and redo go over
// (strokes on the dot grid, the picture tools, pictures put in place,
// typing in the letter box), what they send when the frames send at once,
// and copying and pasting the picture as an image.

#include "display/xg_display.h"
#include "files/image_import.h"
#include "files/syx_file.h"
#include "main_window/bitmap_editor.h"
#include "main_window/display_text_sender.h"
#include "main_window/document_actions.h"
#include "main_window/main_window.h"
#include "midi/transmitter.h"
#include "settings/app_settings.h"
#include "settings/ini.h"
#include "support/modal.h"
#include "support/named_child.h"
#include "support/recording_port.h"
#include "widgets/dot_grid.h"
#include "widgets/letter_box.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <memory>

using testing::Named;
using testing::RecordingPort;

namespace {

// A main window over a recording port, in a folder of its own.
struct Fixture {
    Fixture() {
        QFile file(dir.filePath(QStringLiteral("Data.ini")));
        if (file.open(QIODevice::WriteOnly)) {
            file.write("[MIDI]\nDevs=0\nMtun=0\n");
        }
        file.close();
        settings = std::make_unique<settings::AppSettings>(ini::AppFolderFrom(dir.path()));
        form = std::make_unique<ui::Form1>(transmitter, *settings);
        // What is sent, not when: no message waits for a cable.
        transmitter.SetPacing({.cablePacing = false});
        grid = Named<ui::DotGrid>(*form, "Picture1");
        box = Named<ui::LetterBox>(*form, "Text2");
    }

    QPoint Centre(int column, int row) const {
        return grid->CellRect(ui::DotGrid::CellNumber(row, column)).center();
    }

    // A stroke as a hand makes it: a press on the first cell, a drag over
    // the others, and the release.
    void Stroke(Qt::MouseButton button, const QList<QPoint>& dots) {
        QTest::mousePress(grid, button, {}, Centre(dots.front().x(), dots.front().y()));
        for (const QPoint& dot : dots) {
            const QPoint at = Centre(dot.x(), dot.y());
            QMouseEvent move(QEvent::MouseMove, at, grid->mapToGlobal(at), Qt::NoButton, button,
                             Qt::NoModifier);
            QApplication::sendEvent(grid, &move);
        }
        const QPoint last = Centre(dots.back().x(), dots.back().y());
        QTest::mouseRelease(grid, button, {}, last);
    }

    void Trigger(const char* action) { Named<QAction>(*form, action)->trigger(); }

    // The last message sent; none before the first.
    xg::Bytes LastSent() const {
        const std::vector<xg::Bytes> sent = port.Sent();
        return sent.empty() ? xg::Bytes{} : sent.back();
    }

    // Shows the window, active, with the focus in the letter box.
    bool ShowWithFocusInLetters() {
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get())) {
            return false;
        }
        box->setFocus();
        return box->hasFocus();
    }

    void Type(const QString& text) {
        for (const QChar c : text) {
            QTest::keyClick(box, c.toLatin1());
        }
    }

    QTemporaryDir dir;
    RecordingPort port;
    xg::Transmitter transmitter{port};
    std::unique_ptr<settings::AppSettings> settings;
    std::unique_ptr<ui::Form1> form;
    ui::DotGrid* grid = nullptr;
    ui::LetterBox* box = nullptr;
};

// "column,row" of every dot that is on, for readable failures.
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

QList<QPoint> Dots(const QStringList& texts) {
    QList<QPoint> dots;
    for (const QString& text : texts) {
        const QStringList parts = text.split(u',');
        dots << QPoint(parts.at(0).toInt(), parts.at(1).toInt());
    }
    return dots;
}

display::Picture PictureOf(const QStringList& texts) {
    display::Picture picture;
    for (const QPoint& dot : Dots(texts)) {
        picture.SetDot(dot.x(), dot.y(), true);
    }
    return picture;
}

// Whether the grid shows the picture: a dot that is on black, one that is
// off not black.
bool GridShows(const ui::DotGrid& grid, const display::Picture& picture) {
    for (int cell = 1; cell <= ui::DotGrid::kCells; ++cell) {
        const bool black = grid.Colour(cell) == ui::DotGrid::CellColour::Black;
        if (black != picture.Dot(ui::DotGrid::Column(cell), ui::DotGrid::Row(cell))) {
            return false;
        }
    }
    return true;
}

// One edit of a table row: "paint c,r c,r ...", "erase c,r ..." (strokes of
// the left and the right button), "load c,r ..." (a picture put in place
// as a file does), "tool Name" (an item of the Edit menu) or "button" (the
// bitmap frame's own クリア).
void Edit(Fixture& f, const QString& edit) {
    QStringList words = edit.split(u' ');
    const QString verb = words.takeFirst();
    if (verb == u"paint") {
        f.Stroke(Qt::LeftButton, Dots(words));
    } else if (verb == u"erase") {
        f.Stroke(Qt::RightButton, Dots(words));
    } else if (verb == u"load") {
        f.form->SetPicture(PictureOf(words));
    } else if (verb == u"tool") {
        f.Trigger(words.front().toLatin1().constData());
    } else if (verb == u"button") {
        Named<QPushButton>(*f.form, "Command2")->click();
    } else {
        qFatal("unknown edit %s", qPrintable(edit));
    }
}

} // namespace

class UndoTest : public QObject {
    Q_OBJECT

private slots:
    // The edits make `steps` steps; undoing `undos` of them shows
    // `afterUndo`, and redoing them again the picture the edits made.
    void pictureSteps_data() {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("undos");
        QTest::addColumn<QStringList>("afterUndo");
        QTest::newRow("a stroke across the strips' edges is one step")
            << QStringList{"paint 5,2 6,2 7,2 8,2 13,2 14,2 15,2"} << 1 << 1 << QStringList{};
        QTest::newRow("the second of two strokes")
            << QStringList{"paint 0,0 1,0", "paint 6,15 7,15"} << 2 << 1
            << QStringList{"0,0", "1,0"};
        QTest::newRow("a stroke of the right button")
            << QStringList{"paint 13,4 14,4", "erase 14,4 13,4"} << 2 << 1
            << QStringList{"13,4", "14,4"};
        QTest::newRow("painting dots their own colour is no step")
            << QStringList{"paint 4,4", "paint 4,4", "erase 9,9"} << 1 << 1 << QStringList{};
        QTest::newRow("shift up wraps the top row round")
            << QStringList{"paint 0,0", "tool Ue"} << 2 << 1 << QStringList{"0,0"};
        // (Dots apart are strokes apart: one stroke paints the line between.)
        QTest::newRow("shift right over the strips and the edge")
            << QStringList{"paint 6,3", "paint 13,3", "paint 15,3", "tool Migi"} << 4 << 1
            << QStringList{"6,3", "13,3", "15,3"};
        QTest::newRow("three tools undone one by one")
            << QStringList{"paint 2,2", "tool Sita", "tool Hidari", "tool Zyoge"} << 4 << 3
            << QStringList{"2,2"};
        QTest::newRow("invert and flip") << QStringList{"paint 0,0 1,1", "tool Hanten", "tool Sayu"}
                                         << 3 << 2 << QStringList{"0,0", "1,1"};
        QTest::newRow("the tool クリア; clearing a clear picture is no step")
            << QStringList{"paint 3,3", "tool Kuria", "tool Kuria"} << 2 << 1 << QStringList{"3,3"};
        QTest::newRow("the frame's クリア button")
            << QStringList{"paint 3,3 4,3", "button"} << 2 << 1 << QStringList{"3,3", "4,3"};
        QTest::newRow("a picture from a file, then a stroke, both undone")
            << QStringList{"load 1,1 2,2", "paint 7,7"} << 2 << 2 << QStringList{};
    }
    void pictureSteps() {
        QFETCH(QStringList, edits);
        QFETCH(int, steps);
        QFETCH(int, undos);
        QFETCH(QStringList, afterUndo);
        Fixture f;
        for (const QString& edit : edits) {
            Edit(f, edit);
        }
        const display::Picture edited = f.form->Picture();
        QCOMPARE(f.form->UndoStack().count(), steps);
        for (int i = 0; i < undos; ++i) {
            f.Trigger("Modosu");
        }
        QCOMPARE(DotsOn(f.form->Picture()), afterUndo);
        QVERIFY(GridShows(*f.grid, f.form->Picture()));
        for (int i = 0; i < undos; ++i) {
            f.Trigger("Yarinaosu");
        }
        QCOMPARE(DotsOn(f.form->Picture()), DotsOn(edited));
        QVERIFY(GridShows(*f.grid, edited));
        QVERIFY(!Named<QAction>(*f.form, "Yarinaosu")->isEnabled());
        QVERIFY(f.port.Sent().empty()); // nothing sends at once
    }

    void newEditClearsRedo() {
        Fixture f;
        f.Stroke(Qt::LeftButton, {{1, 1}});
        f.Stroke(Qt::LeftButton, {{2, 2}});
        f.Trigger("Modosu");
        QVERIFY(Named<QAction>(*f.form, "Yarinaosu")->isEnabled());
        f.Trigger("Hanten");
        QVERIFY(!Named<QAction>(*f.form, "Yarinaosu")->isEnabled());
        f.form->UndoStack().redo();
        display::Picture inverted = PictureOf({"1,1"});
        inverted.Invert();
        QCOMPARE(DotsOn(f.form->Picture()), DotsOn(inverted));
        f.Trigger("Modosu");
        QCOMPARE(DotsOn(f.form->Picture()), QStringList{"1,1"});
    }

    // The items say what they would undo and redo, and are off when there
    // is nothing to.
    void itemsNameTheStep() {
        Fixture f;
        QAction* undo = Named<QAction>(*f.form, "Modosu");
        QAction* redo = Named<QAction>(*f.form, "Yarinaosu");
        QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(redo->shortcuts(),
                 QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_Y),
                                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
        QCOMPARE(undo->text(), QStringLiteral("元に戻す (&U)"));
        QVERIFY(!undo->isEnabled());
        QCOMPARE(redo->text(), QStringLiteral("やり直し (&R)"));
        QVERIFY(!redo->isEnabled());

        f.Trigger("Hanten");
        f.Stroke(Qt::RightButton, {{0, 0}, {1, 0}});
        QCOMPARE(undo->text(), QStringLiteral("元に戻す: 描画 (&U)"));
        undo->trigger();
        QCOMPARE(undo->text(), QStringLiteral("元に戻す: 反転 (&U)"));
        QCOMPARE(redo->text(), QStringLiteral("やり直し: 描画 (&R)"));
        QVERIFY(redo->isEnabled());
        undo->trigger();
        QCOMPARE(undo->text(), QStringLiteral("元に戻す (&U)"));
        QVERIFY(!undo->isEnabled());
        QCOMPARE(redo->text(), QStringLiteral("やり直し: 反転 (&R)"));
    }

    // With the frame's そくざに送信 ticked a tool sends its picture once, and
    // an undo or a redo the picture it brings back.
    void sendAtOnceSendsWhatUndoBringsBack() {
        Fixture f;
        Named<QCheckBox>(*f.form, "Check1")->setChecked(true);
        f.Stroke(Qt::LeftButton, {{6, 5}, {7, 5}});
        const display::Picture painted = PictureOf({"6,5", "7,5"});
        QTRY_COMPARE(f.LastSent(), display::XgBitmapMessage(painted));

        std::size_t sent = f.port.Sent().size();
        f.Trigger("Hidari");
        display::Picture shifted = painted;
        shifted.ShiftLeft();
        QTRY_COMPARE(f.port.Sent().size(), sent + 1);
        QCOMPARE(f.LastSent(), display::XgBitmapMessage(shifted));

        f.Trigger("Modosu");
        QTRY_COMPARE(f.port.Sent().size(), sent + 2);
        QCOMPARE(f.LastSent(), display::XgBitmapMessage(painted));
        f.Trigger("Modosu");
        QTRY_COMPARE(f.port.Sent().size(), sent + 3);
        QCOMPARE(f.LastSent(), display::XgBitmapMessage(display::Picture{}));
        f.Trigger("Yarinaosu");
        QTRY_COMPARE(f.port.Sent().size(), sent + 4);
        QCOMPARE(f.LastSent(), display::XgBitmapMessage(painted));

        // Not ticked: an undo sends nothing.
        Named<QCheckBox>(*f.form, "Check1")->setChecked(false);
        sent = f.port.Sent().size();
        f.Trigger("Modosu");
        QVERIFY(f.form->Picture().IsClear());
        QCOMPARE(f.port.Sent().size(), sent);
    }

    // Typing is one step up to the end of a word; erasing, a paste and a
    // pause each start another. The keys of undo and redo in the letter
    // box go to the window.
    void typingSteps() {
        Fixture f;
        QVERIFY(f.ShowWithFocusInLetters());
        QUndoStack& stack = f.form->UndoStack();
        f.Type(QStringLiteral("AB CD"));
        QCOMPARE(stack.count(), 2);
        QCOMPARE(stack.undoText(), QStringLiteral("入力"));
        QTest::keyClick(f.box, Qt::Key_Backspace);
        QTest::keyClick(f.box, Qt::Key_Backspace);
        QCOMPARE(stack.count(), 3);
        QCOMPARE(stack.undoText(), QStringLiteral("削除"));
        QApplication::clipboard()->setText(QStringLiteral("XYZ"));
        QTest::keyClick(f.box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.box->toPlainText(), QStringLiteral("AB XYZ"));
        QCOMPARE(stack.count(), 4);
        QCOMPARE(stack.undoText(), QStringLiteral("貼り付け"));

        const QStringList undone = {"AB ", "AB CD", "AB ", ""};
        for (const QString& text : undone) {
            QTest::keyClick(f.box, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(f.box->toPlainText(), text);
        }
        QVERIFY(!stack.canUndo());
        QTest::keyClick(f.box, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(f.box->toPlainText(), QStringLiteral("AB "));
        QTest::keyClick(f.box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.box->toPlainText(), QStringLiteral("AB CD"));
        // The cursor stands after what came back: typing goes on there.
        f.Type(QStringLiteral("E"));
        QCOMPARE(f.box->toPlainText(), QStringLiteral("AB CDE"));
        QVERIFY(!stack.canRedo());

        // After a pause the typing is a step of its own.
        QTest::qWait(2 * ui::DisplayTextSender::kTypingPauseMs);
        QCoreApplication::processEvents();
        const int steps = stack.count();
        f.Type(QStringLiteral("F"));
        QCOMPARE(stack.count(), steps + 1);
        QTest::keyClick(f.box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.box->toPlainText(), QStringLiteral("AB CDE"));

        // A stroke on the grid goes on the same stack, so Ctrl+Z in the
        // letter box undoes it first.
        f.Stroke(Qt::LeftButton, {{9, 9}});
        f.box->setFocus();
        QTest::keyClick(f.box, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(f.form->Picture().IsClear());
        QCOMPARE(f.box->toPlainText(), QStringLiteral("AB CDE"));
    }

    void lettersUndoSendsAtOnce() {
        Fixture f;
        QVERIFY(f.ShowWithFocusInLetters());
        Named<QCheckBox>(*f.form, "Check2")->setChecked(true);
        f.Type(QStringLiteral("HI"));
        QTRY_COMPARE(f.LastSent(), display::XgLettersMessage(display::Letters(u"HI")));
        const std::size_t sent = f.port.Sent().size();
        f.Trigger("Modosu");
        QCOMPARE(f.box->toPlainText(), QString());
        QTRY_COMPARE(f.port.Sent().size(), sent + 1);
        QCOMPARE(f.LastSent(), display::XgLettersMessage(display::Letters(u"")));
        f.Trigger("Yarinaosu");
        QTRY_COMPARE(f.port.Sent().size(), sent + 2);
        QCOMPARE(f.LastSent(), display::XgLettersMessage(display::Letters(u"HI")));
    }

    // A .syx file that brings both a picture and letters is one step.
    void openedFileIsOneStep() {
        Fixture f;
        f.Stroke(Qt::LeftButton, {{0, 0}});
        const QString path = f.dir.filePath(QStringLiteral("both.syx"));
        QVERIFY(!files::WriteDisplayFile(path, PictureOf({"15,15"}), display::Letters(u"SYX")));
        f.form->Documents().OpenSyxFile(path);
        QCOMPARE(DotsOn(f.form->Picture()), QStringList{"15,15"});
        QCOMPARE(f.form->Letters().Text(), QStringLiteral("SYX"));
        QCOMPARE(f.form->UndoStack().count(), 2);
        f.Trigger("Modosu");
        QCOMPARE(DotsOn(f.form->Picture()), QStringList{"0,0"});
        QCOMPARE(f.form->Letters().Text(), QString());
        f.Trigger("Yarinaosu");
        QCOMPARE(DotsOn(f.form->Picture()), QStringList{"15,15"});
        QCOMPARE(f.form->Letters().Text(), QStringLiteral("SYX"));
    }

    // Copied, the picture is black dots on white; pasted back, it is the
    // same picture, as one step. Without an image nothing changes.
    void copyAndPasteAsImage() {
        Fixture f;
        f.Stroke(Qt::LeftButton, {{0, 0}, {6, 0}, {7, 0}, {14, 15}, {15, 15}});
        const display::Picture painted = f.form->Picture();
        f.Trigger("Kopi");
        const QImage image = QApplication::clipboard()->image();
        QCOMPARE(image.size(), QSize(128, 128));
        QCOMPARE(image.pixel(3, 3), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(8 * 7 + 7, 0), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(8 * 8, 0), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(127, 127), qRgb(0, 0, 0));

        f.Trigger("Kuria");
        f.Trigger("Harituke");
        QCOMPARE(DotsOn(f.form->Picture()), DotsOn(painted));
        QVERIFY(GridShows(*f.grid, painted));
        QCOMPARE(f.form->UndoStack().undoText(), QStringLiteral("画像の貼り付け"));
        f.Trigger("Modosu");
        QVERIFY(f.form->Picture().IsClear());

        QApplication::clipboard()->setText(QStringLiteral("no image"));
        const int steps = f.form->UndoStack().count();
        const auto boxes = testing::BoxesShownDuring([&] { f.Trigger("Harituke"); });
        QCOMPARE(boxes.size(), std::size_t{1});
        QCOMPARE(boxes.front().text, QStringLiteral("クリップボードに画像がありません。"));
        QVERIFY(f.form->Picture().IsClear());
        QCOMPARE(f.form->UndoStack().count(), steps);
    }
};

QTEST_MAIN(UndoTest)
#include "test_undo.moc"
