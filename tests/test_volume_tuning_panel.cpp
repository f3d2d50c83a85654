// SPDX-License-Identifier: GPL-3.0-or-later
// The master volume and master tuning controls on their tab page: places,
// start state, the tuning unit, and the messages that moving the bars and
// pressing the send buttons give, with and without sending at once.

#include "main_window/volume_tuning_panel.h"
#include "midi/master_messages.h"
#include "midi/transmitter.h"
#include "support/buffer_sender.h"
#include "support/recording_port.h"
#include "widgets/twips.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

using testing::RecordingPort;

namespace {

// The volume message expected with the volume bar at its top (value 0). It has the same bytes
// volumeBar builds, with 0x7F where that test puts the sent volume.
const xg::Bytes kVolumeTop{0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x11, 0x7F, 0xF7};
// The tuning message expected with the tuning bar at 1024, its start position; tuningBar builds
// the same frame around each row's four data bytes.
const xg::Bytes kTuneStart{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0xF7};

// A page holding the panel and the send-at-once check box, wired to a transmitter that records
// what it sends on a port. Each test builds its own, so the port's record starts empty.
struct Fixture {
    // The tuning unit defaults to 0, which shows cents, as startState checks.
    explicit Fixture(std::int16_t tuningUnit = 0) : unit(tuningUnit) {
        transmitter.SetDevice(0);
        ui::Place(&page, {0, 0, 5775, 3975});
        // The check box has page as its parent, so page owns and deletes it; the panel reaches it
        // only through the lambda below.
        check = new QCheckBox(QStringLiteral("そくざに送信"), &page);
        ui::Place(check, {300, 480, 1275, 195});
        // The panel reads the check box and the tuning unit through these lambdas on each call, so
        // a test can change f.unit or the check box after construction and the panel sees the new
        // value.
        panel = new ui::VolumeTuningPanel(
            &page, [this] { return check->isChecked(); }, [this] { return unit; }, sender, &page);
        page.show();
    }

    // What the main window's start-up does with the panel, in its order.
    void StartUp() {
        // The unit is applied first, so the display has its width and unit label before
        // MTun1_Change writes the text for the bar's start position.
        panel->ApplyTuningUnit();
        panel->MTun1_Change();
        // TuneWord is set by hand after the change handler; startState checks that it reads 1024
        // afterwards and that nothing was sent while the box was unchecked.
        panel->TuneWord = 1024;
        panel->SetHeadings();
    }

    std::int16_t unit; // the tuning unit in force, as the main window holds it
    // Members are declared in this order so the port exists before the transmitter that writes to
    // it, the transmitter before the sender, and msgBuf binds to a sender already built. The page
    // comes after them, so it and its children are destroyed before the sender.
    RecordingPort port;
    // What is sent, not when: no message waits for a cable.
    xg::Transmitter transmitter{port, xg::PacingSettings{.cablePacing = false}};
    testing::BufferSender sender{transmitter};
    // msgBuf refers into the sender, so tests see the bytes the sender last held; volumeBar and
    // tuningBar expect them to equal the one message sent.
    xg::Bytes& msgBuf = sender.msgBuf;
    QWidget page;
    QCheckBox* check;
    ui::VolumeTuningPanel* panel;
};

// Where a part of a scroll bar is drawn, in the bar's coordinates.
QRect PartOf(const QScrollBar* bar, QStyle::SubControl part) {
    // The option copies the bar's orientation, range, position, steps and appearance, so the style
    // returns the part's rectangle for the bar as it stands; a click aimed with stale values could
    // miss the arrow.
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// The ways a user moves a bar by one step or one page.
enum class Move { DownKey, UpKey, PageDownKey, PageUpKey, HomeKey, EndKey, LowerArrow, UpperArrow };

// Key clicks go to the bar itself; the arrow cases click the centre of the arrow's rectangle found
// by PartOf. LowerArrow is the add-line arrow, which raises the value on a bar that is not
// inverted.
void Apply(QScrollBar* bar, Move move) {
    switch (move) {
    case Move::DownKey:
        QTest::keyClick(bar, Qt::Key_Down);
        break;
    case Move::UpKey:
        QTest::keyClick(bar, Qt::Key_Up);
        break;
    case Move::PageDownKey:
        QTest::keyClick(bar, Qt::Key_PageDown);
        break;
    case Move::PageUpKey:
        QTest::keyClick(bar, Qt::Key_PageUp);
        break;
    case Move::HomeKey:
        QTest::keyClick(bar, Qt::Key_Home);
        break;
    case Move::EndKey:
        QTest::keyClick(bar, Qt::Key_End);
        break;
    case Move::LowerArrow:
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          PartOf(bar, QStyle::SC_ScrollBarAddLine).center());
        break;
    case Move::UpperArrow:
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          PartOf(bar, QStyle::SC_ScrollBarSubLine).center());
        break;
    }
}

