// SPDX-License-Identifier: GPL-3.0-or-later
// The Animation window with the main window: the frame steps and their
// undo, the editors showing the selected frame, the steps of the editors
// kept on the frame they were made on, playing to the port, and the
// animation as the document kept in files and opened again.

#include "display/animation.h"
#include "display/animation_edit.h"
#include "display/animation_player.h"
#include "display/display_keep_alive.h"
#include "display/display_message.h"
#include "display/xg_display.h"
#include "document/display_document.h"
#include "main_window/animation_window.h"
#include "main_window/bitmap_editor.h"
#include "main_window/display_text_sender.h"
#include "main_window/document_actions.h"
#include "main_window/main_window.h"
#include "midi/transmitter.h"
#include "settings/app_settings.h"
#include "settings/ini.h"
#include "support/fake_pacing_clock.h"
#include "support/gif_writer.h"
#include "support/named_child.h"
#include "support/numbered_frames.h"
#include "support/recording_port.h"
#include "widgets/dot_grid.h"
#include "widgets/letter_box.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace std::chrono_literals;
using display::Animation;
using display::Frame;
using testing::FakePacingClock;
using testing::RecordingPort;

using testing::F;
using testing::PictureNumber;

namespace {

// The number of a picture made by PictureNumber; -1 for any other.
int NumberOf(const display::Picture& picture) {
    for (int n = 0; n < display::kColumns; ++n) {
        if (picture == PictureNumber(n)) {
            return n;
        }
    }
    return -1;
}

// "0 1:250:HI 2", each frame's picture number, then its duration when not
// 500 ms and its letters when it has any.
QString FramesText(const Animation& animation) {
    QStringList frames;
    for (const Frame& frame : animation.frames) {
        QString text = QString::number(NumberOf(frame.picture));
        if (frame.duration != 500ms || frame.letters) {
            text += u':' + QString::number(frame.duration.count());
        }
        if (frame.letters) {
            text += u':' + frame.letters->Text();
        }
        frames << text;
    }
    return frames.join(u' ');
}

// "[1 2] 1": the selected frames and the current one.
QString SelectionText(const document::DisplayDocument& document) {
    QStringList selected;
    for (int frame : document.Selection()) {
        selected << QString::number(frame);
    }
    return QStringLiteral("[%1] %2").arg(selected.join(u' ')).arg(document.Current());
}

// A main window over a recording port on the test's clock, with the
// Animation window open and a file chooser that answers from a list.
struct Fixture {
    Fixture() {
        QFile file(dir.filePath(QStringLiteral("Data.ini")));
        if (file.open(QIODevice::WriteOnly)) {
            file.write("[MIDI]\nDevs=0\nMtun=0\n");
        }
        file.close();
        port.clock = &clock;
        appSettings = std::make_unique<settings::AppSettings>(ini::AppFolderFrom(dir.path()));
        form = std::make_unique<ui::Form1>(transmitter, *appSettings);
        transmitter.SetPacing({.cablePacing = false});
        form->Dialogs().SetFileChooser([this](QWidget*, const ui::FileRequest& request) {
            requests.push_back(request);
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
        form->Dialogs().SetUnsavedAsker([this](QWidget*, const QString&, int frames) {
            askedFrames << frames;
            return ui::UnsavedAnswer::Discard;
        });
        form->show();
        testing::Named<QAction>(*form, "Anime")->trigger();
        window = form->AnimationViewer();
    }

    document::DisplayDocument& Document() const { return form->AnimationFrames(); }
    ui::BitmapEditor& Editor() const { return *testing::Named<ui::BitmapEditor>(*form, "Frame1"); }
    ui::DisplayTextSender& LetterBox() const {
        return *testing::Named<ui::DisplayTextSender>(*form, "Frame2");
    }

    // Frames to start from, as a step of their own; the first is selected.
    void Start(const Animation& animation) {
        Document().Replace(animation, QStringLiteral("start"));
    }

    // Selects frames in the strip as the user does: a click on the first,
    // Ctrl+click on the others; `current` is clicked last.
    void Select(const std::vector<int>& frames, int current) {
        ui::FrameStrip& strip = *window->Frames;
        const auto click = [&strip](int frame, Qt::KeyboardModifiers modifiers) {
            QTest::mouseClick(strip.viewport(), Qt::LeftButton, modifiers,
                              strip.visualItemRect(strip.item(frame)).center());
        };
        click(current, {});
        for (int frame : frames) {
            if (frame != current) {
                click(frame, Qt::ControlModifier);
            }
        }
    }

    void Paint(int column, int row) {
        const QPoint at =
            Editor().Picture1->CellRect(ui::DotGrid::CellNumber(column, row)).center();
        QTest::mousePress(Editor().Picture1, Qt::LeftButton, {}, at);
        QTest::mouseRelease(Editor().Picture1, Qt::LeftButton, {}, at);
    }

    void Undo() const { testing::Named<QAction>(*form, "Modosu")->trigger(); }
    void Redo() const { testing::Named<QAction>(*form, "Yarinaosu")->trigger(); }

    // The editors show the current frame.
    bool EditorsShowCurrentFrame() const {
        const Frame& frame =
            Document().Animation().frames.at(static_cast<std::size_t>(Document().Current()));
        return form->Picture() == frame.picture &&
               form->Letters() == frame.letters.value_or(display::Letters());
    }

    // What went out, as "picture 2" or "letters HI".
    QStringList Sent() const {
        QStringList sent;
        for (const RecordingPort::Call& call : port.calls) {
            if (call.kind != RecordingPort::Call::Kind::Send) {
                continue;
            }
            if (const auto picture = display::DecodeXgBitmapMessage(call.bytes)) {
                sent << QStringLiteral("picture %1").arg(NumberOf(*picture));
            } else if (const auto letters = display::DecodeXgLettersMessage(call.bytes)) {
                sent << QStringLiteral("letters ") + letters->letters.Text();
            } else {
                sent << QStringLiteral("other");
            }
        }
        return sent;
    }

    QTemporaryDir dir;
    RecordingPort port;
    FakePacingClock clock;
    xg::Transmitter transmitter{port, clock};
    std::unique_ptr<settings::AppSettings> appSettings;
    std::unique_ptr<ui::Form1> form;
    ui::AnimationWindow* window = nullptr;
    std::vector<ui::FileRequest> requests;
    QStringList answers;
    // The frames of each document the question about unsaved changes was
    // asked about.
    QList<int> askedFrames;
};

using Action = std::function<void(Fixture&)>;

} // namespace

Q_DECLARE_METATYPE(Action)

class AnimationWindowTest : public QObject {
    Q_OBJECT

private slots:
    void windowBelongsToTheMainWindow() {
        Fixture f;
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.window->parentWidget(), f.form.get());
        QVERIFY(f.window->isWindow());
        QVERIFY(!f.window->isModal());
        // It starts as one frame holding what the editors show.
        QCOMPARE(FramesText(f.Document().Animation()), QStringLiteral("-1"));
        QVERIFY(f.Document().Animation().frames.front().picture.IsClear());
        QCOMPARE(f.window->Frames->count(), 1);
        QCOMPARE(f.window->Frames->item(0)->text(), QStringLiteral("1\n500 ms"));
    }

