// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of an animation: the least duration the MIDI cable allows
// each frame, the note for one that cannot be shown, and the steps of the
// Animation window (add, duplicate, delete, move, set durations and
// letters), which refuse what would leave a frame too short.

#include "display/animation.h"
#include "display/animation_edit.h"
#include "support/numbered_frames.h"

#include <QTest>

#include <chrono>
#include <optional>

using namespace std::chrono_literals;
using display::Animation;
using display::Frame;
using display::FrameSelection;
using testing::Written;

namespace {

// "3/500/HI": picture 3 (the dot of column 3 in the top row), 500 ms,
// letters HI; "3/500": without letters. Frames apart by spaces.
Animation Frames(const QString& text) {
    // Each item is split on '/', so "1/500/" yields three parts with an empty third, and its
    // letters are built from an empty text.
    Animation animation;
    for (const QString& item : text.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(u'/');
        Frame frame;
        // Only the dot at column parts[0] of the top row is lit, so the number alone names the
        // picture.
        frame.picture.SetDot(parts.at(0).toInt(), 0, true);
        frame.duration = std::chrono::milliseconds(parts.at(1).toInt());
        if (parts.size() > 2) {
            frame.letters = display::Letters(parts.at(2));
        }
        animation.frames.push_back(frame);
    }
    return animation;
}

// Frame numbers in notes count from 1, so the frame at index 1 is reported as コマ 2. The least
// duration appears twice in the message: once as the cable time and once as the length asked for.
QString TooShort(int frame, int duration, int least) {
    return QStringLiteral("コマ %1 は短すぎます (%2 ms)。このコマのメッセージは MIDI ケーブルで "
                          "%3 ms かかるので、音源には表示できません。%3 ms 以上にしてください。")
        .arg(frame)
        .arg(duration)
        .arg(least);
}

} // namespace

// Registering the type lets FrameSelection be a QTest data column read back with QFETCH.
Q_DECLARE_METATYPE(FrameSelection)

class AnimationEditTest : public QObject {
    Q_OBJECT

private slots:
    // Bitmap 56 bytes (17.92 ms), letters 40 (12.8 ms), the letter message
    // without letters 8 (2.56 ms).
    void leastDuration_data() {
        QTest::addColumn<QString>("frames");
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("least");
        QTest::addColumn<bool>("gs");

        // A picture alone takes 17.92 ms on the cable, yet its least is the 20 ms floor of the
        // duration range.
        QTest::newRow("a picture alone: the shortest frame") << "0/500 1/500" << 1 << 20 << false;
        // New letters add 12.8 ms to the bitmap's 17.92 ms, making 30.72 ms, which rounds up to
        // 31.
        QTest::newRow("with new letters: 30.72 ms") << "0/500 1/500/HI" << 1 << 31 << false;
        // Letters equal to those of the frame before are not sent again, so only the bitmap
        // counts.
        QTest::newRow("with the same letters as before") << "0/500/HI 1/500/HI" << 1 << 20 << false;
        // Clearing sends the letter message without letters: 17.92 + 2.56 = 20.48 ms, rounded up
        // to 21.
        QTest::newRow("letters cleared: 20.48 ms") << "0/500/HI 1/500" << 1 << 21 << false;
        QTest::newRow("the first frame, with letters") << "0/500/HI 1/500/HI" << 0 << 31 << false;
        // The frames loop, so frame 0 follows frame 1; its lack of letters clears HI and needs 21.
        QTest::newRow("the first frame after the last in a loop")
            << "0/500 1/500/HI" << 0 << 21 << false;
        // "1/500/" carries empty letters, which clear HI just as no letters would, giving the same
        // 21.
        QTest::newRow("an empty text is no letters") << "0/500/HI 1/500/" << 1 << 21 << false;
        // GS: 74 bytes of dots (23.68 ms) and 40 ms after each Data Set;
        // letters "HI" are 12 bytes (3.84 ms), cleared letters 11 (3.52 ms).
        QTest::newRow("GS: a picture alone") << "0/500 1/500" << 1 << 64 << true;
        // 23.68 + 40 for the dots plus 3.84 + 40 for the letters make 107.52 ms, so 108. A picture
        // alone is 63.68, so 64.
        QTest::newRow("GS: with new letters") << "0/500 1/500/HI" << 1 << 108 << true;
        QTest::newRow("GS: the same letters") << "0/500/HI 1/500/HI" << 1 << 64 << true;
        // 23.68 + 40 + 3.52 + 40 = 107.2 ms, also rounded up to 108.
        QTest::newRow("GS: letters cleared") << "0/500/HI 1/500" << 1 << 108 << true;
    }
    void leastDuration() {
        QFETCH(QString, frames);
        QFETCH(int, frame);
        QFETCH(int, least);
        QFETCH(bool, gs);
        QCOMPARE(
            display::LeastDuration(Frames(frames), frame,
                                   gs ? display::DisplayFormat::Gs : display::DisplayFormat::Xg),
            std::chrono::milliseconds(least));
    }