// The event is built by hand so the held buttons travel with the move; the bar goes on dragging
// its thumb only while it sees the left button down. The local point is mapped to global for the
// event's screen position.
void MoveMouse(QWidget* widget, QPoint point, Qt::MouseButtons buttons) {
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

} // namespace

// Lets Move be a test data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Move)

class VolumeTuningPanelTest : public QObject {
    Q_OBJECT

private slots:
    // Every place is given in twips and turned into pixels with the page's logical DPI, so the
    // comparisons hold at any screen scaling.
    void layout() {
        Fixture f;
        ui::VolumeTuningPanel& p = *f.panel;
        const qreal dpi = ui::LogicalDpi(&f.page);
        QCOMPARE(p.Label1->geometry(), ui::TwipsRect(120, 840, 855, 375, dpi));
        QCOMPARE(p.Label2->geometry(), ui::TwipsRect(1080, 840, 975, 375, dpi));
        QCOMPARE(p.Mvol1->geometry(), ui::TwipsRect(420, 1260, 255, 1755, dpi));
        QCOMPARE(p.MTun1->geometry(), ui::TwipsRect(1440, 1260, 255, 1755, dpi));
        QCOMPARE(p.Mvol2->geometry(), ui::TwipsRect(360, 3120, 375, 270, dpi));
        QCOMPARE(p.MTun2->geometry(), ui::TwipsRect(1140, 3120, 675, 270, dpi));
        QCOMPARE(p.Label3->geometry(), ui::TwipsRect(1860, 3180, 375, 195, dpi));
        QCOMPARE(p.Command6->geometry(), ui::TwipsRect(240, 3420, 615, 315, dpi));
        QCOMPARE(p.Command7->geometry(), ui::TwipsRect(1260, 3420, 615, 315, dpi));
        QCOMPARE(p.Command6->text(), QStringLiteral("送信"));
        QCOMPARE(p.Command7->text(), QStringLiteral("送信"));
        // A sample of controls is checked for being children of the page itself, not of some
        // container inside the panel.
        for (QWidget* control : std::initializer_list<QWidget*>{p.Label1, p.Mvol1, p.Command7}) {
            QCOMPARE(control->parentWidget(), &f.page);
        }

        // One pixel thick, from one end to the other (the far end left out).
        const auto line = [dpi](int x1, int y1, int x2, int y2) {
            // Example: Line1 runs from (1020, 780) to (1020, 3720), 0 twips wide, so it comes out
            // one pixel wide and 2940 twips tall.
            const QRect ends = ui::TwipsRect(x1, y1, x2 - x1, y2 - y1, dpi);
            return QRect(ends.topLeft(),
                         QSize(std::max(ends.width(), 1), std::max(ends.height(), 1)));
        };
        QCOMPARE(p.Line1->geometry(), line(1020, 780, 1020, 3720));
        QCOMPARE(p.Line4->geometry(), line(2160, 780, 2160, 3720));
        QCOMPARE(p.Line3->geometry(), line(1680, 2160, 1800, 2160));
        QCOMPARE(p.Line1->frameShape(), QFrame::VLine);
        QCOMPARE(p.Line3->frameShape(), QFrame::HLine);
        // The lines let the mouse through to what lies under or beside them.
        const QPoint onLine3 = p.Line3->geometry().topLeft();
        // Line3 starts at 1680 twips across, inside MTun1's span of 1440 to 1695, so childAt
        // returning the bar there shows the line is skipped for mouse hits.
        QCOMPARE(f.page.childAt(onLine3), p.MTun1);
    }

