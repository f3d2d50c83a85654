// SPDX-License-Identifier: GPL-3.0-or-later
// The display document without a window: a script of edits (frame steps,
// selection, format, open, save, undo and redo) and what the document holds
// after it: the frames, the selection and the current frame, the format,
// whether it changed since opened or saved, and the Edit menu's next undo
// and redo. Every script is undone to the start and redone to its end.

#include "display/animation_edit.h"
#include "document/display_document.h"

#include <QSignalSpy>
#include <QTest>

#include <chrono>

using document::DisplayDocument;

namespace {

// "3/500/HI": picture 3 (the dot of column 3 in the top row; -1 for an
// empty picture), 500 ms, letters HI; "3/500": without letters. Frames
// apart by spaces.
QString Written(const display::Animation& animation) {
    QStringList items;
    for (const display::Frame& frame : animation.frames) {
        int picture = -1;
        for (int column = 0; column < display::kColumns; ++column) {
            if (frame.picture.Dot(column, 0)) {
                picture = column;
            }
        }
        QString item = QStringLiteral("%1/%2").arg(picture).arg(frame.duration.count());
        if (frame.letters) {
            item += u'/' + frame.letters->Text();
        }
        items << item;
    }
    return items.join(u' ');
}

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

QString Listed(const display::FrameSelection& selection) {
    QStringList items;
    for (int frame : selection) {
        items << QString::number(frame);
    }
    return items.join(u',');
}

display::FrameSelection Numbers(const QString& text) {
    display::FrameSelection numbers;
    for (const QString& item : text.split(u',', Qt::SkipEmptyParts)) {
        numbers.push_back(item.toInt());
    }
    return numbers;
}

// One edit of a script, as the windows ask for it.
void Run(DisplayDocument& document, const QString& edit) {
    const QStringList words = edit.split(u' ', Qt::SkipEmptyParts);
    const QString& verb = words.at(0);
    const QString argument = words.value(1);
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
        const int before = argument.toInt();
        step(QStringLiteral("コマの移動"),
             [before](const Animation& a, const FrameSelection& s, int) {
                 return display::MoveFramesTo(a, s, before);
             });
    } else if (verb == u"duration") {
        const std::chrono::milliseconds duration(argument.toInt());
        step(QStringLiteral("コマの長さ"),
             [duration](const Animation& a, const FrameSelection& s, int) {
                 return display::SetFramesDuration(a, s, duration);
             });
    } else if (verb == u"select") {
        // "select 0,2@2": frames 0 and 2, 2 the current one.
        const QStringList parts = argument.split(u'@');
        document.Select(Numbers(parts.at(0)), parts.value(1).toInt());
    } else if (verb == u"format") {
        document.SetFormat(argument == u"GS" ? display::DisplayFormat::Gs
                                             : display::DisplayFormat::Xg);
    } else if (verb == u"open") {
        document.Replace(Opened(argument.toInt()), QStringLiteral("ファイルを開く"));
        document.SetFile(QStringLiteral("/music/opened.syx"));
    } else if (verb == u"save") {
        document.EndEdits();
        document.SetFile(QStringLiteral("/music/saved.syx"));
    } else if (verb == u"undo") {
        document.Steps().undo();
    } else if (verb == u"redo") {
        document.Steps().redo();
    } else {
        QFAIL(qPrintable(QStringLiteral("no such edit: ") + edit));
    }
}

} // namespace

