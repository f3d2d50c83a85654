// SPDX-License-Identifier: GPL-3.0-or-later
// The sound module dialog and the About box, opened from the main window's
// menus as a user opens them.

#include "dialogs/about_dialog.h"
#include "dialogs/sound_module_dialog.h"
#include "dialogs/tuning_unit_dialog.h"
#include "main_window/main_window.h"
#include "main_window/volume_tuning_panel.h"
#include "midi/device_names.h"
#include "midi/transmitter.h"
#include "settings/app_settings.h"
#include "settings/ini.h"
#include "support/modal.h"
#include "support/named_child.h"
#include "support/recording_port.h"
#include "widgets/twips.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using testing::RecordingPort;
using testing::WhenModalShown;

namespace {

// The main window over a recording port that lists Synth A, B and C, with
// Data.ini choosing device `devs` by the name `device` (none when empty).
struct Fixture {
    // Each argument lands in Data.ini as written: mtun and devs as the [MIDI] values, device as
    // the [Zunovar] name. The file is written before the settings objects and the window are made,
    // so that each of them finds it.
    explicit Fixture(const QByteArray& mtun = "0", const QByteArray& devs = "1",
                     const QByteArray& device = "Synth B") {
        // With the mapper listed first, these three names fill entries 1 to 3 of the dialog's
        // list, so device number n is entry n+1.
        port.names = {QStringLiteral("Synth A"), QStringLiteral("Synth B"),
                      QStringLiteral("Synth C")};
        {
            QFile file(IniPath());
            if (file.open(QIODevice::WriteOnly)) {
                // With the defaults the file reads
                // "[MIDI]\nDevs=1\nMtun=0\n[Zunovar]\nDevice=Synth B\n".
                file.write("[MIDI]\nDevs=" + devs + "\nMtun=" + mtun + "\n");
                // An empty name writes no [Zunovar] section at all, so the device stands only by
                // its number, as in the "by number" and "the mapper" rows further down.
                if (!device.isEmpty()) {
                    file.write("[Zunovar]\nDevice=" + device + "\n");
                }
            }
        }
        // A second reader over the same folder, kept apart from the one the window was given, so
        // the Stored helpers see what reached the file.
        settings = std::make_unique<ini::Settings>(ini::AppFolderFrom(dir.path()));
        appSettings = std::make_unique<settings::AppSettings>(ini::AppFolderFrom(dir.path()));
        // The window gets the transmitter and the settings it will write through. Both are members
        // that outlive it, because it is destroyed first.
        form = std::make_unique<ui::Form1>(transmitter, *appSettings);
        // What is sent, not when: no message waits for a cable (the window
        // has applied Data.ini's pacing).
        transmitter.SetPacing({.cablePacing = false});
        // Shown so that menu actions and tabs work as they do for a user.
        form->show();
    }

