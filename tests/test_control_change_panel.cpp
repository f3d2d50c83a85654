// SPDX-License-Identifier: GPL-3.0-or-later
// The control change group, driven as a user drives it: entries chosen from
// the dropped-down list, the arrows of the value bar, the option buttons,
// the channel buttons and "送信", checked on the controls and on the
// messages that went out.

#include "main_window/control_change_panel.h"
#include "midi/control_change.h"
#include "midi/transmitter.h"
#include "support/buffer_sender.h"
#include "support/recording_port.h"
#include "support/transmitter_events.h"
#include "widgets/twips.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <memory>
#include <vector>

using testing::RecordingPort;
using Messages = std::vector<xg::Bytes>;

namespace {

const QString kNatural = QString(QChar(0x3000));
const QString kSharp = QString(QChar(0x266F));

struct Fixture {
    Fixture() {
        page = std::make_unique<QWidget>();
        ui::Place(page.get(), {0, 0, 5775, 3975});
        check = new QCheckBox(QStringLiteral("そくざに送信"), page.get());
        ui::Place(check, {300, 480, 1275, 195});
        transmitter.SetDevice(0);
        testing::OnEcho(transmitter, [this](const QString& text) { echoes << text; });
        panel = new ui::ControlChangePanel(
            page.get(), [this] { return check->isChecked(); }, sender, page.get());
        page->show();
    }

    // Start-up's last step; every test but the first wants the list filled.
    static std::unique_ptr<Fixture> Started() {
        auto f = std::make_unique<Fixture>();
        f->panel->FillControllerList();
        return f;
    }

    // Drops the list down and takes entry n with the Return key.
    void Choose(int n) {
        QComboBox* cc = panel->Cc;
        cc->showPopup();
        QAbstractItemView* list = cc->view();
        list->setCurrentIndex(cc->model()->index(n, 0));
        QTest::keyClick(list, Qt::Key_Return);
    }

    // A click on the upper or the lower arrow of the value bar.
    void UpperArrow() { QTest::mouseClick(panel->Ccv, Qt::LeftButton, {}, QPoint(8, 2)); }
    void LowerArrow() {
        QTest::mouseClick(panel->Ccv, Qt::LeftButton, {}, QPoint(8, panel->Ccv->height() - 3));
    }

    // A click on the round mark of an option button.
    static void Pick(QRadioButton* option) {
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    }

    static void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    std::unique_ptr<QWidget> page;
    QCheckBox* check;
    RecordingPort port;
    // What is sent, not when: no message waits for a cable.
    xg::Transmitter transmitter{port, xg::PacingSettings{.cablePacing = false}};
    testing::BufferSender sender{transmitter};
    xg::Bytes& msgBuf = sender.msgBuf;
    QStringList echoes;
    ui::ControlChangePanel* panel;
};

// What the value controls are: enabled states, position and text.
struct ValueState {
    bool valueBar;
    bool onOff;
    int position;
    QString text;
    bool operator==(const ValueState&) const = default;
};

ValueState StateOf(const ui::ControlChangePanel& panel) {
    return {panel.Text->isEnabled() && panel.Ccv->isEnabled(),
            panel.On1->isEnabled() && panel.Off->isEnabled(), panel.Ccv->value(),
            panel.Text->text()};
}

enum class Action { UpperArrow, LowerArrow, KeyUp, ChoosePanPot, OnAfterHold, OffAfterHold };

} // namespace

namespace QTest {
template <> char* toString(const ValueState& s) {
    return qstrdup(qPrintable(QStringLiteral("bar %1 on/off %2 position %3 text \"%4\"")
                                  .arg(s.valueBar)
                                  .arg(s.onOff)
                                  .arg(s.position)
                                  .arg(s.text)));
}
} // namespace QTest

Q_DECLARE_METATYPE(Messages)
Q_DECLARE_METATYPE(ValueState)
Q_DECLARE_METATYPE(Action)