class DisplayDocumentTest : public QObject {
    Q_OBJECT

private slots:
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
        QTest::newRow("copies of the selected frames after the last of them")
            << "add; duration 800; select 0,1@0; copy"
            << "-1/500 -1/800 -1/500 -1/800"
            << "2,3" << 2 << "XG" << true << "コマの複製"
            << "";
        QTest::newRow("the frame after a deleted one comes to stand in its place")
            << "add; duration 800; add; select 1@1; delete"
            << "-1/500 -1/800"
            << "1" << 1 << "XG" << true << "コマの削除"
            << "";
        QTest::newRow("the last frame is never deleted") << "delete"
                                                         << "-1/500"
                                                         << "0" << 0 << "XG" << false << ""
                                                         << "";
        QTest::newRow("a frame moved earlier stays current")
            << "add; duration 800; earlier"
            << "-1/800 -1/500"
            << "0" << 0 << "XG" << true << "コマを前へ"
            << "";
        QTest::newRow("the last frame is not moved later")
            << "add; later"
            << "-1/500 -1/500"
            << "1" << 1 << "XG" << true << "コマの追加"
            << "";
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
        QTest::newRow("a selection of no frames keeps the one there was")
            << "add; select 7@7"
            << "-1/500 -1/500"
            << "1" << 1 << "XG" << true << "コマの追加"
            << "";
        QTest::newRow("the format is no change to save") << "format GS"
                                                         << "-1/500"
                                                         << "0" << 0 << "GS" << false << ""
                                                         << "";
        QTest::newRow("saved") << "add; save"
                               << "-1/500 -1/500"
                               << "1" << 1 << "XG" << false << "コマの追加"
                               << "";
        QTest::newRow("an undo after saving is a change") << "add; save; undo"
                                                          << "-1/500"
                                                          << "0" << 0 << "XG" << true << ""
                                                          << "コマの追加";
        QTest::newRow("undone back to the save, nothing changed")
            << "add; save; add; undo"
            << "-1/500 -1/500"
            << "1" << 1 << "XG" << false << "コマの追加"
            << "コマの追加";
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
        QTest::newRow("opening a file is undone as a step")
            << "add; open 2; undo"
            << "-1/500 -1/500"
            << "1" << 1 << "XG" << true << "コマの追加"
            << "ファイルを開く";
    }

    void Edits() {
        QFETCH(QString, script);
        DisplayDocument document;
        const DisplayDocument::State start = document.Now();
        for (const QString& edit : script.split(u';')) {
            Run(document, edit.trimmed());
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
        DisplayDocument document;
        QSignalSpy state(&document, &DisplayDocument::StateChanged);
        QSignalSpy format(&document, &DisplayDocument::FormatChanged);
        QSignalSpy edited(&document, &DisplayDocument::Edited);
        QSignalSpy changed(&document, &DisplayDocument::Changed);

        document.SetFormat(display::DisplayFormat::Xg);
        QCOMPARE(format.count(), 0);
        document.SetFormat(display::DisplayFormat::Gs);
        QCOMPARE(format.count(), 1);
        QCOMPARE(format.at(0).at(0).value<display::DisplayFormat>(), display::DisplayFormat::Gs);

        Run(document, QStringLiteral("add"));
        QCOMPARE(state.count(), 1); // changed
        QCOMPARE(edited.count(), 1);
        QCOMPARE(changed.count(), 1);
        Run(document, QStringLiteral("select 0@0"));
        QCOMPARE(edited.count(), 1);
        QCOMPARE(changed.count(), 2);
        Run(document, QStringLiteral("save"));
        QCOMPARE(state.count(), 3); // the file, then no changes
        QCOMPARE(document.FilePath(), QStringLiteral("/music/saved.syx"));
        Run(document, QStringLiteral("save"));
        QCOMPARE(state.count(), 3);

        // A refused step says why and changes nothing.
        const DisplayDocument::State before = document.Now();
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
        document.SetEditors({[&ended] { ++ended; },
                             [&shown](const display::Frame& frame) {
                                 shown << QString::number(frame.duration.count());
                             }});
        Run(document, QStringLiteral("add"));
        Run(document, QStringLiteral("duration 800"));
        QCOMPARE(ended, 2);
        Run(document, QStringLiteral("select 0@0"));
        QCOMPARE(ended, 3);
        QCOMPARE(shown, QStringList{QStringLiteral("500")});
        // An undo that changes only the duration shows nothing anew.
        document.Steps().undo();
        QCOMPARE(shown.size(), 1);
        document.EditorChanged(display::Picture(), display::Letters(QStringLiteral("HI")));
        // The undo made frame 1 current again: the editors show it.
        QCOMPARE(document.Current(), 1);
        QCOMPARE(Written(document.Animation()), QStringLiteral("-1/500 -1/500/HI"));
    }
};

QTEST_GUILESS_MAIN(DisplayDocumentTest)
#include "test_display_document.moc"
