// SPDX-License-Identifier: GPL-3.0-or-later
// The plan of an animation's messages: each frame's picture at its start,
// letters only when they change, the resends that keep a long frame and
// lasting letters up, and the passes of a loop.

#include "display/animation.h"
#include "display/animation_plan.h"
#include "display/display_message.h"
#include "display/xg_display.h"
#include "support/numbered_frames.h"

#include <QTest>

#include <chrono>
#include <optional>

using namespace std::chrono_literals;
using display::Animation;
using display::Frame;

using testing::F;
using testing::PictureNumber;

namespace {

// `count` frames alike.
Animation Repeated(const Frame& frame, int count) {
    // Copies `frame` count times, so Repeated(F(0, 400, "HI"), 10) gives ten 400 ms frames
    // starting at 0, 400, … 3600. In the lasting-letters row, 1600 is the first start at or past
    // 1.5 s, and 3200 is the first start at or past 1600 + 1500.
    return Animation{std::vector<Frame>(static_cast<std::size_t>(count), frame)};
}

// "500 picture 1", "500 letters HI", "500 letters none", "2500 picture 0
// again": each message as what it carries, read back from its bytes, so
// the bytes are checked too.
QString Described(const display::PlannedMessage& message) {
    QString what;
    // The picture is recognised by matching it against PictureNumber for each column. If none
    // matches, n stays -1 and the line reads "picture -1", which fails any expected row. If
    // several match, the last column wins.
    if (const auto picture = display::DecodeXgBitmapMessage(message.bytes)) {
        int n = -1;
        for (int column = 0; column < display::kColumns; ++column) {
            if (*picture == PictureNumber(column)) {
                n = column;
            }
        }
        what = QStringLiteral("picture %1").arg(n);
    } else if (const auto letters = display::DecodeXgLettersMessage(message.bytes)) {
        // The message that clears the letters decodes to an empty text, so clearing reads as
        // "letters none".
        what = letters->letters.IsEmpty() ? QStringLiteral("letters none")
                                          : QStringLiteral("letters ") + letters->letters.Text();
    } else {
        what = QStringLiteral("something else");
    }
    // Cross-checks the planned kind against what the bytes decode to. A mismatch appends " (wrong
    // kind)", so the row's comparison fails visibly instead of passing on the bytes alone.
    const bool kindMatches =
        (message.kind == display::PlannedMessage::Kind::Picture) == what.startsWith(u"picture");
    // Prints the raw count of `at`. The expected rows therefore share its unit: a 500 ms first
    // frame puts the second picture at "500".
    return QStringLiteral("%1 %2%3%4")
        .arg(message.at.count())
        .arg(what, message.refresh ? QStringLiteral(" again") : QString(),
             kindMatches ? QString() : QStringLiteral(" (wrong kind)"));
}

} // namespace

// Registers Animation as a metatype so that QTest::addColumn<Animation> and QFETCH can carry it
// through the data table.
Q_DECLARE_METATYPE(Animation)