    // Each step of the frames through its button or a drag, then undone and
    // redone: the frames and the selection after each, the step's name,
    // and the editors showing the current frame. A refused step says why
    // in the note and changes nothing, on the stack neither.
    void frameStepsAndTheirUndo_data() {
        QTest::addColumn<std::vector<int>>("selected");
        QTest::addColumn<int>("current");
        QTest::addColumn<Action>("step");
        QTest::addColumn<QString>("stepName");
        QTest::addColumn<QString>("frames");
        QTest::addColumn<QString>("selection");

        const auto click = [](const char* name) {
            return Action(
                [name](Fixture& f) { testing::Named<QPushButton>(*f.window, name)->click(); });
        };
        // The start: "0 1:500:HI 2 3", frame 0 selected.
        QTest::newRow("add") << std::vector<int>{1} << 1 << click("AddFrame")
                             << QStringLiteral("コマの追加")
                             << QStringLiteral("0 1:500:HI 1:500:HI 2 3")
                             << QStringLiteral("[2] 2");
        QTest::newRow("duplicate")
            << std::vector<int>{1, 2} << 1 << click("CopyFrames") << QStringLiteral("コマの複製")
            << QStringLiteral("0 1:500:HI 2 1:500:HI 2 3") << QStringLiteral("[3 4] 3");
        QTest::newRow("delete") << std::vector<int>{1, 2} << 2 << click("DeleteFrames")
                                << QStringLiteral("コマの削除") << QStringLiteral("0 3")
                                << QStringLiteral("[1] 1");
        QTest::newRow("earlier") << std::vector<int>{2, 3} << 3 << click("EarlierFrames")
                                 << QStringLiteral("コマを前へ") << QStringLiteral("0 2 3 1:500:HI")
                                 << QStringLiteral("[1 2] 2");
        QTest::newRow("later") << std::vector<int>{0} << 0 << click("LaterFrames")
                               << QStringLiteral("コマを後へ") << QStringLiteral("1:500:HI 0 2 3")
                               << QStringLiteral("[1] 1");
        QTest::newRow("duration") << std::vector<int>{0, 3} << 3 << Action([](Fixture& f) {
            f.window->Duration->setValue(40);
            f.window->SetDuration->click();
        }) << QStringLiteral("コマの長さ")
                                  << QStringLiteral("0:40 1:500:HI 2 3:40")
                                  << QStringLiteral("[0 3] 3");
        QTest::newRow("clear letters") << std::vector<int>{1} << 1 << click("ClearLetters")
                                       << QStringLiteral("コマの文字を消す")
                                       << QStringLiteral("0 1 2 3") << QStringLiteral("[1] 1");
        QTest::newRow("drag before the last")
            << std::vector<int>{0, 1} << 0 << Action([](Fixture& f) {
                   ui::FrameStrip& strip = *f.window->Frames;
                   const QRect last = strip.visualItemRect(strip.item(3));
                   QMimeData data;
                   data.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"),
                                "frames");
                   const QPointF at(last.left() + 2, last.center().y());
                   QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, {});
                   QCoreApplication::sendEvent(strip.viewport(), &enter);
                   QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, {});
                   QCoreApplication::sendEvent(strip.viewport(), &drop);
               })
            << QStringLiteral("コマの移動") << QStringLiteral("2 0 1:500:HI 3")
            << QStringLiteral("[1 2] 1");
        QTest::newRow("refused: delete every frame")
            << std::vector<int>{0, 1, 2, 3} << 0 << click("DeleteFrames") << QString() << QString()
            << QString();
        QTest::newRow("refused: the first frame earlier")
            << std::vector<int>{0, 2} << 2 << click("EarlierFrames") << QString() << QString()
            << QString();
        QTest::newRow("refused: too short for its letters")
            << std::vector<int>{1} << 1 << Action([](Fixture& f) {
                   f.window->Duration->setValue(20);
                   f.window->SetDuration->click();
               })
            << QString() << QString() << QString();
    }
    void frameStepsAndTheirUndo() {
        QFETCH(std::vector<int>, selected);
        QFETCH(int, current);
        QFETCH(Action, step);
        QFETCH(QString, stepName);
        QFETCH(QString, frames);
        QFETCH(QString, selection);

        Fixture f;
        f.Start({{F(0, 500), F(1, 500, "HI"), F(2, 500), F(3, 500)}});
        f.Select(selected, current);
        const QString framesBefore = FramesText(f.Document().Animation());
        const QString selectionBefore = SelectionText(f.Document());
        QCOMPARE(framesBefore, QStringLiteral("0 1:500:HI 2 3"));
        QVERIFY(f.EditorsShowCurrentFrame());
        const int steps = f.form->UndoStack().count();

        step(f);
        if (frames.isEmpty()) {
            QVERIFY(!f.window->NoteText().isEmpty());
            QCOMPARE(FramesText(f.Document().Animation()), framesBefore);
            QCOMPARE(SelectionText(f.Document()), selectionBefore);
            QCOMPARE(f.form->UndoStack().count(), steps);
            return;
        }
        QVERIFY2(f.window->NoteText().isEmpty(), qPrintable(f.window->NoteText()));
        QCOMPARE(FramesText(f.Document().Animation()), frames);
        QCOMPARE(SelectionText(f.Document()), selection);
        QCOMPARE(f.form->UndoStack().undoText(), stepName);
        QCOMPARE(f.window->Frames->count(),
                 static_cast<int>(f.Document().Animation().frames.size()));
        QCOMPARE(f.window->Frames->selectedItems().size(),
                 static_cast<qsizetype>(f.Document().Selection().size()));
        QVERIFY(f.EditorsShowCurrentFrame());

        f.Undo();
        QCOMPARE(FramesText(f.Document().Animation()), framesBefore);
        QCOMPARE(SelectionText(f.Document()), selectionBefore);
        QVERIFY(f.EditorsShowCurrentFrame());
        f.Redo();
        QCOMPARE(FramesText(f.Document().Animation()), frames);
        QCOMPARE(SelectionText(f.Document()), selection);
        QVERIFY(f.EditorsShowCurrentFrame());
    }

    // The editors work on the selected frame; their steps, undone or
    // redone after another frame was selected, change the frame they were
    // made on and select it again.
    void editorsWorkOnTheSelectedFrame() {
        Fixture f;
        f.Start({{F(0, 500), F(1, 500, "HI"), F(2, 500)}});
        f.Select({1}, 1);
        QCOMPARE(NumberOf(f.form->Picture()), 1);
        QCOMPARE(f.LetterBox().Text2->toPlainText(), QStringLiteral("HI"));

        f.Paint(5, 5);
        f.LetterBox().Text2->setFocus();
        f.LetterBox().Text2->moveCursor(QTextCursor::End);
        QTest::keyClicks(f.LetterBox().Text2, QStringLiteral("!"));
        display::Picture painted = PictureNumber(1);
        painted.SetDot(5, 5, true);
        const Animation& frames = f.Document().Animation();
        QCOMPARE(frames.frames[1].picture, painted);
        QCOMPARE(frames.frames[1].letters, std::optional(display::Letters(QStringLiteral("HI!"))));
        QCOMPARE(FramesText({{frames.frames[0], frames.frames[2]}}), QStringLiteral("0 2"));

        f.Select({2}, 2);
        QCOMPARE(NumberOf(f.form->Picture()), 2);
        QVERIFY(f.LetterBox().Text2->toPlainText().isEmpty());

        f.Undo(); // the typing, on frame 1
        QCOMPARE(SelectionText(f.Document()), QStringLiteral("[1] 1"));
        QCOMPARE(f.Document().Animation().frames[1].letters,
                 std::optional(display::Letters(QStringLiteral("HI"))));
        QVERIFY(f.EditorsShowCurrentFrame());
        f.Select({0}, 0);
        f.Undo(); // the painting, on frame 1
        QCOMPARE(SelectionText(f.Document()), QStringLiteral("[1] 1"));
        QCOMPARE(FramesText(f.Document().Animation()), QStringLiteral("0 1:500:HI 2"));
        QVERIFY(f.EditorsShowCurrentFrame());
        f.Select({2}, 2);
        f.Redo();
        QCOMPARE(SelectionText(f.Document()), QStringLiteral("[1] 1"));
        QCOMPARE(f.Document().Animation().frames[1].picture, painted);
        QCOMPARE(NumberOf(f.Document().Animation().frames[2].picture), 2);

        // Closed, the window leaves the editors on the current frame.
        f.window->close();
        f.Paint(7, 7);
        QVERIFY(f.Document().Animation().frames[1].picture.Dot(7, 7));
        QVERIFY(f.EditorsShowCurrentFrame());
    }

    // Play sends every frame at its time through the window's transmitter
    // while the strip shows the frame being played; a frame too short is
    // refused with the note; an edit stops playing; after Stop the display
    // keep-alive holds what went out last.
    void playsTheFramesToThePort() {
        Fixture f;
        f.Start({{F(0, 300), F(1, 200, "HI"), F(2, 400)}});
        QStringList shown;
        QObject::connect(&f.window->Player(), &display::AnimationPlayer::FrameStarted,
                         [&](int frame, int) {
                             shown << QStringLiteral("%1 %2").arg(frame).arg(
                                 f.window->PlayedFrame().value_or(-1));
                         });
        f.window->Play->click();
        QVERIFY(f.window->Player().IsPlaying());
        QVERIFY(!f.window->Play->isEnabled());
        f.clock.RunUntil([&] { return !f.window->Player().IsPlaying(); });
        QCOMPARE(f.Sent(),
                 QStringList({"picture 0", "picture 1", "letters HI", "picture 2", "letters "}));
        QCOMPARE(shown, QStringList({"0 0", "1 1", "2 2"}));
        QCOMPARE(f.window->PlayedFrame(), std::nullopt);
        QVERIFY(f.window->Play->isEnabled());

        // Looping, stopped in the middle of the second pass.
        f.port.calls.clear();
        shown.clear();
        f.window->Loop->setChecked(true);
        f.window->Play->click();
        f.clock.RunUntil([&] { return shown.size() >= 4; });
        QVERIFY(f.window->Player().IsPlaying());
        f.window->Stop->click();
        QVERIFY(!f.window->Player().IsPlaying());
        QCOMPARE(f.window->PlayedFrame(), std::nullopt);
        QCOMPARE(f.Sent().mid(0, 5),
                 QStringList({"picture 0", "picture 1", "letters HI", "picture 2", "letters "}));
        QCOMPARE(f.Sent().value(5), QStringLiteral("picture 0"));
        // What went out last is what "表示を保つ" keeps up.
        const auto lastSend = std::find_if(f.port.calls.rbegin(), f.port.calls.rend(),
                                           [](const RecordingPort::Call& call) {
                                               return call.kind == RecordingPort::Call::Kind::Send;
                                           });
        QCOMPARE(f.form->KeepAlive().LastDisplayMessage(), lastSend->bytes);

        // An edit in the editors ends playing.
        f.window->Play->click();
        QVERIFY(f.window->Player().IsPlaying());
        f.Paint(9, 9);
        QVERIFY(!f.window->Player().IsPlaying());

        // Too short to show: refused, with the note, and nothing sent.
        f.Start({{F(0, 300), F(1, 20, "HI")}});
        f.port.calls.clear();
        f.window->Play->click();
        QVERIFY(!f.window->Player().IsPlaying());
        QCOMPARE(f.window->NoteText(), *display::AnimationProblem(f.Document().Animation()));
        QVERIFY(f.port.calls.empty());
    }

    // A duration typed below the least a frame may last is refused in the
    // note, as the step refuses it, the frames and the undo stack as they
    // were and the number typed still in view; the note goes when other
    // frames are selected, or when the box holds a duration the step would
    // take (one still refused keeps it).
    void tooShortDurationTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("then"); // "select" another frame, or "fix" the box
        QTest::newRow("10, another frame") << QStringLiteral("10") << QStringLiteral("select");
        QTest::newRow("15, fixed") << QStringLiteral("15") << QStringLiteral("fix");
        QTest::newRow("0, another frame") << QStringLiteral("0") << QStringLiteral("select");
    }
    void tooShortDurationTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, then);
        Fixture f;
        f.Start({{F(0, 500), F(1, 500), F(2, 500)}});
        f.Select({0, 1}, 1);
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window));
        const int steps = f.form->UndoStack().count();
        QSpinBox* box = f.window->Duration;
        const auto type = [box](const QString& text) {
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, text);
        };

        type(typed);
        QTest::keyClick(box, Qt::Key_Return);
        const QString refused = QStringLiteral("コマの長さは 20 ms から 60000 ms までです。");
        QCOMPARE(f.window->NoteText(), refused);
        QCOMPARE(box->value(), typed.toInt());
        QCOMPARE(FramesText(f.Document().Animation()), QStringLiteral("0 1 2"));
        QCOMPARE(f.form->UndoStack().count(), steps);

        if (then == u"select") {
            f.Select({1}, 1); // one of the frames refused, alone, is another selection
            QVERIFY2(f.window->NoteText().isEmpty(), qPrintable(f.window->NoteText()));
        } else {
            type(QStringLiteral("12"));
            QCOMPARE(f.window->NoteText(), refused);
            type(QStringLiteral("40"));
            QVERIFY2(f.window->NoteText().isEmpty(), qPrintable(f.window->NoteText()));
            // Not set until asked.
            QCOMPARE(FramesText(f.Document().Animation()), QStringLiteral("0 1 2"));
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(FramesText(f.Document().Animation()), QStringLiteral("0:40 1:40 2"));
        }
    }

    // Why the animation cannot be played is a note about its frame: it stays
    // while that frame is selected and still cannot be played, and goes
    // when the frame can be (here, its letters taken away in the letter
    // box) or another frame is selected. A note about a file stays.
    void playNoteFollowsItsFrame() {
        Fixture f;
        f.Start({{F(0, 300), F(1, 20, "HI"), F(2, 300)}});
        f.window->Play->click();
        const QString problem = *display::AnimationProblem(f.Document().Animation());
        QVERIFY2(problem.startsWith(QStringLiteral("コマ 2 ")), qPrintable(problem));
        QCOMPARE(f.window->NoteText(), problem);
        f.Select({1}, 1);
        QCOMPARE(f.window->NoteText(), problem);
        f.Paint(4, 4); // a change that leaves it too short
        QCOMPARE(f.window->NoteText(), problem);
        f.LetterBox().Text2->setFocus();
        f.LetterBox().Text2->selectAll();
        QTest::keyClick(f.LetterBox().Text2, Qt::Key_Delete);
        QVERIFY(!f.Document().Animation().frames[1].letters);
        QVERIFY2(f.window->NoteText().isEmpty(), qPrintable(f.window->NoteText()));

        f.Undo(); // the letters back
        f.window->Play->click();
        QCOMPARE(f.window->NoteText(), problem);
        f.Select({2}, 2);
        QVERIFY2(f.window->NoteText().isEmpty(), qPrintable(f.window->NoteText()));

        f.form->ShowAnimationWindow(QStringLiteral("about a file"));
        f.Select({0}, 0);
        QCOMPARE(f.window->NoteText(), QStringLiteral("about a file"));
    }

    // An animated image opens in the window with what was found: its
    // frames, its length and the delays changed to fit.
    void openedImageTellsWhatWasFound() {
        Fixture f;
        const QString path = f.dir.filePath(QStringLiteral("blink.gif"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(testing::Gif(16, 16,
                                {{std::vector<bool>(256, true), 20},
                                 {std::vector<bool>(256, false), 7000},
                                 {std::vector<bool>(256, true), 0}}));
        file.close();
        f.window->close();
        f.answers << path;
        testing::Named<QAction>(*f.form, "Hiraku")->trigger();
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.Document().Animation().frames.size(), std::size_t{3});
        QCOMPARE(f.window->NoteText(),
                 QStringLiteral("コマ 3、長さ 60.3 秒。\n表示時間を変えたコマ 1 (10 ミリ秒以下は "
                                "100 ミリ秒に、ほかは 20 ミリ秒から 60 秒に収めました)。"));
    }

    // The animation is the document: saved as .mid with its durations and
    // as .syx with its pictures, opened again in the Animation window with
    // the note, after the question about unsaved changes, as one step.
    void documentRoundTrips_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("opened");
        QTest::newRow("mid") << QStringLiteral("anim.mid")
                             << QStringLiteral("0:100 1:250:HI 2:700");
        QTest::newRow("syx") << QStringLiteral("anim.syx") << QStringLiteral("0 1:500:HI 2");
    }
    void documentRoundTrips() {
        QFETCH(QString, name);
        QFETCH(QString, opened);

        Fixture f;
        const Animation animation{{F(0, 100), F(1, 250, "HI"), F(2, 700)}};
        f.Start(animation);
        const QString path = f.dir.filePath(name);
        f.answers << path;
        testing::Named<QAction>(*f.form, "Hozon")->trigger();
        QVERIFY(QFile::exists(path));
        QCOMPARE(f.form->Documents().State().FilePath(), path);
        QVERIFY(!f.form->Documents().State().IsChanged());
        QVERIFY(f.requests.back().filters.contains(QStringLiteral("MIDI ファイル (*.mid *.midi)")));

        // Another document in its place, then the file opened again: the
        // question names the frames that would be lost.
        f.Start({{F(5, 500), F(6, 500)}});
        f.window->close();
        f.answers << path;
        testing::Named<QAction>(*f.form, "Hiraku")->trigger();
        QCOMPARE(f.askedFrames, QList<int>{2});
        QCOMPARE(FramesText(f.Document().Animation()), opened);
        QCOMPARE(SelectionText(f.Document()), QStringLiteral("[0] 0"));
        QVERIFY(f.EditorsShowCurrentFrame());
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.form->Documents().State().FilePath(), path);
        QVERIFY(!f.form->Documents().State().IsChanged());
        if (name.endsWith(QStringLiteral(".syx"))) {
            // No durations in a .syx file: the note says so.
            QVERIFY(f.window->NoteText().contains(QStringLiteral("500")));
        }
        f.Undo();
        QCOMPARE(FramesText(f.Document().Animation()), QStringLiteral("5 6"));
    }

    // A file of one picture makes the document one frame again, in one
    // step: the frame the editors showed, with the file's picture.
    void onePictureFileMakesOneFrame() {
        Fixture f;
        f.Start({{F(0, 100), F(1, 250, "HI"), F(2, 700)}});
        f.Select({1}, 1);
        const QString path = f.dir.filePath(QStringLiteral("one.syx"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const xg::Bytes picture =
            display::PictureMessage(display::DisplayFormat::Xg, PictureNumber(7));
        file.write(reinterpret_cast<const char*>(picture.data()),
                   static_cast<qint64>(picture.size()));
        file.close();
        f.answers << path;
        testing::Named<QAction>(*f.form, "Hiraku")->trigger();
        QCOMPARE(FramesText(f.Document().Animation()), QStringLiteral("7:250:HI"));
        QVERIFY(f.EditorsShowCurrentFrame());
        QVERIFY(!f.form->Documents().State().IsChanged());
        f.Undo();
        QCOMPARE(FramesText(f.Document().Animation()), QStringLiteral("0:100 1:250:HI 2:700"));
        QCOMPARE(SelectionText(f.Document()), QStringLiteral("[1] 1"));
    }

    // Exporting writes every frame at its time; one frame, today's file.
    void exportWritesTheAnimation() {
        Fixture f;
        f.Start({{F(0, 100), F(1, 250, "HI")}});
        const QString path = f.dir.filePath(QStringLiteral("out.mid"));
        f.answers << path;
        testing::Named<QAction>(*f.form, "Kakidasu")->trigger();
        QVERIFY(QFile::exists(path));
        // Exporting does not make the file the document's.
        QVERIFY(f.form->Documents().State().FilePath().isEmpty());
        f.answers << path;
        testing::Named<QAction>(*f.form, "Hiraku")->trigger();
        QCOMPARE(FramesText(f.Document().Animation()), QStringLiteral("0:100 1:250:HI"));
    }
};

QTEST_MAIN(AnimationWindowTest)
#include "test_animation_window.moc"
