// The main window: its layout, the System On buttons and their keys,
// the end of the program, the help item and the start-up from Data.ini.

#include "dialogs/help_window.h"
#include "display/xg_display.h"
#include "main_window/bitmap_editor.h"
#include "main_window/control_change_panel.h"
#include "main_window/display_text_sender.h"
#include "main_window/main_window.h"
#include "main_window/sequencer_transport.h"
#include "main_window/volume_tuning_panel.h"
#include "midi/transmitter.h"
#include "settings/app_settings.h"
#include "settings/ini.h"
#include "support/recording_port.h"
#include "widgets/tab_container.h"
#include "widgets/twips.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>

using testing::RecordingPort;

namespace {

// A main window over a recording port, in a folder of its own whose
// Data.ini holds the given text (no file at all for a null text).
struct Fixture {
    explicit Fixture(const QByteArray& dataIni = "[MIDI]\nDevs=0\nMtun=0\n") {
        if (!dataIni.isNull()) {
            QFile file(dir.filePath(QStringLiteral("Data.ini")));
            if (file.open(QIODevice::WriteOnly)) {
                file.write(dataIni);
            }
        }
        settings = std::make_unique<ini::Settings>(ini::AppFolderFrom(dir.path()));
        appSettings = std::make_unique<settings::AppSettings>(ini::AppFolderFrom(dir.path()));
        form = std::make_unique<ui::Form1>(transmitter, *appSettings);
    }

