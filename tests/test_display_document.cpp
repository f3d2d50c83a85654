// SPDX-License-Identifier: GPL-3.0-or-later
// The display document without a window: a script of edits (frame steps,
// selection, format, open, save, undo and redo) and what the document holds
// after it: the frames, the selection and the current frame, the format,
// whether it changed since opened or saved, and the Edit menu's next undo
// and redo. Every script is undone to the start and redone to its end.

#include "display/animation_edit.h"
#include "document/display_document.h"
#include "support/numbered_frames.h"

#include <QSignalSpy>
#include <QTest>

#include <chrono>

using document::DisplayDocument;
using testing::Written;

namespace {

// Builds an animation as if read from a file: frame i has dot (i, 0) lit and lasts 100 × (i + 1)
// ms, and only frame 0 has letters. For example, `Opened(3)` is expected to be written as "0/100/A
// 1/200 2/300".
display::Animation Opened(int frames) {
    display::Animation animation;
    for (int i = 0; i < frames; ++i) {
        display::Frame frame;
        frame.picture.SetDot(i, 0, true);
        frame.duration = std::chrono::milliseconds(100 * (i + 1));
        // An empty text is no letters, as the letter box shows it.
        frame.letters = display::Letters(i == 0 ? QStringLiteral("A") : QString());
        animation.frames.push_back(frame);
    }
    return animation;
}

// Joins the selected frame numbers with commas, so {0, 2} gives "0,2" and an empty selection gives
// an empty text.
QString Listed(const display::FrameSelection& selection) {
    QStringList items;
    for (int frame : selection) {
        items << QString::number(frame);
    }
    return items.join(u',');
}

// Reads back what `Listed` writes. Empty items are skipped, so "" gives no frames, and an item
// that is not a number becomes 0 through `toInt`.
display::FrameSelection Numbers(const QString& text) {
    display::FrameSelection numbers;
    for (const QString& item : text.split(u',', Qt::SkipEmptyParts)) {
        numbers.push_back(item.toInt());
    }
    return numbers;
}

// The picture comes in by value, so only the copy gets the dot and the caller's picture stays as
// it was. `stroke` relies on this to keep the picture from before the stroke.
display::Picture WithDot(display::Picture picture, int column) {
    picture.SetDot(column, 0, true);
    return picture;
}

// One edit of a script, as the windows ask for it; `run` counts the runs
// of typing.
void Run(DisplayDocument& document, const QString& edit, int& run) {
    // An edit is a verb and at most one argument, split on spaces; `value(1)` gives an empty
    // argument for verbs that take none, and `toInt` on it gives 0.
    const QStringList words = edit.split(u' ', Qt::SkipEmptyParts);
    const QString& verb = words.at(0);
    const QString argument = words.value(1);
    // The selection and current frame are read before `Edit` runs, so each frame step works on the
    // frames picked when the step was asked for. The text `Edit` returns (a refusal, as
    // `TellsOfChanges` shows) is dropped here, so a refused step only shows up in the document's
    // state.
    const auto step = [&document](const QString& name, const auto& made) {
        const display::FrameSelection selection = document.Selection();
        const int current = document.Current();
        (void)document.Edit(name, [&](const display::Animation& animation) {
            return made(animation, selection, current);
        });
    };
    using display::Animation;
    using display::FrameSelection;
    if (verb == u"add") {
        step(QStringLiteral("コマの追加"), [](const Animation& a, const FrameSelection&, int c) {
            return display::AddFrameAfter(a, c);
        });
    } else if (verb == u"copy") {
        step(QStringLiteral("コマの複製"), [](const Animation& a, const FrameSelection& s, int) {
            return display::DuplicateFrames(a, s);
        });
    } else if (verb == u"delete") {
        step(QStringLiteral("コマの削除"), [](const Animation& a, const FrameSelection& s, int) {
            return display::DeleteFrames(a, s);
        });
    } else if (verb == u"earlier") {
        step(QStringLiteral("コマを前へ"), [](const Animation& a, const FrameSelection& s, int) {
            return display::MoveFramesEarlier(a, s);
        });
    } else if (verb == u"later") {
        step(QStringLiteral("コマを後へ"), [](const Animation& a, const FrameSelection& s, int) {
            return display::MoveFramesLater(a, s);
        });
    } else if (verb == u"move") {
        // The argument is the frame the selected frames are put before, so "move 0" puts them
        // first.
        const int before = argument.toInt();
        step(QStringLiteral("コマの移動"),
             [before](const Animation& a, const FrameSelection& s, int) {
                 return display::MoveFramesTo(a, s, before);
             });
    } else if (verb == u"duration") {
        // The argument is in milliseconds; "duration 5" is expected to be refused, leaving the
        // document unchanged with no step.
        const std::chrono::milliseconds duration(argument.toInt());
        step(QStringLiteral("コマの長さ"),
             [duration](const Animation& a, const FrameSelection& s, int) {
                 return display::SetFramesDuration(a, s, duration);
             });
    } else if (verb == u"stroke") {
        // A stroke of the dot editor that paints the dot of the column given.
        const display::Picture before = document.Picture();
        // The painted picture is shown first, like the dot editor during a stroke. The step is
        // then recorded from `before`, which is read before painting; read afterwards, it would
        // already hold the new dot and undo would bring back nothing.
        document.PaintPicture(WithDot(before, argument.toInt()));
        document.RecordPicture(before, {}, {}, QStringLiteral("描画"));
    } else if (verb == u"right") {
        // Goes through `ChangePicture` with `Cause::Tool`, unlike the load below, which goes
        // through `SetPicture`.
        document.ChangePicture(
            QStringLiteral("右へずらす"), [](display::Picture& picture) { picture.ShiftRight(); },
            DisplayDocument::Cause::Tool);
    } else if (verb == u"clear") {
        document.ChangePicture(
            QStringLiteral("クリア"), [](display::Picture& picture) { picture.Clear(); },
            DisplayDocument::Cause::Cleared);
    } else if (verb == u"load") {
        // Loads a picture whose only dot is in the given column.
        document.SetPicture(WithDot({}, argument.toInt()), QStringLiteral("画像の読み込み"));
    } else if (verb == u"type") {
        // Typed at the end of the letters, in the run of typing going on.
        const QString before = document.Letters().Text();
        // `before` is read before `TypeLetters` changes the letters, so the recorded step can undo
        // back to it.
        const QString after = before + argument;
        document.TypeLetters(after);
        // Every "type" between two "pause" edits passes the same `run` number to `RecordLetters`.
        document.RecordLetters(before, after, {DisplayDocument::LettersEdit::Kind::Typing, 0}, run,
                               QStringLiteral("入力"));
    } else if (verb == u"pause") {
        // Starts a new run of typing, so the next "type" records under a different run number.
        ++run;
    } else if (verb == u"letters") {
        document.SetLetters(display::Letters(argument), QStringLiteral("文字の読み込み"));
    } else if (verb == u"select") {
        // "select 0,2@2": frames 0 and 2, 2 the current one.
        const QStringList parts = argument.split(u'@');
        // A part after "@" that is missing or not a number makes frame 0 current. In the rows
        // below, "select 7@7" on two frames is expected to keep the selection there was.
        document.Select(Numbers(parts.at(0)), parts.value(1).toInt());
    } else if (verb == u"format") {
        // Any argument other than "GS" picks XG.
        document.SetFormat(argument == u"GS" ? display::DisplayFormat::Gs
                                             : display::DisplayFormat::Xg);
    } else if (verb == u"open") {
        // The frames are replaced as a step first and the file is set afterwards. The rows expect
        // the result to count as unchanged, with the undo text "ファイルを開く".
        document.Replace(Opened(argument.toInt()), QStringLiteral("ファイルを開く"));
        document.SetFile(QStringLiteral("/music/opened.syx"));
    } else if (verb == u"save") {
        // Open edits are ended before the file is set. After "add; save" the document is expected
        // to be unchanged.
        document.EndEdits();
        document.SetFile(QStringLiteral("/music/saved.syx"));
    } else if (verb == u"undo") {
        document.Steps().undo();
    } else if (verb == u"redo") {
        document.Steps().redo();
    } else {
        // `QFAIL` returns from `Run`, so the test fails on the first verb it does not know.
        QFAIL(qPrintable(QStringLiteral("no such edit: ") + edit));
    }
}

} // namespace