    QString IniPath() const { return dir.filePath(QStringLiteral("Data.ini")); }
    // An unreadable or missing file gives an empty array. Tests compare this snapshot before and
    // after a dialog to prove the file is unchanged byte for byte.
    QByteArray IniContent() const {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString StoredMtun() const {
        return settings->ReadSetting(QStringLiteral("MIDI"), QStringLiteral("Mtun"));
    }

    // Opens the tuning unit dialog from its menu and works it with `act`.
    void WithForm3(const std::function<void(ui::Form3&)>& act) {
        // Proves the dialog really opened. A menu that opened nothing would otherwise pass every
        // check inside `act` by never running them.
        bool acted = false;
        // The handler is registered before the action is triggered. The dialog runs inside the
        // trigger, and `acted` is checked only after the trigger returns.
        WhenModalShown([&](QWidget* dialog) {
            auto* form3 = qobject_cast<ui::Form3*>(dialog);
            // A failed QVERIFY here records the failure and returns from this lambda only, not
            // from the test.
            QVERIFY(form3);
            acted = true;
            act(*form3);
        });
        // Unlike WithForm2, nothing here closes the dialog afterwards, so `act` must end by
        // clicking a button or calling reject itself.
        testing::Named<QAction>(*form, "Hikei")->trigger();
        QVERIFY(acted);
    }

    QString StoredDevs() const {
        return settings->ReadSetting(QStringLiteral("MIDI"), QStringLiteral("Devs"));
    }
    QString StoredDeviceName() const {
        return settings->ReadSetting(QStringLiteral("Zunovar"), QStringLiteral("Device"));
    }

    // Opens the sound module dialog from its menu and works it with `act`.
    void WithForm2(const std::function<void(ui::Form2&)>& act) {
        bool acted = false;
        // Each test then inspects the dialog while it is open, from inside this handler.
        WhenModalShown([&](QWidget* dialog) {
            auto* form2 = qobject_cast<ui::Form2*>(dialog);
            QVERIFY(form2);
            acted = true;
            act(*form2);
            // OK and Cancel close the dialog themselves. Reject is called only when `act` left it
            // open, as in the test where neither Enter nor Esc closes it, so that the trigger can
            // return.
            if (form2->isVisible()) {
                form2->reject();
            }
        });
        // The "Ongen" menu action opens the sound module dialog.
        testing::Named<QAction>(*form, "Ongen")->trigger();
        QVERIFY(acted);
    }

    // Declared first, so the folder holding Data.ini exists before every other member is made and
    // is removed only after all of them are gone.
    QTemporaryDir dir;
    RecordingPort port;
    // Sends through `port`, which is declared before it and so is built first.
    xg::Transmitter transmitter{port};
    std::unique_ptr<ini::Settings> settings; // the file as stored, read directly
    std::unique_ptr<settings::AppSettings> appSettings;
    // Declared last, so the window is destroyed before the transmitter and settings it holds
    // references to.
    std::unique_ptr<ui::Form1> form;
};

// A separate press and release at the button's centre. The press sends the test note and the
// release ends it, so one call gives a full on and off pair.
void MouseOnTestButton(ui::Form2& dialog, Qt::MouseButton button) {
    const QPoint centre = dialog.Command3->rect().center();
    QTest::mousePress(dialog.Command3, button, {}, centre);
    QTest::mouseRelease(dialog.Command3, button, {}, centre);
}

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Opening and closing the dialog without OK or the test button must leave the port untouched.
    void soundModuleDialogListsTheMapperThenEveryDevice() {
        Fixture f;
        f.WithForm2([&](ui::Form2& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("音源設定"));
            QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
            // Sized in twips and scaled by the dialog's own logical dpi. Taking a twip as 1/1440
            // inch, 96 dpi gives 301 by 129 pixels.
            QCOMPARE(dialog.size(),
                     ui::TwipsRect(0, 0, 4515, 1935, ui::LogicalDpi(&dialog)).size());
            QCOMPARE(dialog.Label1->text(), QStringLiteral("音源 ："));
            QCOMPARE(dialog.Command3->text(), QStringLiteral("ためしに　音を鳴らす　( ド )"));
            QCOMPARE(dialog.Command1->text(), QStringLiteral("OK (&O)"));
            QCOMPARE(dialog.Command2->text(), QStringLiteral("キャンセル"));
            // The mapper entry plus the three names the port lists.
            QCOMPARE(dialog.Combo1->count(), 4);
            QCOMPARE(dialog.Combo1->itemText(0), QStringLiteral("Zunovar:MIDI Mapper"));
            QCOMPARE(dialog.Combo1->itemText(3), QStringLiteral("Synth C"));
            // Synth B, device 1, is in force.
            QCOMPARE(dialog.Combo1->currentIndex(), 2);
            // Focus runs list, OK, Cancel, test button.
            QCOMPARE(dialog.Combo1->nextInFocusChain(), dialog.Command1);
            QCOMPARE(dialog.Command1->nextInFocusChain(), dialog.Command2);
            QCOMPARE(dialog.Command2->nextInFocusChain(), dialog.Command3);
            // Neither Enter nor Esc closes it.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QTest::keyClick(&dialog, Qt::Key_Return);
            QVERIFY(dialog.isVisible());
        });
        // Neither opening the dialog nor pressing keys in it sent anything.
        QVERIFY(f.port.calls.empty());
    }