    void animationProblem_data() {
        QTest::addColumn<QString>("frames");
        QTest::addColumn<QString>("note");

        // Every frame meets its least. Frame 0's HI follows the letterless last frame in the loop
        // and needs 31. Frame 1 repeats HI and needs 20. Frame 2 clears the letters and needs 21.
        QTest::newRow("fine") << "0/31/HI 1/20/HI 2/60000" << QString();
        QTest::newRow("no frames") << ""
                                   << "コマがありません。";
        QTest::newRow("too short for its letters") << "0/500 1/30/HI" << TooShort(2, 30, 31);
        // The frame at index 1 clears HI in 20 ms where 21 are needed. The note names only this
        // first failing frame.
        QTest::newRow("the first one that cannot be shown")
            << "0/500/HI 1/20 2/25/A" << TooShort(2, 20, 21);
        // 19 ms is outside 20 to 60000, so it gets the range note rather than the too-short one.
        QTest::newRow("below the range")
            << "0/500 1/19"
            << "コマ 2 の長さ (19 ms) が範囲を外れています。コマの長さは 20 ms "
               "から 60000 ms までです。";
        QTest::newRow("above the range")
            << "0/60001"
            << "コマ 1 の長さ (60001 ms) が範囲を外れています。コマの長さは 20 ms "
               "から 60000 ms までです。";
    }
    void animationProblem() {
        QFETCH(QString, frames);
        QFETCH(QString, note);
        // No problem comes back as nullopt, which is compared here as an empty string, as in the
        // "fine" row.
        QCOMPARE(display::AnimationProblem(Frames(frames)).value_or(QString()), note);
    }

    // Played in GS, a frame must also leave the module its 40 ms after each
    // Data Set; the note says so.
    void gsAnimationProblem() {
        // 60 ms covers what an XG frame needs, but GS needs 23.68 ms of dots plus 40 ms, which is
        // 63.68 rounded up to 64.
        const display::Animation animation = Frames(QStringLiteral("0/500 1/60"));
        QCOMPARE(display::AnimationProblem(animation), std::nullopt);
        QCOMPARE(
            display::AnimationProblem(animation, display::DisplayFormat::Gs).value_or(QString()),
            QStringLiteral("コマ 2 は短すぎます (60 ms)。GS の音源には、このコマのメッセージを "
                           "MIDI ケーブルで送り、次のメッセージまで 40 ms ずつ空けるのに 64 ms "
                           "かかります。64 ms 以上にしてください。"));
    }

    // Each step on the frames: what it makes of them and what it selects,
    // or why it is refused (then nothing changes). `number` is the current
    // frame, the place to move to or the duration; `letters` the letters
    // to set, "-" for none.
    void steps_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("frames");
        QTest::addColumn<FrameSelection>("selection");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("after");
        QTest::addColumn<FrameSelection>("selected");
        QTest::addColumn<QString>("refusal");

        // Four frames with distinct pictures and durations, so each row's after text shows where
        // every frame went.
        const QString four = QStringLiteral("0/100 1/200 2/300 3/400");
        const QString none = QStringLiteral("コマが選ばれていません。");
        using S = FrameSelection;

        // The copy of the current frame 1 goes right after it and becomes the selection.
        QTest::newRow("add: a copy after the current frame")
            << "add" << four << S{} << 1 << ""
            << "0/100 1/200 1/200 2/300 3/400" << S{2} << "";
        QTest::newRow("add after the last") << "add"
                                            << "0/100 1/200" << S{} << 1 << ""
                                            << "0/100 1/200 1/200" << S{2} << "";
        // In refused rows the selected column only carries the selection along, because steps()
        // compares selections only when nothing was refused.
        QTest::newRow("add: no such frame")
            << "add" << four << S{} << 4 << "" << four << S{4} << none;

