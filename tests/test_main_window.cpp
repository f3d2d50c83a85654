// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its layout, the System On buttons and their keys,
// the end of the program, the help item and the start-up from Data.ini.

#include "dialogs/help_window.h"
#include "display/display_keep_alive.h"
#include "display/gs_display.h"
#include "display/xg_display.h"
#include "main_window/bitmap_editor.h"
#include "main_window/control_change_panel.h"
#include "main_window/display_text_sender.h"
#include "main_window/document_actions.h"
#include "main_window/main_window.h"
#include "main_window/send_log_window.h"
#include "main_window/sequencer_transport.h"
#include "main_window/volume_tuning_panel.h"
#include "midi/system_on.h"
#include "midi/transmitter.h"
#include "settings/app_settings.h"
#include "settings/ini.h"
#include "support/modal.h"
#include "support/named_child.h"
#include "support/recording_port.h"
#include "widgets/tab_container.h"
#include "widgets/twips.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>
#include <utility>
#include <vector>

using testing::RecordingPort;

// This lets data rows carry the mapper connections the recording port reports. An empty optional
// means the port does not say, and an empty list means nothing is connected.
Q_DECLARE_METATYPE(std::optional<QStringList>)

using namespace std::chrono_literals;

namespace {

// A main window over a recording port, in a folder of its own whose
// Data.ini holds the given text (no file at all for a null text).
struct Fixture {
    // The default text picks device 0 and Mtun=0, the cents unit. A null QByteArray() writes no
    // file at all. If the file cannot be opened, nothing is written and the fixture carries on as
    // if there were no file.
    explicit Fixture(const QByteArray& dataIni = "[MIDI]\nDevs=0\nMtun=0\n") {
        if (!dataIni.isNull()) {
            QFile file(dir.filePath(QStringLiteral("Data.ini")));
            if (file.open(QIODevice::WriteOnly)) {
                file.write(dataIni);
            }
        }
        // This reads the same folder apart from the window's AppSettings, so tests see what was
        // actually stored on disk and not what the window holds in memory.
        settings = std::make_unique<ini::Settings>(ini::AppFolderFrom(dir.path()));
        appSettings = std::make_unique<settings::AppSettings>(ini::AppFolderFrom(dir.path()));
        // The window is built last, from the transmitter and AppSettings above. Because the
        // unique_ptr members are declared after dir, port and transmitter, the window is destroyed
        // before them and never outlives the port it sends through.
        form = std::make_unique<ui::Form1>(transmitter, *appSettings);
        // This is taken before SetPacing below overrides it, so startUpAppliesThePacing can check
        // what the window derived from Data.ini.
        pacingAtStart = transmitter.Pacing();
        // What is sent, not when: no message waits for a cable (the window
        // has applied Data.ini's pacing).
        transmitter.SetPacing({.cablePacing = false});
    }

    // The folder is declared first so it outlives both settings objects that read and write inside
    // it. It is removed when the fixture ends.
    QTemporaryDir dir;
    RecordingPort port;
    // The transmitter keeps a reference to the port, so the port must be declared, and therefore
    // built, before it.
    xg::Transmitter transmitter{port};
    std::unique_ptr<ini::Settings> settings; // the file as stored, read directly
    std::unique_ptr<settings::AppSettings> appSettings;
    std::unique_ptr<ui::Form1> form;
    // The pacing the window gave the transmitter when it started.
    xg::PacingSettings pacingAtStart;
};

// This converts a rectangle given in twips into pixels at the window's logical DPI. A twip is
// 1/1440 inch, so at 96 DPI the client size 5985 × 4800 twips comes to 399 × 320 pixels.
QRect Twips(const ui::Form1& form, int left, int top, int width, int height) {
    return ui::TwipsRect(left, top, width, height, ui::LogicalDpi(&form));
}

} // namespace