    // OK stores the number as "Devs" and the name beside it (none for the
    // mapper), and the device is followed by its name from then on.
    void okStoresTheChoice_data() {
        // The columns are the list entry picked, the text stored as Devs, the number the
        // transmitter then follows, and the name stored beside it. Entry k is device k-1, so entry
        // 3 is device 2, Synth C.
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("name");
        // The mapper is stored as -1 with an empty name.
        QTest::newRow("the mapper") << 0 << "-1" << -1 << "";
        QTest::newRow("second entry") << 1 << "0" << 0 << "Synth A";
        QTest::newRow("fourth entry") << 3 << "2" << 2 << "Synth C";
    }
    void okStoresTheChoice() {
        QFETCH(int, entry);
        QFETCH(QString, stored);
        QFETCH(int, device);
        QFETCH(QString, name);
        Fixture f;
        // The fixture starts on Synth B, device 1, so each row below is a real change.
        QCOMPARE(f.transmitter.Device(), xg::DeviceChoice::Named("Synth B", 1));
        f.WithForm2([&](ui::Form2& dialog) {
            dialog.Combo1->setCurrentIndex(entry);
            QTest::mouseClick(dialog.Command1, Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        });
        QCOMPARE(f.StoredDevs(), stored);
        QCOMPARE(f.StoredDeviceName(), name);
        // The int{} puts both sides of QCOMPARE in the same type.
        QCOMPARE(int{f.transmitter.Device().Number()}, device);
        QCOMPARE(f.transmitter.Device().Name(), name);
        // Choosing a device and pressing OK sends nothing.
        QVERIFY(f.port.calls.empty());

        // Opened again, the list shows the device chosen.
        f.WithForm2([&](ui::Form2& dialog) { QCOMPARE(dialog.Combo1->currentIndex(), entry); });
    }

    // The dialog opens on the device in force, found as a send finds it:
    // by its name when it has one, whatever number it has now. When it is
    // not there, nothing is chosen, and OK leaves the device in force and
    // the file as they were, so that the device is used again once it is
    // back.
    void opensOnTheDeviceInForce_data() {
        // The columns are Devs as stored, the stored name (empty for none), the names the port
        // lists when the dialog opens, and the list index expected, where -1 means nothing chosen.
        QTest::addColumn<QByteArray>("devs");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("entry");
        const QStringList three{"Synth A", "Synth B", "Synth C"};
        QTest::newRow("by name") << QByteArray("1") << QByteArray("Synth B") << three << 2;
        // The stored number 1 would now point at Synth C. The name finds Synth B as the fourth
        // device, which is entry 4 once the mapper is counted.
        QTest::newRow("by name, now another number")
            << QByteArray("1") << QByteArray("Synth B")
            << QStringList{"Keys", "Synth C", "Synth A", "Synth B"} << 4;
        // Without a name, number 2 gives entry 3.
        QTest::newRow("by number") << QByteArray("2") << QByteArray() << three << 3;
        QTest::newRow("the mapper") << QByteArray("-1") << QByteArray() << three << 0;
        // The stored name is absent from the list, so no entry is chosen even though number 1
        // exists.
        QTest::newRow("its name is not listed")
            << QByteArray("1") << QByteArray("Synth B") << QStringList{"Synth A", "Synth C"} << -1;
        // Numbers 0 to 2 exist, so 3 matches nothing.
        QTest::newRow("its number is not listed") << QByteArray("3") << QByteArray() << three << -1;
    }
    void opensOnTheDeviceInForce() {
        QFETCH(QByteArray, devs);
        QFETCH(QByteArray, name);
        QFETCH(QStringList, listed);
        QFETCH(int, entry);
        // The fixture lists its three names. They are replaced below before the dialog opens, so
        // the dialog sees only `listed`.
        Fixture f("0", devs, name);
        f.port.names = listed;
        const xg::DeviceChoice inForce = f.transmitter.Device();
        // The device in force is built straight from the file's values. "-1" gives -1, and an
        // empty name gives an empty QString.
        QCOMPARE(inForce, xg::DeviceChoice::Stored(devs.toShort(), QString::fromLatin1(name)));
        // Snapshot of the file, so that an OK with nothing chosen can be shown to leave it byte
        // for byte.
        const QByteArray stored = f.IniContent();
        f.WithForm2([&](ui::Form2& dialog) {
            QCOMPARE(dialog.Combo1->currentIndex(), entry);
            QTest::mouseClick(dialog.Command1, Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        });
        // With nothing chosen, OK keeps the stored choice, number and name alike.
        if (entry < 0) {
            QCOMPARE(f.transmitter.Device(), inForce);
            QCOMPARE(f.IniContent(), stored);
        } else {
            // The entry as chosen by hand.
            QCOMPARE(f.transmitter.Device(),
                     entry == 0
                         ? xg::DeviceChoice(xg::kMidiMapper)
                         : xg::DeviceChoice::Named(listed.at(entry - 1),
                                                   static_cast<xg::DeviceNumber>(entry - 1)));
        }
        // No row sends anything.
        QVERIFY(f.port.calls.empty());
    }

    void testNoteWithAnyMouseButtonButNotTheKeyboard() {
        Fixture f;
        f.WithForm2([&](ui::Form2& dialog) {
            dialog.Combo1->setCurrentIndex(2); // device 1
            // The press and the release each replace the echo.
            QTest::mousePress(dialog.Command3, Qt::RightButton, {},
                              dialog.Command3->rect().center());
            // Text1 in the main window shows the last message sent. The press alone has sent the
            // note with 7F.
            QCOMPARE(testing::Named<QPlainTextEdit>(*f.form, "Text1")->toPlainText(),
                     QStringLiteral("90 3C 7F   (3バイト)"));
            QTest::mouseRelease(dialog.Command3, Qt::RightButton, {},
                                dialog.Command3->rect().center());
            QCOMPARE(testing::Named<QPlainTextEdit>(*f.form, "Text1")->toPlainText(),
                     QStringLiteral("90 3C 00   (3バイト)"));
            // Only the press and release above are dropped. The trace below must then hold exactly
            // the three pairs that follow, one for each mouse button.
            f.port.calls.clear();
            for (const Qt::MouseButton button :
                 {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
                MouseOnTestButton(dialog, button);
            }
            // The last release left the note-off on show.
            QCOMPARE(testing::Named<QPlainTextEdit>(*f.form, "Text1")->toPlainText(),
                     QStringLiteral("90 3C 00   (3バイト)"));
            // Space and Return, which activate an ordinary focused push button, must add nothing
            // to the trace.
            dialog.Command3->setFocus();
            QTest::keyClick(dialog.Command3, Qt::Key_Space);
            QTest::keyClick(dialog.Command3, Qt::Key_Return);
        });
        // Each press and each release opens device 1, sends one message and closes it again.
        const QStringList onAndOff{"open 1", "send 90 3C 7F", "close",
                                   "open 1", "send 90 3C 00", "close"};
        QCOMPARE(f.port.Trace(), onAndOff + onAndOff + onAndOff);
    }

    // The list shows the names as the MIDI system gives them, numbers and
    // all; what is stored, and followed, is the name without the numbers.
    void storedNameLeavesOutTheSystemsNumbers() {
        Fixture f;
        // Names carrying ALSA client and port numbers, which change between runs.
        f.port.names = {"Synth A 128:0", "Synth B 129:0"};
        // The port now reports stable names with those numbers stripped, so "Synth B 129:0"
        // compares as "Synth B".
        f.port.stableName = xg::WithoutAlsaNumbers;
        f.WithForm2([&](ui::Form2& dialog) {
            // Entry 2 is the second device, after the mapper.
            QCOMPARE(dialog.Combo1->itemText(2), QStringLiteral("Synth B 129:0"));
            dialog.Combo1->setCurrentIndex(2);
            QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        });
        // Devs keeps the position at the time of choosing, 1, while the name is kept without its
        // numbers.
        QCOMPARE(f.StoredDevs(), QStringLiteral("1"));
        QCOMPARE(f.StoredDeviceName(), QStringLiteral("Synth B"));

        // Another device comes in before it: messages still go to Synth B.
        f.port.names = {"Synth A 128:0", "Keys 20:0", "Synth B 130:0"};
        // Pressing this button sends a message, which shows which device gets opened.
        QTest::mouseClick(testing::Named<QPushButton>(*f.form, "Command1"),
                          Qt::LeftButton); // XG System On
        // Synth B, now third and with new numbers, is still found by its stable name at position
        // 2.
        QCOMPARE(f.port.Trace().first(), QStringLiteral("open 2"));
    }

    // The test button, too, sends to the device of the entry's name.
    void testNoteGoesToTheEntrysDeviceByName() {
        Fixture f;
        f.WithForm2([&](ui::Form2& dialog) {
            dialog.Combo1->setCurrentIndex(3); // Synth C, device 2
            // The list is reordered after the entry was chosen but before the test press, so Synth
            // C now sits at position 0.
            f.port.names = {"Synth C", "Synth A", "Synth B"};
            MouseOnTestButton(dialog, Qt::LeftButton);
        });
        // The press opened position 0, where the name is now, not the stored number 2.
        QCOMPARE(f.port.Trace().first(), QStringLiteral("open 0"));
        // The test press made the entry the device in force, keeping the number 2 it had when
        // chosen.
        QCOMPARE(f.transmitter.Device(), xg::DeviceChoice::Named("Synth C", 2));
    }

    void cancelAfterATestKeepsTheTriedDeviceButNotTheFile() {
        Fixture f;
        f.WithForm2([&](ui::Form2& dialog) {
            dialog.Combo1->setCurrentIndex(3); // device 2
            MouseOnTestButton(dialog, Qt::LeftButton);
            QTest::mouseClick(dialog.Command2, Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        });
        // The test press switched the transmitter to device 2, and Cancel does not undo that.
        QCOMPARE(int{f.transmitter.Device().Number()}, 2);
        // Cancel leaves the file at its opening values.
        QCOMPARE(f.StoredDevs(), QStringLiteral("1"));
        QCOMPARE(f.StoredDeviceName(), QStringLiteral("Synth B"));
    }

    void tuningUnitDialogOpensWithTheStoredUnit_data() {
        // The columns are Mtun as stored, whether the hertz option should be checked, and the
        // master tune text the main window shows.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("hertz");
        QTest::addColumn<QString>("shown"); // in the main window
        // Cents show as +000.0 and hertz as 440.000.
        QTest::newRow("cents") << QByteArray("0") << false << "+000.0";
        QTest::newRow("hertz") << QByteArray("1") << true << "440.000";
        // Any other number shows hertz in the main window, cents here.
        QTest::newRow("two") << QByteArray("2") << false << "440.000";
        // An empty value and one that is not a number both act like 0.
        QTest::newRow("empty") << QByteArray() << false << "+000.0";
        QTest::newRow("garbage") << QByteArray("hz") << false << "+000.0";
    }
    void tuningUnitDialogOpensWithTheStoredUnit() {
        QFETCH(QByteArray, stored);
        QFETCH(bool, hertz);
        QFETCH(QString, shown);
        Fixture f(stored);
        // Showing tab 1 makes the panel that holds MTun2.
        testing::ShowTab(*f.form, 1);
        QCOMPARE(testing::Named<ui::VolumeTuningPanel>(*f.form, "Master")->MTun2->text(), shown);
        f.WithForm3([&](ui::Form3& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("マスターチューニング設定"));
            QCOMPARE(dialog.Option1->text(), QStringLiteral("センド"));
            QCOMPARE(dialog.Option2->text(), QStringLiteral("Hz (ヘルツ)"));
            // The two options are checked opposite to each other, so exactly one of them is on.
            QCOMPARE(dialog.Option2->isChecked(), hertz);
            QCOMPARE(dialog.Option1->isChecked(), !hertz);
            // WithForm3 does not close the dialog, so the test closes it here.
            dialog.reject();
        });
    }

    void tuningUnitOkSwitchesAndStores_data() {
        // The columns are Mtun as stored, the option to choose, whether tab 1 was made before the
        // dialog, Mtun expected afterwards, and the panel's tune text and unit label.
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("chooseHertz");
        QTest::addColumn<bool>("tabMade"); // the tab "その他" was shown before
        QTest::addColumn<QString>("mtun");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("unit");
        QTest::newRow("to hertz") << QByteArray("0") << true << true << "1"
                                  << "440.000"
                                  << "Hz";
        QTest::newRow("to cents") << QByteArray("1") << false << true << "0"
                                  << "+000.0"
                                  << "ｾﾝﾄﾞ";
        QTest::newRow("same again") << QByteArray("0") << false << true << "0"
                                    << "+000.0"
                                    << "ｾﾝﾄﾞ";
        // A stored 2, shown as hertz in the main window, becomes 0 once cents is chosen.
        QTest::newRow("from two") << QByteArray("2") << false << true << "0"
                                  << "+000.0"
                                  << "ｾﾝﾄﾞ";
        // The tab made afterwards shows the unit chosen before.
        QTest::newRow("to hertz, tab not made yet") << QByteArray("0") << true << false << "1"
                                                    << "440.000"
                                                    << "Hz";
        QTest::newRow("to cents, tab not made yet") << QByteArray("1") << false << false << "0"
                                                    << "+000.0"
                                                    << "ｾﾝﾄﾞ";
    }
    void tuningUnitOkSwitchesAndStores() {
        QFETCH(QByteArray, stored);
        QFETCH(bool, chooseHertz);
        QFETCH(bool, tabMade);
        QFETCH(QString, mtun);
        QFETCH(QString, shown);
        QFETCH(QString, unit);
        Fixture f(stored);
        // Without this the tab is first made after OK, which checks that a late-made tab reads the
        // unit just stored.
        if (tabMade) {
            testing::ShowTab(*f.form, 1);
        }
        f.WithForm3([&](ui::Form3& dialog) {
            (chooseHertz ? dialog.Option2 : dialog.Option1)->setChecked(true);
            // OK closes the dialog and stores the choice.
            QTest::mouseClick(dialog.Command1, Qt::LeftButton);
            QVERIFY(!dialog.isVisible());
        });
        QCOMPARE(f.StoredMtun(), mtun);
        // The window's mode matches the stored number, so "1" gives 1.
        QCOMPARE(int{f.form->HzMode()}, mtun.toInt());
        // Makes the tab, or shows it again if it was already made.
        testing::ShowTab(*f.form, 1);
        const auto* master = testing::Named<ui::VolumeTuningPanel>(*f.form, "Master");
        QCOMPARE(master->MTun2->text(), shown);
        // The unit label reads "Hz" for hertz and half-width katakana for cents.
        QCOMPARE(master->Label3->text(), unit);
        QVERIFY(f.port.calls.empty()); // the tab does not send at once
    }

    void tuningUnitCancelChangesNothingButStillRefreshes() {
        Fixture f("0");
        testing::ShowTab(*f.form, 1);
        // With this box checked the tab sends its values at once, which lets the refresh below be
        // seen on the port.
        testing::Named<QCheckBox>(*f.form, "Check")->setChecked(true);
        f.WithForm3([&](ui::Form3& dialog) {
            dialog.Option2->setChecked(true);
            // Hertz is picked, then thrown away by Cancel.
            QTest::mouseClick(dialog.Command2, Qt::LeftButton);
        });
        QCOMPARE(f.StoredMtun(), QStringLiteral("0"));
        QCOMPARE(int{f.form->HzMode()}, 0);
        QCOMPARE(testing::Named<ui::VolumeTuningPanel>(*f.form, "Master")->MTun2->text(),
                 QStringLiteral("+000.0"));
        // With the tab sending at once, the refresh sends the master tune again.
        QCOMPARE(f.port.Sent(), std::vector<xg::Bytes>({{0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x00,
                                                         0x00, 0x04, 0x00, 0x00, 0xF7}}));
        // The next opening shows the stored choice again.
        f.WithForm3([](ui::Form3& dialog) {
            // Cancel stored nothing, so cents is checked again.
            QVERIFY(dialog.Option1->isChecked());
            dialog.reject();
        });
    }

    void aboutBox() {
        Fixture f;
        bool acted = false;
        WhenModalShown([&](QWidget* dialog) {
            auto* about = qobject_cast<ui::Form4*>(dialog);
            QVERIFY(about);
            acted = true;
            // The About box is placed by its own logical dpi, as the sound module dialog is sized
            // by its own.
            const qreal dpi = ui::LogicalDpi(about);
            QCOMPARE(about->windowTitle(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
            // Both position and size are given in twips.
            QCOMPARE(about->geometry(), ui::TwipsRect(2340, 1935, 5760, 3555, dpi));
            // The window background is the light blue 192, 192, 255.
            QCOMPARE(about->palette().color(QPalette::Window), QColor(192, 192, 255));
            QCOMPARE(about->lblTitle->text(), QStringLiteral("Zunovar"));
            QCOMPARE(about->lblVersion->text(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ 1.0.5"));
            QCOMPARE(about->lblDescription->text(),
                     QStringLiteral("アプリケーションの説明\n\rこのアプリケーションはビットマップウ"
                                    "インドウやディスプレイレターなどの入力するのがめんどくさいメッ"
                                    "セージを、簡単にDTM音源に送信するソフトです。"));
            QCOMPARE(about->lblDisclaimer->text(),
                     QStringLiteral("警告: ...\n\r本ソフトウェアを使用しての損害・トラブル等に関し"
                                    "ては、一切責任を負いません。"));
            QCOMPARE(about->cmdSysInfo->text(), QStringLiteral("ｼｽﾃﾑ情報(&S)..."));
            QVERIFY(!about->Image1->pixmap().isNull());
            // The system information button is pressed and the box stays open.
            QTest::mouseClick(about->cmdSysInfo, Qt::LeftButton);
            QVERIFY(about->isVisible()); // it has no action
            // Return closes the box.
            QTest::keyClick(about, Qt::Key_Return);
            QVERIFY(!about->isVisible());
        });
        testing::Named<QAction>(*f.form, "Vazyon")->trigger();
        QVERIFY(acted);

        // Esc closes it too, and so does the close box.
        acted = false;
        WhenModalShown([&](QWidget* dialog) {
            acted = true;
            // Unlike the sound module dialog, this box has a close button.
            QVERIFY(dialog->windowFlags() & Qt::WindowCloseButtonHint);
            // close() returns true when the box accepts the close.
            QVERIFY(dialog->close());
            QVERIFY(!dialog->isVisible());
        });
        testing::Named<QAction>(*f.form, "Vazyon")->trigger();
        QVERIFY(acted);
        acted = false;
        WhenModalShown([&](QWidget* dialog) {
            acted = true;
            QTest::keyClick(dialog, Qt::Key_Escape);
            QVERIFY(!dialog->isVisible());
        });
        testing::Named<QAction>(*f.form, "Vazyon")->trigger();
        QVERIFY(acted);
    }

    void versionText_data() {
        // The columns are the three version parts and the text the label shows.
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("text");
        QTest::newRow("this version") << 1 << 0 << 5 << "ﾊﾞｰｼﾞｮﾝ 1.0.5";
        // Each part is written as a plain decimal, with no padding or leading zeros.
        QTest::newRow("no leading zeros") << 2 << 10 << 105 << "ﾊﾞｰｼﾞｮﾝ 2.10.105";
    }
    void versionText() {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, text);
        // A static function, so no dialog has to be opened to check it.
        QCOMPARE(ui::Form4::VersionText(major, minor, revision), text);
    }
};

// QTEST_MAIN makes a QApplication, which the widgets in these tests need.
QTEST_MAIN(DialogsTest)
#include "test_dialogs.moc"