class DisplayDocumentTest : public QObject {
    Q_OBJECT

private slots:
    // A new document holds one frame with no dot and 500 ms, written "-1/500". That frame is
    // selected and current, the format is XG, there is no file, nothing has changed, and the undo
    // limit is `kUndoLimit`.
    void StartsAsOneEmptyFrame() {
        DisplayDocument document;
        QCOMPARE(Written(document.Animation()), QStringLiteral("-1/500"));
        QCOMPARE(Listed(document.Selection()), QStringLiteral("0"));
        QCOMPARE(document.Current(), 0);
        QCOMPARE(document.Format(), display::DisplayFormat::Xg);
        QVERIFY(document.FilePath().isEmpty());
        QVERIFY(!document.IsChanged());
        QCOMPARE(document.Steps().undoLimit(), DisplayDocument::kUndoLimit);
    }

    // Each row is a script of edits separated by ";" and what the document must hold after it. An
    // empty "undo" or "redo" means there is no step to undo or redo.
    void Edits_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("frames");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("undo");
        QTest::addColumn<QString>("redo");

        QTest::newRow("a frame added after the current one")
            << "add"
            << "-1/500 -1/500"
            << "1" << 1 << "XG" << true << "コマの追加"
            << "";
        // "add" makes 500 and 500 with frame 1 current. "duration 800" changes frame 1, giving 500
        // and 800. Copying frames 0 and 1 appends copies after frame 1, and the copies, frames 2
        // and 3, are selected with frame 2 current.
        QTest::newRow("copies of the selected frames after the last of them")
            << "add; duration 800; select 0,1@0; copy"
            << "-1/500 -1/800 -1/500 -1/800"
            << "2,3" << 2 << "XG" << true << "コマの複製"
            << "";
        // The row expects the frame added after the 800 ms frame to last 800 ms as well, so the
        // frames are 500, 800 and 800. Deleting frame 1 leaves 500 and 800, and frame 1 stays
        // selected.
        QTest::newRow("the frame after a deleted one comes to stand in its place")
            << "add; duration 800; add; select 1@1; delete"
            << "-1/500 -1/800"
            << "1" << 1 << "XG" << true << "コマの削除"
            << "";
        QTest::newRow("the last frame is never deleted") << "delete"
                                                         << "-1/500"
                                                         << "0" << 0 << "XG" << false << ""
                                                         << "";
        // "add" then "duration 800" gives 500 and 800 with frame 1 current. Moving it earlier
        // gives 800 and 500, and the current frame follows it to 0.
        QTest::newRow("a frame moved earlier stays current")
            << "add; duration 800; earlier"
            << "-1/800 -1/500"
            << "0" << 0 << "XG" << true << "コマを前へ"
            << "";
        // The refused move adds no step, so the undo text is still the add.
        QTest::newRow("the last frame is not moved later")
            << "add; later"
            << "-1/500 -1/500"
            << "1" << 1 << "XG" << true << "コマの追加"
            << "";
        // Before the move the frames are 500, 800 and 900. Frames 1 and 2 are moved before frame
        // 0, giving 800, 900 and 500. They keep their selection as frames 0 and 1, and the current
        // frame follows from 2 to 1.
        QTest::newRow("frames dragged before the first")
            << "add; duration 800; add; duration 900; select 1,2@2; move 0"
            << "-1/800 -1/900 -1/500"
            << "0,1" << 1 << "XG" << true << "コマの移動"
            << "";
        QTest::newRow("one duration for the selected frames")
            << "add; add; select 0,2@2; duration 1000"
            << "-1/1000 -1/500 -1/1000"
            << "0,2" << 2 << "XG" << true << "コマの長さ"
            << "";
        QTest::newRow("a duration too short changes nothing") << "duration 5"
                                                              << "-1/500"
                                                              << "0" << 0 << "XG" << false << ""
                                                              << "";
        // Frame 7 does not exist among two frames, so frame 1 stays selected and current.
        QTest::newRow("a selection of no frames keeps the one there was")
            << "add; select 7@7"
            << "-1/500 -1/500"
            << "1" << 1 << "XG" << true << "コマの追加"
            << "";
        // Changing the format makes no step and leaves the document unchanged.
        QTest::newRow("the format is no change to save") << "format GS"
                                                         << "-1/500"
                                                         << "0" << 0 << "GS" << false << ""
                                                         << "";
        QTest::newRow("saved") << "add; save"
                               << "-1/500 -1/500"
                               << "1" << 1 << "XG" << false << "コマの追加"
                               << "";
        // Undoing past the save counts as a change. The undone add becomes the redo text.
        QTest::newRow("an undo after saving is a change") << "add; save; undo"
                                                          << "-1/500"
                                                          << "0" << 0 << "XG" << true << ""
                                                          << "コマの追加";
        // The second add is undone back to the saved point, so the document counts as unchanged
        // even though a redo remains.
        QTest::newRow("undone back to the save, nothing changed")
            << "add; save; add; undo"
            << "-1/500 -1/500"
            << "1" << 1 << "XG" << false << "コマの追加"
            << "コマの追加";
        // The delete was made with frames 0 and 2 selected and frame 0 current; the undo brings
        // back exactly that.
        QTest::newRow("an undo brings back the selection the step was made with")
            << "add; add; select 0,2@0; delete; undo"
            << "-1/500 -1/500 -1/500"
            << "0,2" << 0 << "XG" << true << "コマの追加"
            << "コマの削除";
        QTest::newRow("redone") << "add; undo; redo"
                                << "-1/500 -1/500"
                                << "1" << 1 << "XG" << true << "コマの追加"
                                << "";
        QTest::newRow("a file opened: its frames, its first frame selected, nothing changed")
            << "add; add; open 3"
            << "0/100/A 1/200 2/300"
            << "0" << 0 << "XG" << false << "ファイルを開く"
            << "";
        // Undoing the open brings back the two frames, with frame 1 current, and counts as a
        // change.
        QTest::newRow("opening a file is undone as a step")
            << "add; open 2; undo"
            << "-1/500 -1/500"
            << "1" << 1 << "XG" << true << "コマの追加"
            << "ファイルを開く";
    }

    // Runs each edit of the script in order, compares every column, then checks that the steps
    // undo to the start and redo to the end.
    void Edits() {
        QFETCH(QString, script);
        DisplayDocument document;
        // The start is taken before any edit, so undoing every step must reach it exactly.
        const DisplayDocument::State start = document.Now();
        int run = 0;
        for (const QString& edit : script.split(u';')) {
            Run(document, edit.trimmed(), run);
        }
        QTEST(Written(document.Animation()), "frames");
        QTEST(Listed(document.Selection()), "selection");
        QTEST(document.Current(), "current");
        QTEST(QString::fromLatin1(document.Format() == display::DisplayFormat::Gs ? "GS" : "XG"),
              "format");
        QTEST(document.IsChanged(), "changed");
        QTEST(document.Steps().undoText(), "undo");
        QTEST(document.Steps().redoText(), "redo");

        // Every step undone brings back the start, and redone the end again.
        const DisplayDocument::State end = document.Now();
        // `count - index` is how many steps were already undone when the script ended. For "add;
        // save; undo" that is 1 - 0 = 1, so after redoing everything one undo returns to where the
        // script ended.
        const int undone = document.Steps().count() - document.Steps().index();
        while (document.Steps().canUndo()) {
            document.Steps().undo();
        }
        QVERIFY(document.Now() == start);
        while (document.Steps().canRedo()) {
            document.Steps().redo();
        }
        for (int i = 0; i < undone; ++i) {
            document.Steps().undo();
        }
        QVERIFY(document.Now() == end);
    }

    // The title and the Animation window follow these: each is told once
    // for each change, and not for what changes nothing.
    void TellsOfChanges() {
        qRegisterMetaType<display::DisplayFormat>();
        DisplayDocument document;
        QSignalSpy state(&document, &DisplayDocument::StateChanged);
        QSignalSpy format(&document, &DisplayDocument::FormatChanged);
        QSignalSpy edited(&document, &DisplayDocument::Edited);
        QSignalSpy changed(&document, &DisplayDocument::Changed);

        // Setting the format the document already has sends no `FormatChanged`.
        document.SetFormat(display::DisplayFormat::Xg);
        QCOMPARE(format.count(), 0);
        document.SetFormat(display::DisplayFormat::Gs);
        QCOMPARE(format.count(), 1);
        QCOMPARE(format.at(0).at(0).value<display::DisplayFormat>(), display::DisplayFormat::Gs);

        int run = 0;
        Run(document, QStringLiteral("add"), run);
        // The add sends `Edited` and `Changed` once each and a single `StateChanged`, as the
        // document goes from unchanged to changed.
        QCOMPARE(state.count(), 1); // changed
        QCOMPARE(edited.count(), 1);
        QCOMPARE(changed.count(), 1);
        // A new selection sends `Changed` but not `Edited`.
        Run(document, QStringLiteral("select 0@0"), run);
        QCOMPARE(edited.count(), 1);
        QCOMPARE(changed.count(), 2);
        Run(document, QStringLiteral("save"), run);
        QCOMPARE(state.count(), 3); // the file, then no changes
        QCOMPARE(document.FilePath(), QStringLiteral("/music/saved.syx"));
        // Saving again with nothing new sends no `StateChanged`: the count stays at 3.
        Run(document, QStringLiteral("save"), run);
        QCOMPARE(state.count(), 3);

        // A refused step says why and changes nothing.
        const DisplayDocument::State before = document.Now();
        // Five milliseconds is refused, as in the "duration 5" row. The refusal comes back as
        // text, with no step and no `Edited`, and the step count stays at the single add.
        const QString refusal =
            document.Edit(QStringLiteral("コマの長さ"), [](const display::Animation& animation) {
                return display::SetFramesDuration(animation, {0}, std::chrono::milliseconds(5));
            });
        QVERIFY(!refusal.isEmpty());
        QVERIFY(document.Now() == before);
        QCOMPARE(edited.count(), 1);
        QCOMPARE(document.Steps().count(), 1);
    }

    // The editors are told to end a stroke or typing before a step, and
    // shown the frame that becomes current.
    void TellsTheEditors() {
        DisplayDocument document;
        int ended = 0;
        QStringList shown;
        connect(&document, &DisplayDocument::EditsEnding, this, [&ended] { ++ended; });
        connect(&document, &DisplayDocument::FrameShown, this,
                [&shown](const display::Frame& frame) {
                    shown << QString::number(frame.duration.count());
                });
        int run = 0;
        Run(document, QStringLiteral("add"), run);
        Run(document, QStringLiteral("duration 800"), run);
        // `add` and `duration 800` each sent `EditsEnding` once before their step.
        QCOMPARE(ended, 2);
        Run(document, QStringLiteral("select 0@0"), run);
        // Selecting also ends what the editors have under way.
        QCOMPARE(ended, 3);
        // Only one `FrameShown` arrives across the three edits, for a frame of 500 ms.
        QCOMPARE(shown, QStringList{QStringLiteral("500")});
        // An undo that changes only the duration shows nothing anew.
        document.Steps().undo();
        QCOMPARE(shown.size(), 1);
        // The undo made frame 1 current again: typing goes there.
        QCOMPARE(document.Current(), 1);
        // `TypeLetters` with no recorded step still writes to the current frame, which is frame 1
        // here.
        document.TypeLetters(QStringLiteral("HI"));
        QCOMPARE(Written(document.Animation()), QStringLiteral("-1/500 -1/500/HI"));
    }

    // A picture put in place is shown before its step is made and sent
    // after it, even when no dot changed; an undo shows the cells as they
    // looked before the step.
    void ShowsThenSendsAPicturePutInPlace() {
        DisplayDocument document;
        QByteArray look = "start";
        // The document takes the look of the cells from this function. The handler below swaps it,
        // as the dot editor would recolour its cells.
        document.SetPictureLook([&look] { return look; });
        QStringList told;
        connect(&document, &DisplayDocument::PictureShown, this,
                [&](const QByteArray& kept, DisplayDocument::Cause) {
                    told << QStringLiteral("shown %1 after %2 steps")
                                .arg(QString::fromLatin1(kept))
                                .arg(document.Steps().count());
                    // The dot editor colours its cells anew.
                    look = kept.isEmpty() ? QByteArray("painted") : kept;
                });
        connect(&document, &DisplayDocument::PictureDone, this, [&](DisplayDocument::Cause cause) {
            told << QStringLiteral("done %1 after %2 steps")
                        .arg(cause == DisplayDocument::Cause::Loaded ? QStringLiteral("loaded")
                                                                     : QStringLiteral("other"))
                        .arg(document.Steps().count());
        });
        // A loaded picture is shown with an empty look before its step and sent as `Loaded` after
        // the step is made.
        document.SetPicture(WithDot({}, 2), QStringLiteral("画像の読み込み"));
        // The same picture again is shown and sent again, but adds no step: the count stays at 1.
        document.SetPicture(WithDot({}, 2), QStringLiteral("画像の読み込み"));
        // The undo shows "start", the look from before the first load, and sends a cause other
        // than `Loaded`.
        document.Steps().undo();
        QCOMPARE(told, (QStringList{QStringLiteral("shown  after 0 steps"),
                                    QStringLiteral("done loaded after 1 steps"),
                                    QStringLiteral("shown  after 1 steps"),
                                    QStringLiteral("done loaded after 1 steps"),
                                    QStringLiteral("shown start after 1 steps"),
                                    QStringLiteral("done other after 1 steps")}));
        // The picture is clear again after the undo.
        QVERIFY(document.Picture().IsClear());
        told.clear();
        // The redo shows "painted", the look set after the first load, although the handler had
        // changed the look to "start" meanwhile.
        document.Steps().redo();
        QCOMPARE(told, (QStringList{QStringLiteral("shown painted after 1 steps"),
                                    QStringLiteral("done other after 1 steps")}));
        // The redone picture holds only the dot in column 2, with the 500 ms duration.
        QCOMPARE(Written(document.Animation()), QStringLiteral("2/500"));
    }

    // Letters read in are shown before their step and sent after it, even
    // when the same; an undo puts the cursor after what it changed.
    void ShowsThenSendsLettersPutInPlace() {
        DisplayDocument document;
        QStringList told;
        connect(&document, &DisplayDocument::LettersShown, this,
                [&](const QString& text, int cursor, DisplayDocument::Cause) {
                    told << QStringLiteral("shown %1 at %2 after %3 steps")
                                .arg(text)
                                .arg(cursor)
                                .arg(document.Steps().count());
                });
        connect(&document, &DisplayDocument::LettersDone, this, [&](DisplayDocument::Cause cause) {
            told << QStringLiteral("done %1").arg(cause == DisplayDocument::Cause::Loaded
                                                      ? QStringLiteral("loaded")
                                                      : QStringLiteral("other"));
        });
        // The letters are shown with cursor -1 before their step and then sent as `Loaded`.
        document.SetLetters(display::Letters(u"HELLO"), QStringLiteral("文字の読み込み"));
        // The same letters again are sent as `Loaded` without being shown, and make no step: the
        // step count is 2 at the undo, from the first load and the typing.
        document.SetLetters(display::Letters(u"HELLO"), QStringLiteral("文字の読み込み"));
        // Typing shows nothing through `LettersShown`; only the recorded step's undo and redo do.
        document.TypeLetters(QStringLiteral("HELLO!"));
        document.RecordLetters(QStringLiteral("HELLO"), QStringLiteral("HELLO!"),
                               {DisplayDocument::LettersEdit::Kind::Typing, 0}, 0,
                               QStringLiteral("入力"));
        // The undo shows "HELLO" with the cursor at 5, after where the "!" was taken out. The redo
        // shows "HELLO!" with the cursor at 6.
        document.Steps().undo();
        document.Steps().redo();
        QCOMPARE(told, (QStringList{QStringLiteral("shown HELLO at -1 after 0 steps"),
                                    QStringLiteral("done loaded"), QStringLiteral("done loaded"),
                                    QStringLiteral("shown HELLO at 5 after 2 steps"),
                                    QStringLiteral("done other"),
                                    QStringLiteral("shown HELLO! at 6 after 2 steps"),
                                    QStringLiteral("done other")}));
    }
};

// Runs the tests without a window; the document and signal spies need only the event loop.
QTEST_GUILESS_MAIN(DisplayDocumentTest)
#include "test_display_document.moc"