    QTemporaryDir dir;
    RecordingPort port;
    xg::Transmitter transmitter{port};
    std::unique_ptr<ini::Settings> settings; // the file as stored, read directly
    std::unique_ptr<settings::AppSettings> appSettings;
    std::unique_ptr<ui::Form1> form;
};

QRect Twips(const ui::Form1& form, int left, int top, int width, int height) {
    return ui::TwipsRect(left, top, width, height, ui::LogicalDpi(&form));
}

} // namespace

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
        QCOMPARE(form.centralWidget()->y(), form.menuBar()->height());
        QCOMPARE(form.minimumSize(), form.maximumSize());
        QVERIFY(!(form.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowFlags() & Qt::WindowCloseButtonHint);

        QCOMPARE(form.SSTab1->geometry(), Twips(form, 120, 120, 5775, 3975));
        QCOMPARE(form.Command1->geometry(), Twips(form, 120, 4200, 1575, 495));
        QCOMPARE(form.Command3->geometry(), Twips(form, 1800, 4200, 1695, 495));
        QCOMPARE(form.Text1->geometry(), Twips(form, 3720, 4200, 2175, 495));
        QCOMPARE(form.Command1->text(), QStringLiteral("XGシステムON (&X)"));
        QCOMPARE(form.Command3->text(), QStringLiteral("GMシステムON (&G)"));
        QVERIFY(form.Text1->toPlainText().isEmpty());
        QVERIFY(!form.Text1->isReadOnly());
        QCOMPARE(form.Text1->font().pointSize(), 9);

        // Three tabs; a page covers the container, tab row included, so a
        // control's place on a tab is its offset from the container's corner.
        QCOMPARE(form.SSTab1->Count(), 3);
        QCOMPARE(form.SSTab1->TabBar()->tabText(0), QStringLiteral("ディスプレー"));
        QCOMPARE(form.SSTab1->TabBar()->tabText(1), QStringLiteral("その他"));
        QCOMPARE(form.SSTab1->TabBar()->tabText(2), QStringLiteral("シーケンサー"));
        QCOMPARE(form.SSTab1->CurrentIndex(), 0);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(form.SSTab1->Page(i)->geometry(), form.SSTab1->rect());
            QCOMPARE(form.SSTab1->Page(i)->isVisible(), i == 0);
        }
        // The tab row is clear of the controls, which lie 480 twips down or more.
        QVERIFY(form.SSTab1->TabBar()->height() <= Twips(form, 0, 480, 0, 0).y());

        QTest::mouseClick(form.SSTab1->TabBar(), Qt::LeftButton, {},
                          form.SSTab1->TabBar()->tabRect(2).center());
        QCOMPARE(form.SSTab1->CurrentIndex(), 2);
        QVERIFY(form.SSTab1->Page(2)->isVisible());
        QVERIFY(!form.SSTab1->Page(0)->isVisible());
    }

    void displayTabHoldsBothFramesReadyAtStart() {
        Fixture f;
        ui::Form1& form = *f.form;
        QCOMPARE(form.Frame1->parentWidget(), form.SSTab1->Page(0));
        QCOMPARE(form.Frame1->geometry(), Twips(form, 120, 480, 2535, 3375));
        QCOMPARE(form.Frame2->parentWidget(), form.SSTab1->Page(0));
        QCOMPARE(form.Frame2->geometry(), Twips(form, 2760, 480, 2895, 3375));
        QCOMPARE(form.Frame1->LastCell(), 0);
        QString guide = display::LettersGuide();
        guide.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(form.Frame2->Text3->toPlainText(), guide);
    }

    void displayTabAccessKeys() {
        Fixture f;
        ui::Form1& form = *f.form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(&form, Qt::Key_B, Qt::AltModifier);
        QTRY_COMPARE(f.port.Sent().size(), std::size_t{1});
        QCOMPARE(f.port.Sent().back().size(), std::size_t{56});
        QTest::keyClick(&form, Qt::Key_T, Qt::AltModifier);
        QTRY_COMPARE(f.port.Sent().size(), std::size_t{2});
        QCOMPARE(f.port.Sent().back(), display::XgLettersMessage(display::Letters(u"")));
        QCOMPARE(form.Text1->toPlainText().right(9), QStringLiteral("  (40バイト)"));
    }

    // Both display frames send by the window's one road: the message is
    // kept in MsgBuf and sent from there, like every other panel's. The
    // picture and letters set through the window are the ones sent.
    void displayFramesSendThroughMsgBuf() {
        Fixture f;
        ui::Form1& form = *f.form;
        display::Picture picture;
        picture.SetDot(0, 0, true);
        picture.SetDot(15, 15, true);
        form.SetPicture(picture);
        QVERIFY(f.port.Sent().empty()); // not ticked: nothing sent yet
        QVERIFY(form.Picture() == picture);
        QTest::mouseClick(form.Frame1->Bitmap, Qt::LeftButton);
        QCOMPARE(form.MsgBuf, display::XgBitmapMessage(picture));
        QCOMPARE(f.port.Sent(), std::vector<xg::Bytes>{form.MsgBuf});

        form.SetLetters(display::Letters(u"AB\nC"));
        QCOMPARE(form.Letters().Text(), QStringLiteral("AB\nC"));
        QTest::mouseClick(form.Frame2->Command4, Qt::LeftButton);
        QCOMPARE(form.MsgBuf, display::XgLettersMessage(display::Letters(u"AB\nC")));
        QCOMPARE(f.port.Sent().back(), form.MsgBuf);
    }

    void startUpPreparesEveryPanel() {
        Fixture f("[MIDI]\nDevs=0\nMtun=1\n");
        ui::Form1& form = *f.form;
        QCOMPARE(form.Check->parentWidget(), form.SSTab1->Page(1));
        QCOMPARE(form.Check->geometry(), Twips(form, 300, 480, 1275, 195));
        QCOMPARE(form.Check->text(), QStringLiteral("そくざに送信"));
        QVERIFY(!form.Check->isChecked());
        QCOMPARE(form.Master->TuneWord, std::int16_t{1024});
        QCOMPARE(form.Master->MTun2->text(), QStringLiteral("440.000"));
        QCOMPARE(form.Master->Label3->text(), QStringLiteral("Hz"));
        QCOMPARE(form.Master->Label1->text(), QStringLiteral("マスター\n\rボリューム"));
        QCOMPARE(form.Master->Label2->text(), QStringLiteral("マスター\n\rチューニング"));
        QCOMPARE(form.Controls->Cc->count(), 128);
        QCOMPARE(form.Controls->Cc->currentIndex(), -1);
        QCOMPARE(form.Controls->Cc->currentText(), QStringLiteral("0   バンク セレクト MSB"));
        QCOMPARE(form.Controls->CcKind, xg::ValueKind::Plain);
        QCOMPARE(form.Sequencer->Playing, std::int16_t{0});
        QVERIFY(f.port.calls.empty());
    }

    void menusInOrder() {
        Fixture f;
        const ui::Form1& form = *f.form;
        QStringList menus;
        for (QAction* action : form.menuBar()->actions()) {
            menus << action->text();
        }
        QCOMPARE(menus, QStringList({"ファイル (&F)", "設定 (&S)", "表示 (&V)", "ヘルプ"}));
        QCOMPARE(form.End->text(), QStringLiteral("終了 (&Q)"));
        QCOMPARE(form.End->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QCOMPARE(form.Ongen->text(), QStringLiteral("音源設定 (&O)"));
        QCOMPARE(form.Hikei->text(), QStringLiteral("マスターチューニング設定 (&M)"));
        QCOMPARE(form.Help->text(), QStringLiteral("ヘルプ"));
        QVERIFY(form.HH->isSeparator());
        QCOMPARE(form.Vazyon->text(), QStringLiteral("バージョン情報"));
        QCOMPARE(form.He->actions(), QList<QAction*>({form.Help, form.HH, form.Vazyon}));
        QCOMPARE(form.Hyozi->actions(), QList<QAction*>({form.Purebyu, form.Tamotu}));
    }

    void systemOnButtonsSendAndEcho() {
        Fixture f;
        ui::Form1& form = *f.form;
        form.Text1->setPlainText(QStringLiteral("typed by the user"));

        QTest::mouseClick(form.Command1, Qt::LeftButton);
        QCOMPARE(f.port.Trace(),
                 QStringList({"open 0", "send F0 43 10 4C 00 00 7E 00 F7", "close"}));
        QCOMPARE(form.Text1->toPlainText(),
                 QStringLiteral("F0 43 10 4C 00 00 7E 00 F7   (9バイト)"));
        QCOMPARE(form.MsgBuf, xg::Bytes({0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}));

        QTest::mouseClick(form.Command3, Qt::LeftButton);
        QCOMPARE(f.port.Trace().mid(3), QStringList({"open 0", "send F0 7E 7F 09 01 F7", "close"}));
        QCOMPARE(form.Text1->toPlainText(), QStringLiteral("F0 7E 7F 09 01 F7   (6バイト)"));
    }

    void storedMapperTakesEveryMessage() {
        Fixture f("[MIDI]\nDevs=-1\nMtun=0\n");
        QTest::mouseClick(f.form->Command3, Qt::LeftButton);
        QCOMPARE(f.port.Trace(), QStringList({"open -1", "send F0 7E 7F 09 01 F7", "close"}));
    }

    void failedOpenLeavesTheEcho() {
        Fixture f("[MIDI]\nDevs=7\nMtun=0\n"); // names no device
        ui::Form1& form = *f.form;
        f.transmitter.SetDiagnosticSink([](const QString&) {});
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        QCOMPARE(f.port.Sent().size(), std::size_t{0});
        QVERIFY(form.Text1->toPlainText().isEmpty());
    }

    void secondClickDuringASendRunsAfterIt() {
        Fixture f;
        ui::Form1& form = *f.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // A click on the other button is waiting while the first send is out.
        f.port.onSend = [&] {
            f.port.onSend = nullptr;
            QMetaObject::invokeMethod(form.Command3, &QPushButton::click, Qt::QueuedConnection);
        };
        QTest::mouseClick(form.Command1, Qt::LeftButton);
        QCOMPARE(f.port.Trace(), QStringList({"open 0", "send F0 43 10 4C 00 00 7E 00 F7", "close",
                                              "open 0", "send F0 7E 7F 09 01 F7", "close"}));
        QCOMPARE(form.Text1->toPlainText(), QStringLiteral("F0 7E 7F 09 01 F7   (6バイト)"));
    }

    void accessKeysAndCtrlQ() {
        Fixture f;
        ui::Form1& form = *f.form;
        form.show();
        form.activateWindow();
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

        QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!form.isVisible());
    }

    void helpOpensInAWindowOfTheProgram() {
        Fixture f;
        ui::Form1& form = *f.form;
        QCOMPARE(form.HelpFilePath(), f.dir.filePath(QStringLiteral("Zunovar.html")));
        form.show();
        form.Help->trigger();
        ui::HelpWindow* help = form.HelpViewer();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->parentWidget(), &form);
        // No help file in this folder: the window says where it looked.
        const auto* browser = help->findChild<QTextBrowser*>(QStringLiteral("helpBrowser"));
        QVERIFY(browser);
        QVERIFY(browser->toPlainText().contains(form.HelpFilePath()));
    }

    void startUpReadsTheSettings_data() {
        QTest::addColumn<QByteArray>("dataIni");
        QTest::addColumn<int>("hzMode");
        QTest::addColumn<int>("deviceId");
        QTest::addColumn<QString>("deviceName"); // the device followed by its name
        QTest::newRow("cents, device 0") << QByteArray("[MIDI]\nDevs=0\nMtun=0\n") << 0 << 0 << "";
        QTest::newRow("hertz, device 1") << QByteArray("[MIDI]\nDevs=1\nMtun=1\n") << 1 << 1 << "";
        QTest::newRow("any other unit number")
            << QByteArray("[MIDI]\nDevs=2\nMtun=2\n") << 2 << 2 << "";
        QTest::newRow("mapper") << QByteArray("[MIDI]\nDevs=-1\nMtun=0\n") << 0 << -1 << "";
        QTest::newRow("halves to even")
            << QByteArray("[midi]\r\ndevs = 2.5\r\nMTUN=1.5\r\n") << 2 << 2 << "";
        QTest::newRow("fraction") << QByteArray("[MIDI]\nDevs=0.7\nMtun=-0.5\n") << 0 << 1 << "";
        QTest::newRow("missing file") << QByteArray() << 0 << -1 << "";
        QTest::newRow("missing keys") << QByteArray("[MIDI]\n") << 0 << -1 << "";
        QTest::newRow("garbage") << QByteArray("[MIDI]\nDevs=abc\nMtun=x1\n") << 0 << -1 << "";
        QTest::newRow("out of range")
            << QByteArray("[MIDI]\nDevs=40000\nMtun=-32769\n") << 0 << -1 << "";
        QTest::newRow("by name") << QByteArray(
                                        "[MIDI]\nDevs=1\nMtun=0\n[Zunovar]\nDevice=Synth B\n")
                                 << 0 << 1 << "Synth B";
        QTest::newRow("empty name: the number alone")
            << QByteArray("[MIDI]\nDevs=1\nMtun=0\n[Zunovar]\nDevice=\n") << 0 << 1 << "";
        QTest::newRow("the mapper, whatever the name")
            << QByteArray("[MIDI]\nDevs=-1\nMtun=0\n[Zunovar]\nDevice=Synth B\n") << 0 << -1 << "";
    }
    void startUpReadsTheSettings() {
        QFETCH(QByteArray, dataIni);
        QFETCH(int, hzMode);
        QFETCH(int, deviceId);
        QFETCH(QString, deviceName);
        Fixture f(dataIni);
        QCOMPARE(int{f.form->HzMode}, hzMode);
        QCOMPARE(int{f.transmitter.DeviceId.Number()}, deviceId);
        QCOMPARE(f.transmitter.DeviceId.Name(), deviceName);
        QVERIFY(f.port.calls.empty());
        QVERIFY(f.form->Text1->toPlainText().isEmpty());
        // Start-up never writes the file.
        QCOMPARE(QFile::exists(f.dir.filePath(QStringLiteral("Data.ini"))), !dataIni.isNull());
    }
};

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