class AnimationPlanTest : public QObject {
    Q_OBJECT

private slots:
    // The passes planned one after another; with `lettersOnly`, only the
    // letter messages are listed.
    void plan_data() {
        QTest::addColumn<Animation>("animation");
        QTest::addColumn<int>("passes");
        QTest::addColumn<bool>("lettersOnly");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("each picture at its frame's start")
            << Animation{{F(0, 500), F(1, 300), F(2, 200)}} << 1 << false
            << QStringList{"0 picture 0", "500 picture 1", "800 picture 2"};
        // Traced: HI is sent at 0. Frame 1 keeps HI, so nothing goes at 500. YO goes at 1000.
        // Frame 3 has no text, so "letters none" goes at 1500. Frame 4 also has none, so nothing
        // more is sent.
        QTest::newRow("letters only when they change, cleared when they go")
            << Animation{{F(0, 500, "HI"), F(1, 500, "HI"), F(2, 500, "YO"), F(3, 500), F(4, 500)}}
            << 1 << false << QStringList{"0 picture 0",       "0 letters HI",    "500 picture 1",
                                         "1000 picture 2",    "1000 letters YO", "1500 picture 3",
                                         "1500 letters none", "2000 picture 4"};
        QTest::newRow("an empty text is no letters")
            << Animation{{F(0, 500), F(1, 500, "")}} << 1 << false
            << QStringList{"0 picture 0", "500 picture 1"};
        // A resend is due every 2500 after the frame's start, giving 2500 and 5000. The next would
        // fall at 7500, after frame 1 has already begun at 6000.
        QTest::newRow("a long frame is sent again every 2.5 s")
            << Animation{{F(0, 6000), F(1, 500)}} << 1 << false
            << QStringList{"0 picture 0", "2500 picture 0 again", "5000 picture 0 again",
                           "6000 picture 1"};
        QTest::newRow("and its letters with it")
            << Animation{{F(0, 6000, "HI")}} << 1 << false
            << QStringList{"0 picture 0",          "0 letters HI",
                           "2500 picture 0 again", "2500 letters HI again",
                           "5000 picture 0 again", "5000 letters HI again"};
        // 17.92 ms on the cable: at 5000 a resend ends at 5017.92.
        QTest::newRow("a resend still on the cable at the frame's end is left out")
            << Animation{{F(0, 5017), F(1, 500)}} << 1 << false
            << QStringList{"0 picture 0", "2500 picture 0 again", "5017 picture 1"};
        // Here the frame ends at 5018, after the resend at 5000 leaves the cable at 5017.92, so
        // that resend is kept.
        QTest::newRow("a resend off the cable by the end goes")
            << Animation{{F(0, 5018), F(1, 500)}} << 1 << false
            << QStringList{"0 picture 0", "2500 picture 0 again", "5000 picture 0 again",
                           "5018 picture 1"};
        // With the letters, 30.72 ms.
        QTest::newRow("the letters count for the resend's time on the cable")
            << Animation{{F(0, 5030, "HI"), F(1, 500, "HI")}} << 1 << true
            << QStringList{"0 letters HI", "2500 letters HI again", "5030 letters HI again"};

        // Letters that stay over short frames: from 1.5 s on they go with
        // the first picture whose frame has room for them (31 ms).
        QTest::newRow("lasting letters go again from 1.5 s on")
            << Repeated(F(0, 400, "HI"), 10) << 1 << true
            << QStringList{"0 letters HI", "1600 letters HI again", "3200 letters HI again"};
        // Frames start at 0, 1000, 1600, 1620 and 1650. Frame 1 starts before 1.5 s. Frames 2 (20
        // ms) and 3 (30 ms) are shorter than the 31 ms the letters need. So the letters go again
        // at 1650, with frame 4.
        QTest::newRow("not with a frame too short for them")
            << Animation{{F(0, 1000, "HI"), F(1, 600, "HI"), F(2, 20, "HI"), F(3, 30, "HI"),
                          F(4, 1000, "HI")}}
            << 1 << true << QStringList{"0 letters HI", "1650 letters HI again"};
        // Without room anywhere, at the latest: with the picture after which
        // they would be older than 2.5 s before the next one.
        Animation crowded = Repeated(F(0, 20, "HI"), 200);
        // A 100 ms first frame followed by 20 ms frames puts the pictures at 100 + 20k. At 2500 (k
        // = 120) the next picture is at 2520, when letters from 0 would be 2520 old. So they go
        // with the picture at 2500.
        crowded.frames.front().duration = 100ms;
        QTest::newRow("frames all too short: at the latest")
            << crowded << 1 << true << QStringList{"0 letters HI", "2500 letters HI again"};

        // A loop: the first frame's letters against the last frame's.
        QTest::newRow("letters again at the seam when the last frame had others")
            << Animation{{F(0, 500, "HI"), F(1, 500)}} << 2 << false
            << QStringList{"0 picture 0",      "0 letters HI",     "500 picture 1",
                           "500 letters none", "1000 picture 0",   "1000 letters HI",
                           "1500 picture 1",   "1500 letters none"};
        // Pass 1 starts at 1000 with frame 0, which has no letters, while the last frame showed
        // HI. So "letters none" goes at the seam.
        QTest::newRow("cleared at the seam when the first frame has none")
            << Animation{{F(0, 500), F(1, 500, "HI")}} << 2 << true
            << QStringList{"500 letters HI", "1000 letters none", "1500 letters HI"};
        // Four 1000 ms passes with HI throughout. Frames start every 500, and 1500 is the first
        // start at or past 1.5 s, then 3000.
        QTest::newRow("the same letters across the seam are kept up, not sent again")
            << Animation{{F(0, 500, "HI"), F(1, 500, "HI")}} << 4 << true
            << QStringList{"0 letters HI", "1500 letters HI again", "3000 letters HI again"};
    }
    void plan() {
        QFETCH(Animation, animation);
        QFETCH(int, passes);
        QFETCH(bool, lettersOnly);
        QFETCH(QStringList, expected);

        QStringList got;
        display::AnimationPlan plan = display::PlanFirstPass(animation);
        for (int pass = 0; pass < passes; ++pass) {
            if (pass > 0) {
                // Each later pass is planned from the plan of the pass before it, so the passes
                // have to be built in order.
                plan = display::PlanNextPass(animation, plan);
            }
            QCOMPARE(plan.pass, pass);
            QCOMPARE(plan.length, display::AnimationLength(animation));
            // For example, a 1000 ms animation has its pass 2 start at 2000.
            QCOMPARE(plan.start, pass * plan.length);
            for (const display::PlannedMessage& message : plan.messages) {
                // Every message must fall in its own pass's half-open window [start, start +
                // length).
                QVERIFY(message.at >= plan.start && message.at < plan.start + plan.length);
                // message.frame indexes animation.frames, and at() throws if that index is out of
                // range.
                const display::Frame& frame = animation.frames.at(std::size_t(message.frame));
                if (message.kind == display::PlannedMessage::Kind::Picture) {
                    // Picture bytes are checked against the XG bitmap message for every row,
                    // including rows that list only the letters.
                    QCOMPARE(message.bytes, display::XgBitmapMessage(frame.picture));
                }
                if (!lettersOnly || message.kind == display::PlannedMessage::Kind::Letters) {
                    got << Described(message);
                }
            }
        }
        QCOMPARE(got, expected);
    }