class ControlChangePanelTest : public QObject {
    Q_OBJECT

private slots:
    void places_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inFrame");
        QTest::addColumn<QRect>("twips");
        const auto row = [](const char* name, bool inFrame, QRect twips) {
            QTest::newRow(name) << QString::fromLatin1(name) << inFrame << twips;
        };
        row("Label4", false, {3240, 840, 1035, 435});
        row("Label5", false, {2400, 1380, 975, 195});
        row("Command10", false, {2340, 1680, 735, 495});
        row("Frame3", false, {2340, 2280, 3255, 1455});
        row("Cc", true, {120, 240, 3015, 300});
        row("Text", true, {300, 600, 615, 255});
        row("Ccv", true, {960, 600, 255, 255});
        row("On1", true, {300, 1020, 855, 195});
        row("Off", true, {1440, 1020, 795, 195});
        row("Command8", true, {2460, 960, 615, 315});
        for (int i = 0; i < 16; ++i) {
            QTest::addRow("Ch%d", i) << QStringLiteral("Ch%1").arg(i) << false
                                     << QRect(3120 + 300 * (i % 8), i < 8 ? 1680 : 1920, 315, 255);
        }
    }
    void places() {
        QFETCH(QString, name);
        QFETCH(bool, inFrame);
        QFETCH(QRect, twips);
        Fixture f;
        auto* control = f.page->findChild<QWidget*>(name);
        QVERIFY(control);
        QCOMPARE(control->parentWidget(), inFrame ? f.panel->Frame3 : f.page.get());
        QCOMPARE(control->geometry(), ui::TwipsRect(twips.x(), twips.y(), twips.width(),
                                                    twips.height(), ui::LogicalDpi(control)));
    }

    void captions() {
        Fixture f;
        ui::ControlChangePanel& p = *f.panel;
        QCOMPARE(p.Label4->text(), QStringLiteral("コントロールチェンジ"));
        QCOMPARE(p.Label5->text(), QStringLiteral("チャンネル ："));
        QCOMPARE(p.Command10->text(), QStringLiteral("すべて"));
        QCOMPARE(p.Frame3->title(), QStringLiteral("位"));
        QCOMPARE(p.On1->text(), QStringLiteral("オン"));
        QCOMPARE(p.Off->text(), QStringLiteral("オフ"));
        QCOMPARE(p.Command8->text(), QStringLiteral("送信"));
        for (int i = 0; i < 16; ++i) {
            QCOMPARE(p.Ch.at(static_cast<std::size_t>(i))->text(), QString::number(i + 1));
        }
    }

    void startState() {
        Fixture f;
        ui::ControlChangePanel& p = *f.panel;
        const QString first = QStringLiteral("0   バンク セレクト MSB");
        QCOMPARE(p.Cc->count(), 0);
        QCOMPARE(p.Cc->currentText(), first);

        p.FillControllerList();
        QCOMPARE(p.Cc->count(), 128);
        for (int n = 0; n < 128; ++n) {
            QCOMPARE(p.Cc->itemText(n), xg::Controller(n).text);
        }
        QCOMPARE(p.Cc->currentIndex(), -1);
        QCOMPARE(p.Cc->currentText(), first);
        QVERIFY(p.Cc->isEditable());

        QCOMPARE(p.CcKind, xg::ValueKind::Plain);
        QCOMPARE(StateOf(p), (ValueState{true, false, 127, QStringLiteral("0")}));
        QVERIFY(p.Text->isReadOnly());
        QCOMPARE(p.Ccv->minimum(), 0);
        QCOMPARE(p.Ccv->maximum(), 127);
        QVERIFY(p.Off->isChecked());
        QVERIFY(!p.On1->isChecked());
        for (std::size_t i = 0; i < 16; ++i) {
            QVERIFY(p.Ch[i]->isCheckable());
            QCOMPARE(p.Ch[i]->isChecked(), i == 0);
        }
        QVERIFY(f.port.calls.empty());

        // At start "送信" sends controller 0, value 0 to channel 1.
        Fixture::Click(p.Command8);
        QCOMPARE(f.port.Sent(), Messages({{0xB0, 0x00, 0x00}}));
        QCOMPARE(f.msgBuf, xg::Bytes({0xB0, 0x00, 0x00}));
        QCOMPARE(f.echoes, QStringList{QStringLiteral("B0 00 00   (3バイト)")});
    }

    // The upper arrow raises the value, the lower one lowers it; the
    // keyboard does the same and the bar stops at its ends.
    void valueBarSteps() {
        auto f = Fixture::Started();
        ui::ControlChangePanel& p = *f->panel;
        f->LowerArrow(); // already at value 0
        QCOMPARE(p.Ccv->value(), 127);
        f->UpperArrow();
        f->UpperArrow();
        QCOMPARE(StateOf(p), (ValueState{true, false, 125, QStringLiteral("2")}));
        f->LowerArrow();
        QCOMPARE(p.Text->text(), QStringLiteral("1"));
        QTest::keyClick(p.Ccv, Qt::Key_Up);
        QCOMPARE(p.Text->text(), QStringLiteral("2"));
        QTest::keyClick(p.Ccv, Qt::Key_Home);
        QCOMPARE(p.Text->text(), QStringLiteral("127"));
        f->UpperArrow();
        QCOMPARE(p.Ccv->value(), 0);
        QVERIFY(f->port.calls.empty()); // not at once
        Fixture::Click(p.Command8);
        QCOMPARE(f->port.Sent(), Messages({{0xB0, 0x00, 0x7F}}));
    }

    void panPot() {
        auto f = Fixture::Started();
        ui::ControlChangePanel& p = *f->panel;
        f->Choose(10);
        QCOMPARE(p.Cc->currentIndex(), 10);
        QCOMPARE(p.CcKind, xg::ValueKind::Centred);
        QCOMPARE(StateOf(p), (ValueState{true, false, 63, QStringLiteral("0")}));
        Fixture::Click(p.Command8);
        QTest::keyClick(p.Ccv, Qt::Key_Home);
        QCOMPARE(p.Text->text(), QStringLiteral("63"));
        Fixture::Click(p.Command8);
        QTest::keyClick(p.Ccv, Qt::Key_End);
        QCOMPARE(p.Text->text(), QStringLiteral("-64"));
        Fixture::Click(p.Command8);
        QCOMPARE(f->port.Sent(),
                 Messages({{0xB0, 0x0A, 0x40}, {0xB0, 0x0A, 0x7F}, {0xB0, 0x0A, 0x00}}));
    }

    void portamentoControl() {
        auto f = Fixture::Started();
        ui::ControlChangePanel& p = *f->panel;
        f->Choose(84);
        QCOMPARE(p.CcKind, xg::ValueKind::Note);
        QCOMPARE(StateOf(p), (ValueState{true, false, 67, QStringLiteral("C ") + kNatural + "3"}));
        Fixture::Click(p.Command8);
        f->UpperArrow();
        QCOMPARE(p.Text->text(), QStringLiteral("C ") + kSharp + "3");
        Fixture::Click(p.Command8);
        QCOMPARE(f->port.Sent(), Messages({{0xB0, 0x54, 0x3C}, {0xB0, 0x54, 0x3D}}));
    }

    // A switch leaves the bar and the box as they were; the option buttons
    // give the value.
    void hold1() {
        auto f = Fixture::Started();
        ui::ControlChangePanel& p = *f->panel;
        f->UpperArrow();
        f->Choose(64);
        QCOMPARE(p.CcKind, xg::ValueKind::Switch);
        QCOMPARE(StateOf(p), (ValueState{false, true, 126, QStringLiteral("1")}));
        Fixture::Click(p.Command8);
        Fixture::Pick(p.On1);
        QVERIFY(p.On1->isChecked());
        QVERIFY(!p.Off->isChecked());
        Fixture::Click(p.Command8);
        QCOMPARE(f->port.Sent(), Messages({{0xB0, 0x40, 0x00}, {0xB0, 0x40, 0x7F}}));

        // The choice outlives other kinds and counts again for the next switch.
        f->Choose(7);
        QVERIFY(!p.On1->isEnabled());
        QVERIFY(p.On1->isChecked());
        f->Choose(65);
        f->port.calls.clear();
        Fixture::Click(p.Command8);
        QCOMPARE(f->port.Sent(), Messages({{0xB0, 0x41, 0x7F}}));
    }

    void allSoundOff() {
        auto f = Fixture::Started();
        ui::ControlChangePanel& p = *f->panel;
        f->Choose(10);
        f->UpperArrow();
        f->UpperArrow();
        f->UpperArrow();
        f->Choose(120);
        QCOMPARE(p.CcKind, xg::ValueKind::None);
        QCOMPARE(StateOf(p), (ValueState{false, false, 127, QStringLiteral("3")}));
        Fixture::Click(p.Command8);
        QCOMPARE(f->port.Sent(), Messages({{0xB0, 0x78, 0x00}}));
    }

    // A number without a name keeps the kind, and its enabled states, and
    // resets the bar for that kind. The bar is moved to its top before and
    // after the named entry is chosen, and "オン" picked, so that a reset shows.
    void bareNumbersKeepTheKind_data() {
        QTest::addColumn<int>("named");
        QTest::addColumn<int>("bare");
        QTest::addColumn<int>("kind");
        QTest::addColumn<ValueState>("state");
        QTest::addColumn<int>("value");
        QTest::newRow("3 at start") << -1 << 3 << 0 << ValueState{true, false, 127, "0"} << 0x00;
        QTest::newRow("3 after pan pot")
            << 10 << 3 << 1 << ValueState{true, false, 63, "0"} << 0x40;
        QTest::newRow("88 after portamento control")
            << 84 << 88 << 2 << ValueState{true, false, 67, "C " + kNatural + "3"} << 0x3C;
        QTest::newRow("68 after hold 1")
            << 64 << 68 << 5 << ValueState{false, true, 0, "127"} << 0x7F;
        QTest::newRow("122 after all sound off")
            << 120 << 122 << 3 << ValueState{false, false, 127, "127"} << 0x00;
    }
    void bareNumbersKeepTheKind() {
        QFETCH(int, named);
        QFETCH(int, bare);
        QFETCH(int, kind);
        QFETCH(ValueState, state);
        QFETCH(int, value);
        auto f = Fixture::Started();
        ui::ControlChangePanel& p = *f->panel;
        QTest::keyClick(p.Ccv, Qt::Key_Home);
        if (named >= 0) {
            f->Choose(named);
        }
        QTest::keyClick(p.Ccv, Qt::Key_Home); // ignored while the bar is disabled
        Fixture::Pick(p.On1);                 // ignored while the buttons are disabled
        f->Choose(bare);
        QCOMPARE(p.Cc->currentIndex(), bare);
        QCOMPARE(static_cast<int>(p.CcKind), kind);
        QCOMPARE(StateOf(p), state);
        f->port.calls.clear();
        Fixture::Click(p.Command8);
        QCOMPARE(f->port.Sent(), Messages({{0xB0, static_cast<std::uint8_t>(bare),
                                            static_cast<std::uint8_t>(value)}}));
    }

    // Every choice, also of the entry already chosen, resets the bar.
    void choosingTheSameEntryAgain() {
        auto f = Fixture::Started();
        ui::ControlChangePanel& p = *f->panel;
        f->Choose(10);
        f->UpperArrow();
        QCOMPARE(p.Text->text(), QStringLiteral("1"));
        f->Choose(10);
        QCOMPARE(StateOf(p), (ValueState{true, false, 63, QStringLiteral("0")}));
    }

    // When the bar already stands where the choice puts it, the box still
    // shows the value in the new kind's form, and nothing is sent.
    void choiceWithTheBarAlreadyInPlace() {
        auto f = Fixture::Started();
        ui::ControlChangePanel& p = *f->panel;
        f->check->setChecked(true);
        f->Choose(0);
        QVERIFY(f->port.calls.empty());
        f->Choose(10);
        for (int i = 0; i < 4; ++i) {
            f->LowerArrow();
        }
        QCOMPARE(StateOf(p), (ValueState{true, false, 67, QStringLiteral("-4")}));
        f->port.calls.clear();
        f->echoes.clear();
        f->Choose(84);
        QCOMPARE(p.Text->text(), QStringLiteral("C ") + kNatural + "3");
        QVERIFY(f->port.calls.empty());
        QVERIFY(f->echoes.isEmpty());
        Fixture::Click(p.Command8);
        QCOMPARE(f->port.Sent(), Messages({{0xB0, 0x54, 0x3C}}));
    }

    // Changes of the value, clicks on "オン" and "オフ" and a choice that
    // moves the bar send only while "そくざに送信" is ticked.
    void sendAtOnce_data() {
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("atOnce");
        QTest::addColumn<Messages>("sent");
        const auto rows = [](const char* name, Action action, const Messages& sent) {
            QTest::addRow("%s, at once", name) << action << true << sent;
            QTest::addRow("%s, not at once", name) << action << false << Messages{};
        };
        rows("upper arrow", Action::UpperArrow, {{0xB0, 0x00, 0x01}, {0xB3, 0x00, 0x01}});
        rows("lower arrow at the bottom", Action::LowerArrow, {});
        rows("up key", Action::KeyUp, {{0xB0, 0x00, 0x01}, {0xB3, 0x00, 0x01}});
        rows("choosing pan pot", Action::ChoosePanPot, {{0xB0, 0x0A, 0x40}, {0xB3, 0x0A, 0x40}});
        rows("オン", Action::OnAfterHold, {{0xB0, 0x40, 0x7F}, {0xB3, 0x40, 0x7F}});
        rows("オフ, already chosen", Action::OffAfterHold,
             {{0xB0, 0x40, 0x00}, {0xB3, 0x40, 0x00}});
    }
    void sendAtOnce() {
        QFETCH(Action, action);
        QFETCH(bool, atOnce);
        QFETCH(Messages, sent);
        auto f = Fixture::Started();
        ui::ControlChangePanel& p = *f->panel;
        Fixture::Click(p.Ch[3]);
        if (action == Action::OnAfterHold || action == Action::OffAfterHold) {
            f->Choose(64);
        }
        if (atOnce) {
            Fixture::Click(f->check); // sends nothing by itself
        }
        QVERIFY(f->port.calls.empty());
        switch (action) {
        case Action::UpperArrow:
            f->UpperArrow();
            break;
        case Action::LowerArrow:
            f->LowerArrow();
            break;
        case Action::KeyUp:
            QTest::keyClick(p.Ccv, Qt::Key_Up);
            break;
        case Action::ChoosePanPot:
            f->Choose(10);
            break;
        case Action::OnAfterHold:
            Fixture::Pick(p.On1);
            break;
        case Action::OffAfterHold:
            Fixture::Pick(p.Off);
            break;
        }
        QCOMPARE(f->port.Sent(), sent);
        QCOMPARE(f->echoes.size(), static_cast<qsizetype>(sent.size()));
    }

    void channels() {
        auto f = Fixture::Started();
        ui::ControlChangePanel& p = *f->panel;
        f->check->setChecked(true);
        Fixture::Click(p.Ch[0]); // unticks: the box toggles, nothing is sent
        QVERIFY(!p.Ch[0]->isChecked());
        Fixture::Click(p.Command8);
        QVERIFY(f->port.calls.empty());
        QVERIFY(f->echoes.isEmpty());

        Fixture::Click(p.Ch[5]);
        Fixture::Click(p.Ch[12]);
        Fixture::Click(p.Command10);
        for (QPushButton* box : p.Ch) {
            QVERIFY(box->isChecked());
        }
        Fixture::Click(p.Command10); // none is ever unticked
        for (QPushButton* box : p.Ch) {
            QVERIFY(box->isChecked());
        }
        QVERIFY(f->port.calls.empty());

        Fixture::Click(p.Command8);
        Messages all;
        for (std::uint8_t status = 0xB0; status <= 0xBF; ++status) {
            all.push_back({status, 0x00, 0x00});
        }
        QCOMPARE(f->port.Sent(), all);
        QCOMPARE(f->echoes.size(), qsizetype{16});
        QCOMPARE(f->echoes.last(), QStringLiteral("BF 00 00   (3バイト)"));
        QCOMPARE(f->msgBuf, xg::Bytes({0xBF, 0x00, 0x00}));
    }

    // What the user does while a message is on its way counts for the
    // messages still to come.
    void controlsReadAnewForEveryChannel() {
        auto f = Fixture::Started();
        ui::ControlChangePanel& p = *f->panel;
        Fixture::Click(p.Ch[2]);
        Fixture::Click(p.Ch[3]);
        bool done = false;
        // Clicked while the first message is inside the port.
        f->port.onSend = [&] {
            if (!done) {
                done = true;
                Fixture::Click(p.Ch[2]);
                f->UpperArrow();
            }
        };
        Fixture::Click(p.Command8);
        QCOMPARE(f->port.Sent(), Messages({{0xB0, 0x00, 0x00}, {0xB3, 0x00, 0x01}}));
    }
};

QTEST_MAIN(ControlChangePanelTest)
#include "test_control_change_panel.moc"