        // The selection {2, 0} is taken in frame order: copies of 0 and then 2 go after frame 2,
        // the last selected, and land at indices 3 and 4.
        QTest::newRow("duplicate: copies after the last selected")
            << "duplicate" << four << S{2, 0} << 0 << ""
            << "0/100 1/200 2/300 0/100 2/300 3/400" << S{3, 4} << "";
        QTest::newRow("duplicate nothing")
            << "duplicate" << four << S{} << 0 << "" << four << S{} << none;

        // After frames 1 and 2 are deleted, index 1 holds frame 3, the one after the deleted run,
        // and it is selected.
        QTest::newRow("delete") << "delete" << four << S{1, 2} << 0 << ""
                                << "0/100 3/400" << S{1} << "";
        // With no frame after the deleted one, the new last frame is selected.
        QTest::newRow("delete the last") << "delete" << four << S{3} << 0 << ""
                                         << "0/100 1/200 2/300" << S{2} << "";
        QTest::newRow("delete them all")
            << "delete" << four << S{0, 1, 2, 3} << 0 << "" << four << S{0, 1, 2, 3}
            << "コマをすべて削除することはできません。1 コマは残ります。";
        QTest::newRow("delete one that is not there")
            << "delete" << four << S{2, 7} << 0 << "" << four << S{2, 7} << none;
        // Frame 1 needs 31 ms for its new letters but has 25, so the frames could not all be shown
        // before the step. Deleting it still goes through.
        QTest::newRow("delete a frame too short already") << "delete"
                                                          << "0/500 1/25/HI" << S{1} << 0 << ""
                                                          << "0/500" << S{0} << "";

        QTest::newRow("earlier") << "earlier" << four << S{2} << 0 << ""
                                 << "0/100 2/300 1/200 3/400" << S{1} << "";
        // Each selected frame swaps with the one before it: 1 and 3 trade places with 0 and 2.
        QTest::newRow("earlier, two apart") << "earlier" << four << S{1, 3} << 0 << ""
                                            << "1/200 0/100 3/400 2/300" << S{0, 2} << "";
        // Frames 2 and 3 move past frame 1 together and keep their order.
        QTest::newRow("earlier, a run as one") << "earlier" << four << S{2, 3} << 0 << ""
                                               << "0/100 2/300 3/400 1/200" << S{1, 2} << "";
        // The first frame in the selection refuses the whole step, even though frame 2 could move.
        QTest::newRow("the first cannot go earlier")
            << "earlier" << four << S{0, 2} << 0 << "" << four << S{0, 2}
            << "最初のコマはこれ以上前に移せません。";
        QTest::newRow("later, a run as one") << "later" << four << S{0, 1} << 0 << ""
                                             << "2/300 0/100 1/200 3/400" << S{1, 2} << "";
        QTest::newRow("the last cannot go later")
            << "later" << four << S{3} << 0 << "" << four << S{3}
            << "最後のコマはこれ以上後ろに移せません。";

        // For moveTo, number is a place in the old order: 3 means before frame 3, so frames 0 and
        // 1 land just before it.
        QTest::newRow("drag before a later frame") << "moveTo" << four << S{0, 1} << 3 << ""
                                                   << "2/300 0/100 1/200 3/400" << S{1, 2} << "";
        QTest::newRow("drag to the front") << "moveTo" << four << S{3} << 0 << ""
                                           << "3/400 0/100 1/200 2/300" << S{0} << "";
        // Place 4, after the last of four frames, is the end; place 5 is past it and refused.
        QTest::newRow("drag to the end") << "moveTo" << four << S{1} << 4 << ""
                                         << "0/100 2/300 3/400 1/200" << S{3} << "";
        QTest::newRow("drag beyond the end")
            << "moveTo" << four << S{1} << 5 << "" << four << S{1} << "そこへはコマを移せません。";