    // Both bars run downward from 0 at the top. With tracking off, the value, and with it the
    // display and any message, changes only when a drag ends, which dragSendsOnceAtRelease relies
    // on. The page steps of 4 and 10 are the jumps the page-key rows expect.
    void bars() {
        Fixture f;
        const struct {
            QScrollBar* bar;
            int maximum, pageStep, start;
        } bars[] = {{f.panel->Mvol1, 127, 4, 0}, {f.panel->MTun1, 2047, 10, 1024}};
        for (const auto& b : bars) {
            QCOMPARE(b.bar->orientation(), Qt::Vertical);
            QCOMPARE(b.bar->minimum(), 0);
            QCOMPARE(b.bar->maximum(), b.maximum);
            QCOMPARE(b.bar->singleStep(), 1);
            QCOMPARE(b.bar->pageStep(), b.pageStep);
            QCOMPARE(b.bar->value(), b.start);
            QVERIFY(!b.bar->hasTracking());
            QVERIFY(!b.bar->invertedAppearance()); // smallest value at the top
            QVERIFY(b.bar->focusPolicy() & Qt::TabFocus);
        }
    }

    // hzMode is the tuning unit given to the fixture: 0 shows cents, 1 and 2 show hertz. The unit
    // label sits 45 twips past the display's end: 1140 + 555 + 45 = 1740 for cents, and 1140 + 675
    // + 45 = 1860 for hertz.
    void startState_data() {
        QTest::addColumn<int>("hzMode");
        QTest::addColumn<int>("displayWidth");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("unitLeft");
        QTest::addColumn<QString>("tuning");

        QTest::newRow("cents") << 0 << 555 << QStringLiteral("ｾﾝﾄﾞ") << 1740 << "+000.0";
        QTest::newRow("hertz") << 1 << 675 << QStringLiteral("Hz") << 1860 << "440.000";
        QTest::newRow("hand-edited 2 is hertz")
            << 2 << 675 << QStringLiteral("Hz") << 1860 << "440.000";
    }
    void startState() {
        QFETCH(int, hzMode);
        QFETCH(int, displayWidth);
        QFETCH(QString, unit);
        QFETCH(int, unitLeft);
        QFETCH(QString, tuning);

        Fixture f(static_cast<std::int16_t>(hzMode));
        ui::VolumeTuningPanel& p = *f.panel;
        // Before StartUp the panel shows its construction captions: short headings, 127, cents
        // text and an Hz label, whatever the unit.
        QCOMPARE(p.Label1->text(), QStringLiteral("MV"));
        QCOMPARE(p.Label2->text(), QStringLiteral("MT"));
        QCOMPARE(p.Mvol2->text(), QStringLiteral("127"));
        QCOMPARE(p.MTun2->text(), QStringLiteral("+000.0"));
        QCOMPARE(p.Label3->text(), QStringLiteral("Hz"));

        f.StartUp();
        const qreal dpi = ui::LogicalDpi(&f.page);
        QCOMPARE(p.MTun2->geometry(), ui::TwipsRect(1140, 3120, displayWidth, 270, dpi));
        QCOMPARE(p.Label3->text(), unit);
        QCOMPARE(p.Label3->geometry(), ui::TwipsRect(unitLeft, 3180, 375, 195, dpi));
        QCOMPARE(p.MTun2->text(), tuning);
        QCOMPARE(p.Mvol2->text(), QStringLiteral("127"));
        QCOMPARE(p.TuneWord, std::int16_t{1024});
        QCOMPARE(p.Label1->text(), QStringLiteral("マスター\n\rボリューム"));
        QCOMPARE(p.Label2->text(), QStringLiteral("マスター\n\rチューニング"));
        QVERIFY(f.port.calls.empty());
    }

    // The carriage return stays in the caption but is not drawn: the heading
    // looks exactly like its two lines joined by a line feed alone, and each
    // line fits its column.
    void headingsDrawTwoCleanLines() {
        Fixture f;
        f.StartUp();
        for (QLabel* heading : {f.panel->Label1, f.panel->Label2}) {
            // Each heading is split at the "\n\r" pair, and each line is measured against the
            // label's width.
            for (const QString& line : heading->text().split(QStringLiteral("\n\r"))) {
                QVERIFY2(heading->fontMetrics().horizontalAdvance(line) <= heading->width(),
                         qPrintable(line));
            }
            // The reference is a plain label with the carriage return removed and the same font,
            // alignment and geometry; the two grabbed images must match pixel for pixel.
            QLabel plain(QString(heading->text()).remove(u'\r'), &f.page);
            plain.setFont(heading->font());
            plain.setAlignment(heading->alignment());
            plain.setGeometry(heading->geometry());
            QCOMPARE(heading->grab().toImage(), plain.grab().toImage());
        }
    }