// Each slot builds its own Fixture, so no window, port or Data.ini is shared between tests.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void windowAndControlsSitWhereTheyBelong() {
        Fixture f;
        ui::Form1& form = *f.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QCOMPARE(form.windowTitle(), QStringLiteral("Zunovar"));
        QCOMPARE(form.centralWidget()->size(), Twips(form, 0, 0, 5985, 4800).size());
        // The client area starts directly under the menu bar, with no toolbar between them.
        QCOMPARE(form.centralWidget()->y(), form.menuBar()->height());
        // Equal minimum and maximum sizes fix the window's size. Only the close button is offered;
        // there is no minimize or maximize.
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);

        // These rectangles are relative to the client area, because the tab container and the
        // buttons are children of the central widget.
        QCOMPARE(testing::Named<ui::TabContainer>(form, "SSTab1")->geometry(),
                 Twips(form, 120, 120, 5775, 3975));
        QCOMPARE(testing::Named<QPushButton>(form, "Command1")->geometry(),
                 Twips(form, 120, 4200, 1575, 495));
        QCOMPARE(testing::Named<QPushButton>(form, "Command3")->geometry(),
                 Twips(form, 1800, 4200, 1695, 495));
        QCOMPARE(testing::Named<QPlainTextEdit>(form, "Text1")->geometry(),
                 Twips(form, 3720, 4200, 2175, 495));
        QCOMPARE(testing::Named<QPushButton>(form, "Command1")->text(),
                 QStringLiteral("XGシステムON (&X)"));
        QCOMPARE(testing::Named<QPushButton>(form, "Command3")->text(),
                 QStringLiteral("GMシステムON (&G)"));
        QVERIFY(testing::Named<QPlainTextEdit>(form, "Text1")->toPlainText().isEmpty());
        QVERIFY(!testing::Named<QPlainTextEdit>(form, "Text1")->isReadOnly());
        // The echo box uses a 9-point font and stays editable, even though the window writes the
        // sent bytes into it.
        QCOMPARE(testing::Named<QPlainTextEdit>(form, "Text1")->font().pointSize(), 9);

        // Three tabs; a page covers the container, tab row included, so a
        // control's place on a tab is its offset from the container's corner.
        QCOMPARE(testing::Named<ui::TabContainer>(form, "SSTab1")->Count(), 3);
        // The three tab captions in order; the first tab is current at start.
        QCOMPARE(testing::Named<ui::TabContainer>(form, "SSTab1")->TabBar()->tabText(0),
                 QStringLiteral("ディスプレー"));
        QCOMPARE(testing::Named<ui::TabContainer>(form, "SSTab1")->TabBar()->tabText(1),
                 QStringLiteral("その他"));
        QCOMPARE(testing::Named<ui::TabContainer>(form, "SSTab1")->TabBar()->tabText(2),
                 QStringLiteral("シーケンサー"));
        QCOMPARE(testing::Named<ui::TabContainer>(form, "SSTab1")->CurrentIndex(), 0);
        for (int i = 0; i < 3; ++i) {
            // Every page fills the container's whole rectangle, but only the current page is
            // visible.
            QCOMPARE(testing::Named<ui::TabContainer>(form, "SSTab1")->Page(i)->geometry(),
                     testing::Named<ui::TabContainer>(form, "SSTab1")->rect());
            QCOMPARE(testing::Named<ui::TabContainer>(form, "SSTab1")->Page(i)->isVisible(),
                     i == 0);
        }
        // The tab row is clear of the controls, which lie 480 twips down or more.
        QVERIFY(testing::Named<ui::TabContainer>(form, "SSTab1")->TabBar()->height() <=
                Twips(form, 0, 480, 0, 0).y());

        // A click at the centre of the third tab's rectangle selects it. That page becomes visible
        // and the first one is hidden.
        QTest::mouseClick(
            testing::Named<ui::TabContainer>(form, "SSTab1")->TabBar(), Qt::LeftButton, {},
            testing::Named<ui::TabContainer>(form, "SSTab1")->TabBar()->tabRect(2).center());
        // The index changes at once on the click, with no event loop wait needed.
        QCOMPARE(testing::Named<ui::TabContainer>(form, "SSTab1")->CurrentIndex(), 2);
        QVERIFY(testing::Named<ui::TabContainer>(form, "SSTab1")->Page(2)->isVisible());
        QVERIFY(!testing::Named<ui::TabContainer>(form, "SSTab1")->Page(0)->isVisible());
    }

    // The window is never shown here, because the display tab's two frames exist as soon as the
    // window is built. The other tabs are only made when first shown.
    void displayTabHoldsBothFramesReadyAtStart() {
        Fixture f;
        ui::Form1& form = *f.form;
        QCOMPARE(testing::Named<ui::BitmapEditor>(form, "Frame1")->parentWidget(),
                 testing::Named<ui::TabContainer>(form, "SSTab1")->Page(0));
        // These rectangles are relative to the page, which starts at the container's corner, so
        // the 480-twip top clears the tab row.
        QCOMPARE(testing::Named<ui::BitmapEditor>(form, "Frame1")->geometry(),
                 Twips(form, 120, 480, 2535, 3375));
        QCOMPARE(testing::Named<ui::DisplayTextSender>(form, "Frame2")->parentWidget(),
                 testing::Named<ui::TabContainer>(form, "SSTab1")->Page(0));
        QCOMPARE(testing::Named<ui::DisplayTextSender>(form, "Frame2")->geometry(),
                 Twips(form, 2760, 480, 2895, 3375));
        // The bitmap editor starts with its last cell at 0.
        QCOMPARE(testing::Named<ui::BitmapEditor>(form, "Frame1")->LastCell(), 0);
        QString guide = display::LettersGuide();
        // The guide text uses CRLF line breaks while QPlainTextEdit returns plain LF, so the
        // expected text is normalised before comparing.
        guide.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(testing::Named<ui::DisplayTextSender>(form, "Frame2")->Text3->toPlainText(),
                 guide);
    }

    void displayTabAccessKeys() {
        Fixture f;
        ui::Form1& form = *f.form;
        form.show();
        form.activateWindow();
        // Access keys need the window to be active, not just exposed.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Alt+B sends one 56-byte message. QTRY waits because an access key first shows its button
        // pressed and only then acts.
        QTest::keyClick(&form, Qt::Key_B, Qt::AltModifier);
        QTRY_COMPARE(f.port.Sent().size(), std::size_t{1});
        QCOMPARE(f.port.Sent().back().size(), std::size_t{56});
        QTest::keyClick(&form, Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(f.port.Sent().size(), std::size_t{2});
        // Alt+T sends the letters message built from empty letters.
        QCOMPARE(f.port.Sent().back(), display::XgLettersMessage(display::Letters(u"")));
        // The echo ends with the byte count: "  (40バイト)" is two spaces, the parenthesis, two
        // digits, three kana and the closing parenthesis, which makes 9 characters.
        QCOMPARE(testing::Named<QPlainTextEdit>(form, "Text1")->toPlainText().right(9),
                 QStringLiteral("  (40バイト)"));
    }

    // Both display frames send by the window's one road, like every other
    // panel's. The picture and letters set through the window are the ones
    // sent.
    void displayFramesSendThroughTheWindow() {
        Fixture f;
        ui::Form1& form = *f.form;
        display::Picture picture;
        // Dots are set at the opposite corners (0,0) and (15,15), so a mix-up of rows and columns
        // or a flip would change the message.
        picture.SetDot(0, 0, true);
        picture.SetDot(15, 15, true);
        // SetPicture only places the picture in the editor; Picture() reads back the same dots.
        form.SetPicture(picture);
        QVERIFY(f.port.Sent().empty()); // not ticked: nothing sent yet
        QVERIFY(form.Picture() == picture);
        // Clicking the editor's Bitmap button sends exactly one message, built from the picture
        // set through the window.
        QTest::mouseClick(testing::Named<ui::BitmapEditor>(form, "Frame1")->Bitmap, Qt::LeftButton);
        QCOMPARE(f.port.Sent(), std::vector<xg::Bytes>{display::XgBitmapMessage(picture)});

        // Letters hold a line break. Text() returns it unchanged and the send uses these same
        // letters.
        form.SetLetters(display::Letters(u"AB\nC"));
        QCOMPARE(form.Letters().Text(), QStringLiteral("AB\nC"));
        QTest::mouseClick(testing::Named<ui::DisplayTextSender>(form, "Frame2")->Command4,
                          Qt::LeftButton);
        QCOMPARE(f.port.Sent().back(), display::XgLettersMessage(display::Letters(u"AB\nC")));
    }

    // With GS chosen in the View menu, every display road of the window
    // sends GS messages: the send buttons, the letters' clear, the
    // keep-alive; the choice is stored, and read back at the next start.
    void gsFormatReachesEveryDisplayRoad() {
        Fixture f;
        ui::Form1& form = *f.form;
        // XG is the format chosen when Data.ini names none.
        QVERIFY(testing::Named<QAction>(form, "KeisikiXg")->isChecked());
        // Triggering the GS action checks it, and the choice is written to Data.ini at once, as
        // the direct read below shows.
        testing::Named<QAction>(form, "KeisikiGs")->trigger();
        QVERIFY(testing::Named<QAction>(form, "KeisikiGs")->isChecked());
        QCOMPARE(
            f.settings->ReadSetting(QStringLiteral("Zunovar"), QStringLiteral("DisplayFormat")),
            QStringLiteral("GS"));

        display::Picture picture;
        // A single dot at (15,0) is enough to tell the GS dot message apart from an empty one.
        picture.SetDot(15, 0, true);
        form.SetPicture(picture);
        auto* bitmap = testing::Named<ui::BitmapEditor>(form, "Frame1");
        auto* letters = testing::Named<ui::DisplayTextSender>(form, "Frame2");
        QTest::mouseClick(bitmap->Bitmap, Qt::LeftButton);
        form.SetLetters(display::Letters(u"GS\nTEXT"));
        QTest::mouseClick(letters->Command4, Qt::LeftButton);
        // With Check2 ticked, a click on Command5 sends the message for empty letters, which is
        // the clear.
        letters->Check2->setChecked(true);
        QTest::mouseClick(letters->Command5, Qt::LeftButton);
        const xg::Bytes clear = display::GsLettersMessage(display::Letters());
        // GS Data Sets go out 40 ms apart, however fast the receiver.
        QTRY_COMPARE(f.port.Sent().size(), std::size_t{3});
        // They go out in click order: dots, letters, then the clear.
        QCOMPARE(f.port.Sent(),
                 std::vector<xg::Bytes>({display::GsDotMessage(picture),
                                         display::GsLettersMessage(display::Letters(u"GS\nTEXT")),
                                         clear}));
        // The keep-alive holds what went out last, in its format.
        QCOMPARE(form.KeepAlive().LastDisplayMessage(), clear);

        // The next start reads the choice.
        ui::Form1 again(f.transmitter, *f.appSettings);
        // A second window built over the same AppSettings starts in GS with the GS action checked,
        // which proves the stored choice is read at start-up.
        QVERIFY(testing::Named<QAction>(again, "KeisikiGs")->isChecked());
        QCOMPARE(again.CurrentDisplayFormat(), display::DisplayFormat::Gs);
    }

    void startUpPreparesEveryPanel() {
        // Mtun=1 selects hertz, so the master tuning shows a frequency.
        Fixture f("[MIDI]\nDevs=0\nMtun=1\n");
        ui::Form1& form = *f.form;
        // The other tabs are made when first shown, as start-up leaves them.
        testing::ShowEveryTab(form);
        const auto* check = testing::Named<QCheckBox>(form, "Check");
        QCOMPARE(check->parentWidget(), testing::Named<ui::TabContainer>(form, "SSTab1")->Page(1));
        QCOMPARE(check->geometry(), Twips(form, 300, 480, 1275, 195));
        QCOMPARE(check->text(), QStringLiteral("そくざに送信"));
        QVERIFY(!check->isChecked());
        const auto* master = testing::Named<ui::VolumeTuningPanel>(form, "Master");
        // At start the master panel holds tune word 1024, which the hertz display shows as 440.000
        // Hz.
        QCOMPARE(master->TuneWord, std::int16_t{1024});
        QCOMPARE(master->MTun2->text(), QStringLiteral("440.000"));
        QCOMPARE(master->Label3->text(), QStringLiteral("Hz"));
        // The labels keep the "\n\r" break exactly as written.
        QCOMPARE(master->Label1->text(), QStringLiteral("マスター\n\rボリューム"));
        QCOMPARE(master->Label2->text(), QStringLiteral("マスター\n\rチューニング"));
        const auto* controls = testing::Named<ui::ControlChangePanel>(form, "Controls");
        QCOMPARE(controls->Cc->count(), 128);
        // No entry is selected, yet the box's text reads as the first controller's. All 128
        // controller numbers are listed.
        QCOMPARE(controls->Cc->currentIndex(), -1);
        QCOMPARE(controls->Cc->currentText(), QStringLiteral("0   バンク セレクト MSB"));
        QCOMPARE(controls->CcKind, xg::ValueKind::Plain);
        QCOMPARE(testing::Named<ui::SequencerTransport>(form, "Sequencer")->Playing,
                 std::int16_t{0});
        // Start-up does not call the port at all, not even to open a device.
        QVERIFY(f.port.calls.empty());
    }

    // The tabs made when first shown take their place in the order of the
    // Tab key before the buttons and the echo below the tabs, in whichever
    // order they are shown, as when every tab was made at start-up.
    void tabsMadeLaterComeBeforeTheButtonsInTabOrder_data() {
        // Both orders of showing tabs 1 and 2 are tried, because each tab inserts its controls
        // into the focus chain when it is made.
        QTest::addColumn<QList<int>>("shownTabs");
        QTest::newRow("1 then 2") << QList<int>{1, 2};
        QTest::newRow("2 then 1") << QList<int>{2, 1};
    }
    void tabsMadeLaterComeBeforeTheButtonsInTabOrder() {
        QFETCH(QList<int>, shownTabs);
        Fixture f;
        ui::Form1& form = *f.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (int tab : shownTabs) {
            // The window is already shown, so each tab here is made after start-up.
            testing::ShowTab(form, tab);
        }
        const auto* tabs = testing::Named<ui::TabContainer>(form, "SSTab1");
        QStringList order; // the focus chain from the window round to it
        // The loop walks the focus chain once round, from the widget after the window back to the
        // window itself.
        for (QWidget* w = form.nextInFocusChain(); w != &form; w = w->nextInFocusChain()) {
            // Only focusable widgets inside the tab container count as "tab". Any other widget is
            // kept only if it is one of the outer buttons or the echo box.
            const bool onATab = tabs->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus;
            if (onATab || w->objectName().startsWith(QLatin1String("Command")) ||
                w->objectName() == QLatin1String("Text1")) {
                order << (onATab ? QStringLiteral("tab") : w->objectName());
            }
        }
        // Buttons on the tabs count as "tab", whatever their names.
        const qsizetype firstOuter = order.indexOf(QStringLiteral("Command1"));
        // A positive index means at least one tab control comes before Command1.
        QVERIFY(firstOuter > 0);
        // Nothing from a tab follows the outer controls, so tabs made later did not land after
        // them.
        QCOMPARE(order.mid(firstOuter), QStringList({"Command1", "Command3", "Text1"}));
        // More than 30 focusable controls on the tabs shows that both display frames and tabs 1
        // and 2 joined the chain.
        QVERIFY(order.count(QStringLiteral("tab")) > 30); // both frames, tab 1 and tab 2
    }

    void menusInOrder() {
        Fixture f;
        const ui::Form1& form = *f.form;
        QStringList menus;
        for (QAction* action : form.menuBar()->actions()) {
            menus << action->text();
        }
        // Menu titles in bar order; the Help title alone has no access key.
        QCOMPARE(menus,
                 QStringList({"ファイル (&F)", "編集 (&E)", "設定 (&S)", "表示 (&V)", "ヘルプ"}));
        QCOMPARE(testing::Named<QAction>(form, "End")->text(), QStringLiteral("終了 (&Q)"));
        QCOMPARE(testing::Named<QAction>(form, "End")->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_Q));
        QCOMPARE(testing::Named<QAction>(form, "Ongen")->text(), QStringLiteral("音源設定 (&O)"));
        QCOMPARE(testing::Named<QAction>(form, "Hikei")->text(),
                 QStringLiteral("マスターチューニング設定 (&M)"));
        QCOMPARE(testing::Named<QAction>(form, "Help")->text(), QStringLiteral("ヘルプ"));
        // HH is the separator between Help and the version item in the He menu.
        QVERIFY(testing::Named<QAction>(form, "HH")->isSeparator());
        QCOMPARE(testing::Named<QAction>(form, "Vazyon")->text(), QStringLiteral("バージョン情報"));
        QCOMPARE(testing::Named<QMenu>(form, "He")->actions(),
                 QList<QAction*>({testing::Named<QAction>(form, "Help"),
                                  testing::Named<QAction>(form, "HH"),
                                  testing::Named<QAction>(form, "Vazyon")}));
        // The Edit menu: undo and redo, then the picture tools.
        QStringList edit;
        // Separators are written as "-" so their place in the Edit menu is checked too.
        for (QAction* action : testing::Named<QMenu>(form, "Hensyu")->actions()) {
            edit << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        QCOMPARE(edit,
                 QStringList({"元に戻す (&U)", "やり直し (&R)", "-", "クリア (&C)", "反転 (&I)",
                              "左右反転 (&H)", "上下反転 (&V)", "-", "上へずらす (&P)",
                              "下へずらす (&D)", "左へずらす (&L)", "右へずらす (&G)", "-",
                              "画像としてコピー (&O)", "画像を貼り付け (&A)"}));
        // Ctrl with an arrow key shifts the picture up, down, left or right.
        const std::vector<std::pair<const char*, QKeySequence>> shifts = {
            {"Ue", QKeySequence(Qt::CTRL | Qt::Key_Up)},
            {"Sita", QKeySequence(Qt::CTRL | Qt::Key_Down)},
            {"Hidari", QKeySequence(Qt::CTRL | Qt::Key_Left)},
            {"Migi", QKeySequence(Qt::CTRL | Qt::Key_Right)}};
        for (const auto& [name, key] : shifts) {
            QCOMPARE(testing::Named<QAction>(form, name)->shortcut(), key);
        }
        const QList<QAction*> view = testing::Named<QMenu>(form, "Hyozi")->actions();
        // The View menu has 8 entries: two actions, a separator, three checkable or shortcut
        // items, a separator, and the format submenu.
        QCOMPARE(view.size(), 8);
        QCOMPARE(view.mid(0, 2), QList<QAction*>({testing::Named<QAction>(form, "Purebyu"),
                                                  testing::Named<QAction>(form, "Tamotu")}));
        QVERIFY(view[2]->isSeparator());
        QCOMPARE(view[3], testing::Named<QAction>(form, "Sutetasu"));
        QCOMPARE(view[3]->text(), QStringLiteral("ステータスバー (&B)"));
        QVERIFY(view[3]->isCheckable());
        QCOMPARE(view[4], testing::Named<QAction>(form, "Rogu"));
        QCOMPARE(view[4]->text(), QStringLiteral("送信ログ (&L)"));
        QCOMPARE(view[5], testing::Named<QAction>(form, "Anime"));
        QCOMPARE(view[5]->text(), QStringLiteral("アニメーション (&A)"));
        QCOMPARE(view[5]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
        QVERIFY(view[6]->isSeparator());
        auto* formats = testing::Named<QMenu>(form, "Keisiki");
        // The last entry is the submenu's own action. The submenu holds the XG and GS choices in
        // that order.
        QCOMPARE(view[7], formats->menuAction());
        QCOMPARE(view[7]->text(), QStringLiteral("表示の形式 (&F)"));
        QCOMPARE(formats->actions(), QList<QAction*>({testing::Named<QAction>(form, "KeisikiXg"),
                                                      testing::Named<QAction>(form, "KeisikiGs")}));
        QCOMPARE(formats->actions()[0]->text(), QStringLiteral("XG (&X)"));
        QCOMPARE(formats->actions()[1]->text(), QStringLiteral("GS (&G)"));
    }

    // The status bar under the client area; hidden, the window is exactly
    // as without it, and the choice is stored and read at the next start.
    void statusBarShowsAndHides() {
        Fixture f;
        ui::Form1& form = *f.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* bar = testing::Named<QStatusBar>(form, "StatusBar");
        // The client height is taken once and reused for the second window below, which relies on
        // the client area's size being fixed.
        const int client = form.centralWidget()->height();
        QVERIFY(bar->isVisible());
        QVERIFY(testing::Named<QAction>(form, "Sutetasu")->isChecked());
        // QTRY waits because the window's height settles only after the status bar is laid out.
        QTRY_COMPARE(form.height(), form.menuBar()->height() + client + bar->height());
        QCOMPARE(bar->y(), form.menuBar()->height() + client);

        // Hiding the bar shrinks the window by exactly its height and stores "0" under [Zunovar]
        // StatusBar.
        testing::Named<QAction>(form, "Sutetasu")->trigger();
        QVERIFY(!bar->isVisible());
        QTRY_COMPARE(form.height(), form.menuBar()->height() + client);
        QCOMPARE(f.settings->ReadSetting(QStringLiteral("Zunovar"), QStringLiteral("StatusBar")),
                 QStringLiteral("0"));

        // A Data.ini with StatusBar=0 and no [MIDI] section starts the window with the bar hidden
        // and its action unchecked.
        Fixture hidden("[Zunovar]\nStatusBar=0\n");
        hidden.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(hidden.form.get()));
        QVERIFY(!testing::Named<QAction>(*hidden.form, "Sutetasu")->isChecked());
        QVERIFY(!testing::Named<QStatusBar>(*hidden.form, "StatusBar")->isVisible());
        // A window started without the bar is exactly as tall as the first one became after hiding
        // it.
        QCOMPARE(hidden.form->height(), hidden.form->menuBar()->height() + client);
    }

    // Where messages go and what became of the last one, in the status
    // bar and in the send log, never in a box.
    void statusBarAndLogTellEveryResult_data() {
        QTest::addColumn<QByteArray>("dataIni");
        QTest::addColumn<bool>("midiSystem");
        QTest::addColumn<std::optional<QStringList>>("connections");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("logged");
        // An empty optional means the recording port does not report mapper connections.
        const std::optional<QStringList> unknown;
        // Device 1 is reported as Synth B, and the XG System On message of 9 bytes goes out.
        QTest::newRow("sent") << QByteArray("[MIDI]\nDevs=1\n") << true << unknown
                              << "出力先: Synth B"
                              << "送信しました: 9 バイト"
                              << "1: Synth B\t9\tF0 43 10 4C 00 00 7E 00 F7\t送信しました";
        // A stored device name that the port does not list wins over the number. The status shows
        // it as not connected, the send fails, and the log line starts with the name without a
        // number.
        QTest::newRow("device gone")
            << QByteArray("[MIDI]\nDevs=1\n[Zunovar]\nDevice=Organ\n") << true << unknown
            << "出力先: Organ: つながっていません"
            << "送信できません: MIDI 出力デバイス「Organ」がつながっていません"
            << "Organ\t9\tF0 43 10 4C 00 00 7E 00 F7\t送信できません: MIDI 出力デバイス"
               "「Organ」がつながっていません";
        // With no MIDI system at all the output is the MIDI Mapper. The log line gains a fifth
        // field after the result.
        QTest::newRow("no MIDI system")
            << QByteArray("[MIDI]\nDevs=-1\n") << false << unknown << "MIDI システムがありません"
            << "送信できません: MIDI システムがありません (ALSA シーケンサーも JACK "
               "サーバーも見つかりません)"
            << "MIDI Mapper\t9\tF0 43 10 4C 00 00 7E 00 F7\t送信できません: MIDI "
               "システムがありません (ALSA シーケンサーも JACK サーバーも見つかりません)"
               "\tno MIDI system";
        // With the mapper reporting an empty connection list, the send counts as sent, but both
        // the status and the log say that nothing received it.
        QTest::newRow("mapper with nothing connected")
            << QByteArray("[MIDI]\nDevs=-1\n") << true << std::optional<QStringList>(QStringList{})
            << "出力先: MIDI Mapper: つながっていません"
            << "送信しました: 9 バイト (MIDI Mapper に何もつながっていないので、どこにも"
               "届きません)"
            << "MIDI Mapper\t9\tF0 43 10 4C 00 00 7E 00 F7\t送信しました (受け手なし)";
    }
    void statusBarAndLogTellEveryResult() {
        QFETCH(QByteArray, dataIni);
        QFETCH(bool, midiSystem);
        QFETCH(std::optional<QStringList>, connections);
        QFETCH(QString, device);
        QFETCH(QString, result);
        QFETCH(QString, logged);
        Fixture f(dataIni);
        // The port's state is set before the window is shown, because the device text is filled in
        // after the window is exposed.
        f.port.midiSystem = midiSystem;
        f.port.mapperConnections = connections;
        ui::Form1& form = *f.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_COMPARE(testing::Named<QLabel>(form, "StatusDevice")->text(), device);

        QTest::mouseClick(testing::Named<QPushButton>(form, "Command1"), Qt::LeftButton);
        QCOMPARE(testing::Named<QLabel>(form, "StatusResult")->text(), result);
        QCOMPARE(testing::Named<QLabel>(form, "StatusDevice")->text(), device);
        // No result opens a modal box; results go only to the status bar and the send log.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        const xg::SendLog& log = form.SendLog().Log();
        QCOMPARE(log.Size(), std::size_t{1});
        // section(u'\t', 1) drops the first tab-separated field, the time, so the compared text
        // starts at the device column.
        QCOMPARE(log.LineText(0).section(u'\t', 1), logged);
    }

    // The send log window lists every message, copies the chosen lines,
    // saves the system exclusive messages that went out, and clears.
    void sendLogWindow() {
        Fixture f;
        ui::Form1& form = *f.form;
        // A lone FA byte goes out at once and becomes log row 0.
        QCOMPARE(f.transmitter.SendBytes(xg::Bytes{0xFA}), xg::SendResult::Sent);
        QTest::mouseClick(testing::Named<QPushButton>(form, "Command1"), Qt::LeftButton);
        // After the reset's pause, one that fails, and the same again.
        f.port.sendFails = true;
        // The GM message queues behind the pause that follows the XG System On reset. The queue is
        // drained while sends fail, so this row fails.
        QCOMPARE(f.transmitter.SendBytes(xg::GmSystemOn()), xg::SendResult::Queued);
        QTRY_COMPARE(f.transmitter.Waiting(), std::size_t{0});
        f.port.sendFails = false;
        // By now the pause has passed, so the same message goes straight out and is logged as
        // sent. That makes four rows: FA, XG, the failed GM, and GM.
        QCOMPARE(f.transmitter.SendBytes(xg::GmSystemOn()), xg::SendResult::Sent);

        // The log window is only made on first use of the Rogu action.
        QVERIFY(!form.LogWindow());
        testing::Named<QAction>(form, "Rogu")->trigger();
        ui::SendLogWindow* window = form.LogWindow();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("送信ログ"));
        auto* view = testing::Named<QTableView>(*window, "LogView");
        QCOMPARE(view->model()->rowCount(), 4);
        QCOMPARE(view->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("時刻"));
        QCOMPARE(view->model()->index(3, 4).data().toString(), QStringLiteral("送信しました"));
        QVERIFY(view->model()->index(2, 4).data().toString().startsWith(
            QStringLiteral("送信できません: ")));

        // Rows 1 and 3 are the XG and the successful GM. Copying puts one line per selected row on
        // the clipboard.
        view->selectRow(1);
        view->selectionModel()->select(view->model()->index(3, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::mouseClick(testing::Named<QPushButton>(*window, "CopyLines"), Qt::LeftButton);
        const QStringList copied =
            QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(copied.size(), 2);
        QVERIFY(
            copied[0].endsWith(QStringLiteral("\t9\tF0 43 10 4C 00 00 7E 00 F7\t送信しました")));
        QVERIFY(copied[1].endsWith(QStringLiteral("\t6\tF0 7E 7F 09 01 F7\t送信しました")));

        // Saved: the two system exclusive messages that went out; FA is
        // not one, and the user is told so.
        QCOMPARE(view->model()->index(0, 3).data().toString(), QStringLiteral("FA"));
        const QString path = f.dir.filePath(QStringLiteral("sent.syx"));
        QList<bool> asked;
        // The chooser stands in for the file dialog. It records whether it was asked over the log
        // window in save mode, and answers with the path.
        form.Dialogs().SetFileChooser([&](QWidget* parent, const ui::FileRequest& request) {
            asked << (parent == window && request.mode == ui::FileRequest::Mode::Save);
            return path;
        });
        // BoxesShownDuring collects the message box that reports what was left out of the saved
        // file.
        const std::vector<testing::ShownBox> boxes = testing::BoxesShownDuring([&] {
            QTest::mouseClick(testing::Named<QPushButton>(*window, "SaveLog"), Qt::LeftButton);
        });
        QCOMPARE(asked, QList<bool>{true}); // asked once, over the log window
        QCOMPARE(boxes.size(), std::size_t{1});
        // One entry is left out, the FA message, so the box names one item.
        QVERIFY2(boxes[0].text.contains(QStringLiteral("1 件")), qPrintable(boxes[0].text));
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The file holds only the system exclusive messages that went out, in order: XG System On,
        // then the GM that succeeded. The failed GM is not included.
        xg::Bytes expected = xg::XgSystemOn();
        const xg::Bytes gm = xg::GmSystemOn();
        expected.insert(expected.end(), gm.begin(), gm.end());
        QCOMPARE(saved.readAll(), QByteArray(reinterpret_cast<const char*>(expected.data()),
                                             static_cast<qsizetype>(expected.size())));

        // Clearing empties the model at once.
        QTest::mouseClick(testing::Named<QPushButton>(*window, "ClearLog"), Qt::LeftButton);
        QCOMPARE(view->model()->rowCount(), 0);
    }

    // A setting that cannot be stored says so in the status bar.
    void unstorableSettingShows() {
        Fixture f;
        // Replacing Data.ini with a folder of the same name makes every later write to it fail.
        QVERIFY(QDir(f.dir.path()).remove(QStringLiteral("Data.ini")));
        QVERIFY(QDir(f.dir.path()).mkdir(QStringLiteral("Data.ini")));
        // Toggling the status bar tries to store the choice, and the failure is reported in the
        // status bar's result text.
        testing::Named<QAction>(*f.form, "Sutetasu")->trigger();
        const QString text = testing::Named<QLabel>(*f.form, "StatusResult")->text();
        QVERIFY2(text.startsWith(QStringLiteral("設定を ")) &&
                     text.contains(QStringLiteral("Data.ini")) &&
                     text.contains(QStringLiteral("保存できません")),
                 qPrintable(text));
    }

    void systemOnButtonsSendAndEcho() {
        Fixture f;
        ui::Form1& form = *f.form;
        // Text the user typed is replaced by the echo of the next send.
        testing::Named<QPlainTextEdit>(form, "Text1")
            ->setPlainText(QStringLiteral("typed by the user"));

        QTest::mouseClick(testing::Named<QPushButton>(form, "Command1"), Qt::LeftButton);
        // Each send opens the device, sends, and closes it again, and the echo shows the bytes
        // with their count.
        QCOMPARE(f.port.Trace(),
                 QStringList({"open 0", "send F0 43 10 4C 00 00 7E 00 F7", "close"}));
        QCOMPARE(testing::Named<QPlainTextEdit>(form, "Text1")->toPlainText(),
                 QStringLiteral("F0 43 10 4C 00 00 7E 00 F7   (9バイト)"));
        QCOMPARE(f.port.Sent().back(),
                 xg::Bytes({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}));

        // GM System On leaves 50 ms after XG System On.
        QTest::mouseClick(testing::Named<QPushButton>(form, "Command3"), Qt::LeftButton);
        // The first three trace entries belong to the XG send. QTRY waits out the 50 ms pause
        // before the GM one.
        QTRY_COMPARE(f.port.Trace().mid(3),
                     QStringList({"open 0", "send F0 7E 7F 09 01 F7", "close"}));
        QCOMPARE(testing::Named<QPlainTextEdit>(form, "Text1")->toPlainText(),
                 QStringLiteral("F0 7E 7F 09 01 F7   (6バイト)"));
    }

    void storedMapperTakesEveryMessage() {
        Fixture f("[MIDI]\nDevs=-1\nMtun=0\n");
        QTest::mouseClick(testing::Named<QPushButton>(*f.form, "Command3"), Qt::LeftButton);
        // Devs=-1 opens the mapper, shown as device -1 in the trace.
        QCOMPARE(f.port.Trace(), QStringList({"open -1", "send F0 7E 7F 09 01 F7", "close"}));
    }

    void failedOpenLeavesTheEcho() {
        // The open fails, so nothing is sent and the echo stays empty.
        Fixture f("[MIDI]\nDevs=7\nMtun=0\n"); // names no device
        ui::Form1& form = *f.form;
        QTest::mouseClick(testing::Named<QPushButton>(form, "Command1"), Qt::LeftButton);
        QCOMPARE(f.port.Sent().size(), std::size_t{0});
        QVERIFY(testing::Named<QPlainTextEdit>(form, "Text1")->toPlainText().isEmpty());
    }

    void secondClickDuringASendRunsAfterIt() {
        Fixture f;
        ui::Form1& form = *f.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A click on the other button is waiting while the first send is out.
        f.port.onSend = [&] {
            f.port.onSend = nullptr;
            QMetaObject::invokeMethod(testing::Named<QPushButton>(form, "Command3"),
                                      &QPushButton::click, Qt::QueuedConnection);
        };
        // The trace shows the second send whole and after the first, never nested inside it.
        QTest::mouseClick(testing::Named<QPushButton>(form, "Command1"), Qt::LeftButton);
        // The second waits the pause after the first, a reset.
        QTRY_COMPARE(f.port.Trace(),
                     QStringList({"open 0", "send F0 43 10 4C 00 00 7E 00 F7", "close", "open 0",
                                  "send F0 7E 7F 09 01 F7", "close"}));
        QCOMPARE(testing::Named<QPlainTextEdit>(form, "Text1")->toPlainText(),
                 QStringLiteral("F0 7E 7F 09 01 F7   (6バイト)"));
    }

    void accessKeysAndCtrlQ() {
        Fixture f;
        ui::Form1& form = *f.form;
        form.show();
        form.activateWindow();
        // Access keys and shortcuts reach only an active window.
        QVERIFY(QTest::qWaitForWindowActive(&form));

        // An access key presses its button the way a click does, after the
        // button has been shown down for a moment.
        QTest::keyClick(&form, Qt::Key_X, Qt::AltModifier);
        QTRY_COMPARE(f.port.Sent().size(), std::size_t{1});
        QTest::keyClick(&form, Qt::Key_G, Qt::AltModifier);
        QTRY_COMPARE(f.port.Sent().size(), std::size_t{2});
        QCOMPARE(f.port.Sent(),
                 std::vector<xg::Bytes>({{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7},
                                         {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}));

        // Ctrl+Q ends the program's window, leaving it hidden.
        QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!form.isVisible());
    }

    void helpOpensInAWindowOfTheProgram() {
        Fixture f;
        ui::Form1& form = *f.form;
        // The help file is looked for in the settings folder under the name Zunovar.html.
        QCOMPARE(form.HelpFilePath(), f.dir.filePath(QStringLiteral("Zunovar.html")));
        form.show();
        testing::Named<QAction>(form, "Help")->trigger();
        ui::HelpWindow* help = form.HelpViewer();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        // The help window is a child of the main window and not a separate top-level owner.
        QCOMPARE(help->parentWidget(), &form);
        // No help file in this folder: the window says where it looked.
        const auto* browser = help->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
        QVERIFY(browser);
        // With no help file present, the browser's text names the path it tried.
        QVERIFY(browser->toPlainText().contains(form.HelpFilePath()));
    }

    void helpOpensWithF1WhereverTheFocusIs() {
        Fixture f;
        ui::Form1& form = *f.form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The letter box takes most keys for itself; F1 still reaches the
        // window.
        auto* letters = testing::Named<QPlainTextEdit>(form, "Text2");
        // Focus is on the letter box, which is a QPlainTextEdit that consumes most keys.
        letters->setFocus();
        QTRY_VERIFY(letters->hasFocus());
        // F1 still reaches the window and opens help. QTRY waits for the help window to become
        // visible.
        QTest::keyClick(letters, Qt::Key_F1);
        QVERIFY(form.HelpViewer());
        QTRY_VERIFY(form.HelpViewer()->isVisible());
    }

    // The controls whose captions do not say what they do explain
    // themselves when the mouse rests on them.
    void crypticControlsHaveTooltips() {
        Fixture f;
        // Check, Cc and MTun2 live on tabs made on first show, so every tab is shown first.
        testing::ShowEveryTab(*f.form);
        for (const char* name : {"Picture1", "Check1", "Check2", "Check", "Text1", "Cc", "MTun2"}) {
            QVERIFY2(!testing::Named<QWidget>(*f.form, name)->toolTip().isEmpty(), name);
        }
    }

    void startUpReadsTheSettings_data() {
        QTest::addColumn<QByteArray>("dataIni");
        QTest::addColumn<int>("hzMode");
        QTest::addColumn<int>("deviceId");
        QTest::addColumn<QString>("deviceName"); // the device followed by its name
        // The device column expects the number taken from Devs; hzMode comes from Mtun, and the
        // name stays empty unless [Zunovar] Device gives one.
        QTest::newRow("cents, device 0") << QByteArray("[MIDI]\nDevs=0\nMtun=0\n") << 0 << 0 << "";
        QTest::newRow("hertz, device 1") << QByteArray("[MIDI]\nDevs=1\nMtun=1\n") << 1 << 1 << "";
        QTest::newRow("any other unit number")
            << QByteArray("[MIDI]\nDevs=2\nMtun=2\n") << 2 << 2 << "";
        QTest::newRow("mapper") << QByteArray("[MIDI]\nDevs=-1\nMtun=0\n") << 0 << -1 << "";
        // Section and key names match whatever their case, spaces around = and CRLF endings are
        // accepted, and halves round to even: 2.5 gives 2 and 1.5 gives 2.
        QTest::newRow("halves to even")
            << QByteArray("[midi]\r\ndevs = 2.5\r\nMTUN=1.5\r\n") << 2 << 2 << "";
        // 0.7 rounds to 1, and -0.5 rounds half to even, to 0.
        QTest::newRow("fraction") << QByteArray("[MIDI]\nDevs=0.7\nMtun=-0.5\n") << 0 << 1 << "";
        // Without the file, or without the keys, the mapper (-1) and cents (0) are used.
        QTest::newRow("missing file") << QByteArray() << 0 << -1 << "";
        QTest::newRow("missing keys") << QByteArray("[MIDI]\n") << 0 << -1 << "";
        QTest::newRow("garbage") << QByteArray("[MIDI]\nDevs=abc\nMtun=x1\n") << 0 << -1 << "";
        // 40000 and -32769 lie just outside the signed 16-bit range, and both fall back to the
        // defaults.
        QTest::newRow("out of range")
            << QByteArray("[MIDI]\nDevs=40000\nMtun=-32769\n") << 0 << -1 << "";
        // A device name that the port lists is kept together with its number.
        QTest::newRow("by name") << QByteArray(
                                        "[MIDI]\nDevs=1\nMtun=0\n[Zunovar]\nDevice=Synth B\n")
                                 << 0 << 1 << "Synth B";
        // An empty Device= gives the number alone, with an empty name.
        QTest::newRow("empty name: the number alone")
            << QByteArray("[MIDI]\nDevs=1\nMtun=0\n[Zunovar]\nDevice=\n") << 0 << 1 << "";
        // For the mapper, any stored name is ignored.
        QTest::newRow("the mapper, whatever the name")
            << QByteArray("[MIDI]\nDevs=-1\nMtun=0\n[Zunovar]\nDevice=Synth B\n") << 0 << -1 << "";
    }
    void startUpReadsTheSettings() {
        QFETCH(QByteArray, dataIni);
        QFETCH(int, hzMode);
        QFETCH(int, deviceId);
        QFETCH(QString, deviceName);
        Fixture f(dataIni);
        // HzMode's value is converted to int with a brace so it compares against the int column.
        QCOMPARE(int{f.form->HzMode()}, hzMode);
        QCOMPARE(int{f.transmitter.Device().Number()}, deviceId);
        QCOMPARE(f.transmitter.Device().Name(), deviceName);
        // Reading the settings never calls the port.
        QVERIFY(f.port.calls.empty());
        QVERIFY(testing::Named<QPlainTextEdit>(*f.form, "Text1")->toPlainText().isEmpty());
        // Start-up never writes the file.
        QCOMPARE(QFile::exists(f.dir.filePath(QStringLiteral("Data.ini"))), !dataIni.isNull());
    }

    // While messages wait for the cable, keeping the display up sends
    // nothing: a resend would only wait behind them. It resends once they
    // have left.
    void keepAliveDoesNotQueueBehindWaitingMessages() {
        Fixture f;
        // Cable pacing is switched on with a 300 ms interval between system exclusive messages, so
        // later sends must wait in the queue.
        f.transmitter.SetPacing({true, 300ms});
        // A 20 ms keep-alive interval would flood the queue if the keep-alive queued behind
        // waiting messages.
        f.form->KeepAlive().SetInterval(20ms);
        // The picture goes out at once, and the two System On messages then queue behind its
        // pacing.
        QTest::mouseClick(testing::Named<ui::BitmapEditor>(*f.form, "Frame1")->Bitmap,
                          Qt::LeftButton);
        QTest::mouseClick(testing::Named<QPushButton>(*f.form, "Command1"), Qt::LeftButton);
        QTest::mouseClick(testing::Named<QPushButton>(*f.form, "Command3"), Qt::LeftButton);
        const std::vector<xg::Bytes> picture = f.port.Sent();
        // Only the picture has left so far, and the rest still wait.
        QCOMPARE(picture.size(), std::size_t{1});
        QVERIFY(f.transmitter.Waiting() > 0);

        // Tamotu starts keeping the display up while the queue is still full.
        testing::Named<QAction>(*f.form, "Tamotu")->trigger();
        // Nothing joined the queue: the two System On messages alone wait.
        QCOMPARE(f.port.Sent().size() + f.transmitter.Waiting(), std::size_t{3});
        // Allow up to 5 s: the two queued messages each wait 300 ms, and then the keep-alive
        // resends.
        QTRY_VERIFY_WITH_TIMEOUT(f.port.Sent().size() >= 4, 5000);
        const std::vector<xg::Bytes> sent = f.port.Sent();
        QCOMPARE(sent[1], xg::XgSystemOn());
        QCOMPARE(sent[2], xg::GmSystemOn());
        // The resend comes only after both System On messages and repeats the picture exactly.
        QCOMPARE(sent[3], picture[0]);
    }

    // The window paces its sends as Data.ini says, and writes nothing.
    void startUpAppliesThePacing_data() {
        QTest::addColumn<QByteArray>("dataIni");
        QTest::addColumn<bool>("cablePacing");
        QTest::addColumn<int>("intervalMs");
        // Without the file or its keys, cable pacing is on and there is no extra interval.
        QTest::newRow("missing file") << QByteArray() << true << 0;
        QTest::newRow("neither key") << QByteArray("[MIDI]\nDevs=0\n") << true << 0;
        // Both keys under [Zunovar] are taken: Pacing=0 turns cable pacing off and Interval=20
        // sets 20 ms.
        QTest::newRow("both") << QByteArray("[Zunovar]\nInterval=20\nPacing=0\n") << false << 20;
        // A negative interval and a non-numeric Pacing fall back to the defaults.
        QTest::newRow("bad values")
            << QByteArray("[Zunovar]\nInterval=-3\nPacing=no\n") << true << 0;
    }
    void startUpAppliesThePacing() {
        QFETCH(QByteArray, dataIni);
        QFETCH(bool, cablePacing);
        QFETCH(int, intervalMs);
        Fixture f(dataIni);
        // The fixture recorded the pacing before overriding it, so this is what the window applied
        // from Data.ini.
        QCOMPARE(f.pacingAtStart.cablePacing, cablePacing);
        QVERIFY(f.pacingAtStart.sysExInterval == std::chrono::milliseconds(intervalMs));
        const QString path = f.dir.filePath(QStringLiteral("Data.ini"));
        QCOMPARE(QFile::exists(path), !dataIni.isNull());
        if (!dataIni.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The file is byte for byte as written, so start-up wrote nothing.
            QCOMPARE(file.readAll(), dataIni);
        }
    }
};

// The widgets in these tests need a full GUI application.
QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