        // Every selected frame gets the same duration, and the others keep theirs.
        QTest::newRow("durations") << "duration" << four << S{0, 2} << 250 << ""
                                   << "0/250 1/200 2/250 3/400" << S{0, 2} << "";
        QTest::newRow("duration below the range")
            << "duration" << four << S{0} << 19 << "" << four << S{0}
            << "コマの長さは 20 ms から 60000 ms までです。";
        QTest::newRow("duration above the range")
            << "duration" << four << S{0} << 60001 << "" << four << S{0}
            << "コマの長さは 20 ms から 60000 ms までです。";
        // In the loop, frame 0's HI follows letterless frame 1, so it is new and needs 31 ms; 25
        // is refused.
        QTest::newRow("duration too short for new letters")
            << "duration"
            << "0/500/HI 1/500" << S{0} << 25 << ""
            << "0/500/HI 1/500" << S{0} << TooShort(1, 25, 31);

        // Moving a frame behind one without letters makes its letters new.
        QTest::newRow("a move that makes letters new in a short frame")
            << "earlier"
            << "0/500 1/500/HI 2/25/HI" << S{2} << 0 << ""
            << "0/500 1/500/HI 2/25/HI" << S{2} << TooShort(2, 25, 31);

        // For letters, number is the frame to change; the empty selection is not used, and that
        // frame becomes the selection.
        QTest::newRow("letters") << "letters" << four << S{} << 2 << "YO"
                                 << "0/100 1/200 2/300/YO 3/400" << S{2} << "";
        // "-" becomes nullopt, which takes the letters away.
        QTest::newRow("letters taken away") << "letters"
                                            << "0/100/HI 1/100" << S{} << 0 << "-"
                                            << "0/100 1/100" << S{0} << "";
        QTest::newRow("letters a short frame has no room for")
            << "letters"
            << "0/500 1/20" << S{} << 1 << "HI"
            << "0/500 1/20" << S{1} << TooShort(2, 20, 31);
        // Letters on the first frame have to be cleared in the 20 ms second.
        QTest::newRow("letters that the next frame has to clear")
            << "letters"
            << "0/500 1/20" << S{} << 0 << "HI"
            << "0/500 1/20" << S{0} << TooShort(2, 20, 21);
    }
    void steps() {
        QFETCH(QString, step);
        QFETCH(QString, frames);
        QFETCH(FrameSelection, selection);
        QFETCH(int, number);
        QFETCH(QString, letters);
        QFETCH(QString, after);
        QFETCH(FrameSelection, selected);
        QFETCH(QString, refusal);

        const Animation animation = Frames(frames);
        display::FrameEdit edit;
        // Each step reads only the columns it needs: add and letters take number as a frame, while
        // moveTo and duration take it as a place or milliseconds.
        if (step == u"add") {
            edit = display::AddFrameAfter(animation, number);
        } else if (step == u"duplicate") {
            edit = display::DuplicateFrames(animation, selection);
        } else if (step == u"delete") {
            edit = display::DeleteFrames(animation, selection);
        } else if (step == u"earlier") {
            edit = display::MoveFramesEarlier(animation, selection);
        } else if (step == u"later") {
            edit = display::MoveFramesLater(animation, selection);
        } else if (step == u"moveTo") {
            edit = display::MoveFramesTo(animation, selection, number);
        } else if (step == u"duration") {
            edit =
                display::SetFramesDuration(animation, selection, std::chrono::milliseconds(number));
        } else if (step == u"letters") {
            edit = display::SetFrameLetters(
                animation, number,
                letters == u"-" ? std::nullopt : std::optional(display::Letters(letters)));
        } else {
            // QFAIL returns from the test, so edit is never compared while still default.
            QFAIL("no such step");
        }

        QCOMPARE(edit.refusal, refusal);
        // Done() must agree with the refusal text: done exactly when no refusal was given.
        QCOMPARE(edit.Done(), refusal.isEmpty());
        // In refused rows, after equals the input, so a refused step must hand back the frames
        // unchanged.
        QCOMPARE(Written(edit.animation), after);
        if (refusal.isEmpty()) {
            QCOMPARE(edit.selection, selected);
            // A step done on frames that could all be shown leaves them so.
            if (!display::AnimationProblem(animation)) {
                QCOMPARE(display::AnimationProblem(edit.animation), std::nullopt);
            }
        }
    }
};

// The tests run under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(AnimationEditTest)
#include "test_animation_edit.moc"