    // The pictures of a later pass are those of the first, a length later.
    void laterPassesRepeatThePictures() {
        // One frame has letters, a 2600 ms frame is long enough for a resend, and a 20 ms frame is
        // short. The length is 3320 ms.
        const Animation animation{{F(0, 700, "A"), F(1, 2600), F(2, 20)}};
        const display::AnimationPlan first = display::PlanFirstPass(animation);
        display::AnimationPlan later = first;
        // Four steps from the first plan reach pass 4.
        for (int pass = 1; pass <= 4; ++pass) {
            later = display::PlanNextPass(animation, later);
        }
        // The messages are taken by value, so shifting `at` leaves the plan untouched. Letters are
        // dropped, and only pictures are compared across passes.
        const auto pictures = [](const display::AnimationPlan& plan, std::chrono::milliseconds by) {
            std::vector<display::PlannedMessage> kept;
            for (display::PlannedMessage message : plan.messages) {
                if (message.kind == display::PlannedMessage::Kind::Picture) {
                    message.at -= by;
                    kept.push_back(message);
                }
            }
            return kept;
        };
        QCOMPARE(later.start, 4 * display::AnimationLength(animation));
        // Pass 4's pictures, moved back by 4 × 3320, must equal pass 0's pictures field for field.
        QCOMPARE(pictures(later, later.start), pictures(first, 0ms));
    }

    // In GS the plan is the same, message for message, in the GS messages;
    // letters are cleared with one space. A later pass keeps the format.
    void gsFormatHasTheSameTimesInGsMessages() {
        const Animation animation{{F(0, 700, "A"), F(1, 2600), F(2, 20, "B")}};
        display::AnimationPlan xg = display::PlanFirstPass(animation);
        // The XG plan uses the default format. The GS plan is asked for explicitly and compared
        // against it message by message.
        display::AnimationPlan gs = display::PlanFirstPass(animation, display::DisplayFormat::Gs);
        for (int pass = 0; pass < 2; ++pass) {
            QCOMPARE(gs.format, display::DisplayFormat::Gs);
            // Both plans must have the same number of messages, pairing them by index.
            QCOMPARE(gs.messages.size(), xg.messages.size());
            for (std::size_t i = 0; i < gs.messages.size(); ++i) {
                const display::PlannedMessage& g = gs.messages[i];
                const display::PlannedMessage& x = xg.messages[i];
                QCOMPARE(g.at, x.at);
                QCOMPARE(g.kind, x.kind);
                QCOMPARE(g.refresh, x.refresh);
                // The GS bytes are parsed back: they must read as a GS message with no fault.
                const auto reading = display::ReadDisplayMessage(g.bytes);
                QVERIFY(reading && !reading->fault);
                QCOMPARE(reading->format, display::DisplayFormat::Gs);
                if (g.kind == display::PlannedMessage::Kind::Picture) {
                    // The GS picture must match the one decoded from the XG message at the same
                    // index.
                    QCOMPARE(reading->picture, display::DecodeXgBitmapMessage(x.bytes));
                } else {
                    const auto letters = display::DecodeXgLettersMessage(x.bytes);
                    QVERIFY(letters && reading->letters);
                    // An empty XG text shows up as a single space in GS. Any other text must match
                    // exactly.
                    QCOMPARE(reading->letters->letters.Text(), letters->letters.IsEmpty()
                                                                   ? QStringLiteral(" ")
                                                                   : letters->letters.Text());
                }
            }
            // Both plans move to their next pass in step, so the second round of the loop compares
            // pass 1.
            xg = display::PlanNextPass(animation, xg);
            gs = display::PlanNextPass(animation, gs);
        }
    }
};

// Runs the test without a GUI application object.
QTEST_GUILESS_MAIN(AnimationPlanTest)
#include "test_animation_plan.moc"