    // The widest texts of each display fit inside its frame, in both units.
    void displaysShowTheirTextsWhole_data() {
        QTest::addColumn<int>("hzMode");
        QTest::addColumn<QStringList>("texts");
        // The cents texts are the centre and the extremes at bar positions 0 and 2047. The hertz
        // texts are the extremes, as tuningBar's home and end rows show.
        QTest::newRow("cents") << 0 << QStringList{"+102.4", "-102.3", "+000.0"};
        QTest::newRow("hertz") << 1 << QStringList{"466.059", "415.398"};
    }
    void displaysShowTheirTextsWhole() {
        QFETCH(int, hzMode);
        QFETCH(QStringList, texts);
        Fixture f(static_cast<std::int16_t>(hzMode));
        f.StartUp();
        // The measure is contentsRect, the area inside any frame, so a text that fits only by
        // running over the border fails.
        const auto fits = [](const QLabel* display, const QString& text) {
            return display->fontMetrics().horizontalAdvance(text) <=
                   display->contentsRect().width();
        };
        for (const QString& text : texts) {
            QVERIFY2(fits(f.panel->MTun2, text), qPrintable(text));
        }
        QVERIFY(fits(f.panel->Mvol2, QStringLiteral("127")));
        QVERIFY(fits(f.panel->Label3, f.panel->Label3->text()));
    }

    // The tuning unit dialog's way: the layout changes at once, the text
    // only when the change handler runs, which also sends when at once.
    void unitChangeThenChangeHandler() {
        Fixture f;
        f.StartUp();
        // Position 1034 gives tune word 2048 - 1034 = 1014, shown as -001.0 in cents.
        f.panel->MTun1->setValue(1034);
        f.unit = 1;
        f.panel->ApplyTuningUnit();
        QCOMPARE(f.panel->Label3->text(), QStringLiteral("Hz"));
        // ApplyTuningUnit has already changed the label to Hz, yet the text stays in cents until
        // the handler rewrites it.
        QCOMPARE(f.panel->MTun2->text(), QStringLiteral("-001.0"));
        f.check->setChecked(true);
        f.panel->MTun1_Change();
        QCOMPARE(f.panel->MTun2->text(), QStringLiteral("439.752"));
        // With the box checked, the handler both rewrites the text in hertz and sends the tune
        // word for the current position.
        QCOMPARE(f.port.Sent(), std::vector<xg::Bytes>({xg::MasterTune(1014)}));

        // Back in cents, the label changes with ApplyTuningUnit, and the handler writes -001.0
        // again.
        f.unit = 0;
        f.panel->ApplyTuningUnit();
        f.panel->MTun1_Change(); // unchanged position: the same message again
        QCOMPARE(f.panel->Label3->text(), QStringLiteral("ｾﾝﾄﾞ"));
        QCOMPARE(f.panel->MTun2->text(), QStringLiteral("-001.0"));
        QCOMPARE(f.port.Sent(), std::vector<xg::Bytes>(2, xg::MasterTune(1014)));
    }

    void volumeBar_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<Move>("move");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("sentVolume");

        // The shown volume is 127 minus the bar value, and the sent volume is that shown number.
        // For example, bar 4 shows 123 and sends 0x7B; End puts the bar at 127, showing 0.
        QTest::newRow("down key") << 0 << Move::DownKey << 1 << "126" << 0x7E;
        QTest::newRow("lower arrow") << 0 << Move::LowerArrow << 1 << "126" << 0x7E;
        QTest::newRow("page down") << 0 << Move::PageDownKey << 4 << "123" << 0x7B;
        QTest::newRow("up key") << 64 << Move::UpKey << 63 << "64" << 0x40;
        QTest::newRow("upper arrow") << 64 << Move::UpperArrow << 63 << "64" << 0x40;
        QTest::newRow("end: bottom") << 64 << Move::EndKey << 127 << "0" << 0x00;
        QTest::newRow("home: top") << 64 << Move::HomeKey << 0 << "127" << 0x7F;
    }
    void volumeBar() {
        QFETCH(int, from);
        QFETCH(Move, move);
        QFETCH(int, to);
        QFETCH(QString, shown);
        QFETCH(int, sentVolume);

        // Each row runs twice on a fresh fixture, so the port starts empty. Without sending at
        // once nothing may reach the port; with it, exactly one message must.
        for (const bool atOnce : {false, true}) {
            Fixture f;
            // The start position is set before the box is checked, so placing the bar sends
            // nothing.
            f.panel->Mvol1->setValue(from);
            f.check->setChecked(atOnce);
            Apply(f.panel->Mvol1, move);
            QCOMPARE(f.panel->Mvol1->value(), to);
            QCOMPARE(f.panel->Mvol2->text(), shown);
            if (atOnce) {
                const xg::Bytes message{
                    0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x11, static_cast<std::uint8_t>(sentVolume),
                    0xF7};
                QCOMPARE(f.port.Sent(), std::vector<xg::Bytes>({message}));
                QCOMPARE(f.msgBuf, message);
            } else {
                QVERIFY(f.port.calls.empty());
            }
        }
    }

    void tuningBar_data() {
        QTest::addColumn<int>("hzMode");
        QTest::addColumn<int>("from");
        QTest::addColumn<Move>("move");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<xg::Bytes>("data");

        // The data bytes expected in the tuning message, named after the bar position they belong
        // to; dTop and dBottom belong to positions 0 and 2047.
        const xg::Bytes d1025{0x00, 0x03, 0x0F, 0x0F};
        const xg::Bytes d1034{0x00, 0x03, 0x0F, 0x06};
        const xg::Bytes d1014{0x00, 0x04, 0x00, 0x0A};
        const xg::Bytes dTop{0x00, 0x08, 0x00, 0x00};
        const xg::Bytes dBottom{0x00, 0x00, 0x00, 0x01};
        QTest::newRow("cents, down key") << 0 << 1024 << Move::DownKey << 1025 << "-000.1" << d1025;
        // In hertz, one step still shows 440.000 while the tune word and the message change, so
        // the display and the message are checked separately.
        QTest::newRow("hertz, down key")
            << 1 << 1024 << Move::DownKey << 1025 << "440.000" << d1025;
        QTest::newRow("cents, lower arrow")
            << 0 << 1024 << Move::LowerArrow << 1025 << "-000.1" << d1025;
        QTest::newRow("cents, page down")
            << 0 << 1024 << Move::PageDownKey << 1034 << "-001.0" << d1034;
        QTest::newRow("hertz, page down")
            << 1 << 1024 << Move::PageDownKey << 1034 << "439.752" << d1034;
        QTest::newRow("cents, page up")
            << 0 << 1024 << Move::PageUpKey << 1014 << "+001.0" << d1014;
        QTest::newRow("hertz, page up")
            << 1 << 1024 << Move::PageUpKey << 1014 << "440.248" << d1014;
        // The row starts at 1 because an arrow click moves only one step; from there one click
        // reaches the top, 0.
        QTest::newRow("cents, upper arrow to the top")
            << 0 << 1 << Move::UpperArrow << 0 << "+102.4" << dTop;
        QTest::newRow("hertz, home") << 1 << 1024 << Move::HomeKey << 0 << "466.059" << dTop;
        QTest::newRow("cents, end") << 0 << 1024 << Move::EndKey << 2047 << "-102.3" << dBottom;
        QTest::newRow("hertz, end") << 1 << 1024 << Move::EndKey << 2047 << "415.398" << dBottom;
    }
    void tuningBar() {
        QFETCH(int, hzMode);
        QFETCH(int, from);
        QFETCH(Move, move);
        QFETCH(int, to);
        QFETCH(QString, shown);
        QFETCH(xg::Bytes, data);

        for (const bool atOnce : {false, true}) {
            Fixture f(static_cast<std::int16_t>(hzMode));
            // StartUp runs first, so the unit is applied and the display has its cents or hertz
            // form before the move.
            f.StartUp();
            f.panel->MTun1->setValue(from);
            f.check->setChecked(atOnce);
            Apply(f.panel->MTun1, move);
            QCOMPARE(f.panel->MTun1->value(), to);
            QCOMPARE(f.panel->MTun2->text(), shown);
            // The tune word follows from the position as 2048 - to: 1034 gives 1014, 0 gives 2048,
            // and 2047 gives 1.
            QCOMPARE(f.panel->TuneWord, std::int16_t(2048 - to));
            if (atOnce) {
                const xg::Bytes message{0xF0, 0x43,       0x10,       0x4C,       0x00,       0x00,
                                        0x00, data.at(0), data.at(1), data.at(2), data.at(3), 0xF7};
                QCOMPARE(f.port.Sent(), std::vector<xg::Bytes>({message}));
                QCOMPARE(f.msgBuf, message);
            } else {
                QVERIFY(f.port.calls.empty());
            }
        }
    }

    // Dragging a thumb changes nothing until it is let go; then the bar
    // takes its new position and sends once.
    void dragSendsOnceAtRelease_data() {
        QTest::addColumn<bool>("tuning");
        QTest::newRow("volume") << false;
        QTest::newRow("tuning") << true;
    }
    void dragSendsOnceAtRelease() {
        QFETCH(bool, tuning);
        Fixture f;
        f.StartUp();
        f.check->setChecked(true);
        QScrollBar* bar = tuning ? f.panel->MTun1 : f.panel->Mvol1;
        QLabel* display = tuning ? f.panel->MTun2 : f.panel->Mvol2;
        const int start = bar->value();
        const QString before = display->text();

        // The thumb is grabbed at its centre, then moved down in five steps of 5 pixels, 25 pixels
        // in all.
        const QPoint grip = PartOf(bar, QStyle::SC_ScrollBarSlider).center();
        QTest::mousePress(bar, Qt::LeftButton, {}, grip);
        for (int dy = 5; dy <= 25; dy += 5) {
            MoveMouse(bar, grip + QPoint(0, dy), Qt::LeftButton);
        }
        // The thumb has moved but, with tracking off, the value has not, so there is no new text
        // and no message.
        QVERIFY(bar->sliderPosition() > start);
        QCOMPARE(bar->value(), start);
        QCOMPARE(display->text(), before);
        QVERIFY(f.port.calls.empty());

        QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(0, 25));
        const int end = bar->value();
        QVERIFY(end > start);
        // The expected message and text come from the same helpers applied to wherever the release
        // left the bar, so the test does not depend on how many values 25 pixels cover.
        const xg::Bytes expected =
            tuning ? xg::MasterTune(xg::TuneWordFromPosition(end)) : xg::MasterVolume(end);
        QCOMPARE(f.port.Sent(), std::vector<xg::Bytes>({expected}));
        QCOMPARE(display->text(), tuning ? xg::CentsText(xg::TuneWordFromPosition(end))
                                         : QString::number(127 - end));
    }

    // The send buttons send whatever Check says and leave the displays alone.
    void sendButtonsWithoutMovingTheBars() {
        Fixture f;
        f.StartUp();
        f.panel->TuneWord = 5; // recomputed from the bar by the button
        f.unit = 1;            // the display is not refreshed by the button
        // The tuning button is clicked first and the volume button second, with the box unchecked.
        // The port records both in click order, and msgBuf ends with the volume message, the last
        // one sent.
        QTest::mouseClick(f.panel->Command7, Qt::LeftButton);
        QTest::mouseClick(f.panel->Command6, Qt::LeftButton);
        QCOMPARE(f.port.Sent(), std::vector<xg::Bytes>({kTuneStart, kVolumeTop}));
        QCOMPARE(f.panel->TuneWord, std::int16_t{1024});
        QCOMPARE(f.panel->MTun2->text(), QStringLiteral("+000.0"));
        QCOMPARE(f.panel->Mvol2->text(), QStringLiteral("127"));
        QCOMPARE(f.msgBuf, kVolumeTop);

        // Checking the box changes nothing for the button: it sends the same tuning message once
        // more.
        f.check->setChecked(true);
        QTest::mouseClick(f.panel->Command7, Qt::LeftButton);
        QCOMPARE(f.port.Sent().size(), std::size_t{3});
        QCOMPARE(f.port.Sent().back(), kTuneStart);
    }

    void sendButtonsAfterMovingTheBars() {
        Fixture f;
        f.StartUp();
        // With the box unchecked, setValue moves the bars without sending.
        f.panel->Mvol1->setValue(100);
        f.panel->MTun1->setValue(2047);
        QVERIFY(f.port.calls.empty());
        f.panel->Mvol2->setText(QString()); // left alone by the button
        QTest::mouseClick(f.panel->Command6, Qt::LeftButton);
        QTest::mouseClick(f.panel->Command7, Qt::LeftButton);
        // Bar 100 sends volume 127 - 100 = 27 (0x1B); bar 2047 sends the bottom tuning data, as in
        // tuningBar's end rows.
        QCOMPARE(f.port.Sent(),
                 std::vector<xg::Bytes>(
                     {{0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x11, 0x1B, 0xF7},
                      {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0xF7}}));
        QCOMPARE(f.panel->Mvol2->text(), QString());
    }
};

// QTEST_MAIN builds the QApplication the widgets need, then runs each private slot in turn, with
// each data function's rows.
QTEST_MAIN(VolumeTuningPanelTest)
#include "test_volume_tuning_panel.moc"
