// SPDX-License-Identifier: GPL-3.0-or-later
// A device chosen in the sound module dialog stays chosen while others come
// and go, over a real JACK server: chosen by name, it gets the messages
// after the numbering has moved it; gone, nothing goes anywhere.

#include "dialogs/sound_module_dialog.h"
#include "main_window/main_window.h"
#include "midi/backend/jack_output.h"
#include "midi/system_on.h"
#include "midi/transmitter.h"
#include "settings/app_settings.h"
#include "settings/ini.h"
#include "support/jack_server.h"
#include "support/named_child.h"
#include "support/transmitter_events.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using testing::JackReceiver;
using testing::JackServer;
using testing::UniqueClientName;

class DeviceByNameTest : public QObject {
    Q_OBJECT

    JackServer server_;

private slots:
    void initTestCase() {
        const QString error = server_.Start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    void cleanupTestCase() { server_.Stop(); }

    void chosenDeviceStaysChosen() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        settings::AppSettings settings(ini::AppFolderFrom(dir.path()));
        QString error;
        auto output = xg::JackOutput::Connect(UniqueClientName("zunovar"), &error);
        QVERIFY2(output, qPrintable(error));

        // A device that will go, then the one the user chooses.
        auto early = std::make_unique<JackReceiver>(UniqueClientName("early"));
        auto chosen = std::make_unique<JackReceiver>(UniqueClientName("chosen"));
        QVERIFY(early->IsOpen() && chosen->IsOpen());
        early.reset();
        const QString chosenName = chosen->PortName();
        QCOMPARE(output->DeviceNames(), QStringList{chosenName});

        // Chosen in the dialog as a user chooses it.
        {
            xg::Transmitter transmitter(*output);
            ui::Form2 dialog(transmitter, settings, nullptr);
            const int entry = dialog.Combo1->findText(chosenName);
            QCOMPARE(entry, 1);
            dialog.Combo1->setCurrentIndex(entry);
            QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        }
        QCOMPARE(settings.OutputDevice(), std::optional<std::int16_t>{0});
        QCOMPARE(settings.OutputDeviceName(), chosenName);

        // Another device comes and takes number 0; the chosen one moves on.
        JackReceiver newcomer(UniqueClientName("newcomer"));
        QVERIFY(newcomer.IsOpen());
        const QStringList devices = output->DeviceNames();
        QVERIFY2(devices.indexOf(newcomer.PortName()) == 0 && devices.indexOf(chosenName) == 1,
                 qPrintable(devices.join(", ")));
        // And one listens to the MIDI Mapper.
        JackReceiver listener(UniqueClientName("listener"));
        QVERIFY(listener.IsOpen() && listener.ConnectFrom(output->MapperName()));

        // The next start of the program, and XG System On from its button.
        xg::Transmitter transmitter(*output);
        QStringList diagnostics;
        testing::OnDiagnostic(transmitter, [&](const QString& line) { diagnostics << line; });
        ui::Form1 form(transmitter, settings);
        QTest::mouseClick(testing::Named<QPushButton>(form, "Command1"), Qt::LeftButton);

        QCOMPARE(chosen->CollectAndLinger(1, 10s), std::vector<xg::Bytes>{xg::XgSystemOn()});
        QVERIFY(newcomer.CollectAndLinger(0, 100ms).empty());
        QVERIFY(listener.CollectAndLinger(0, 100ms).empty());
        QVERIFY2(diagnostics.isEmpty(), qPrintable(diagnostics.join(u'\n')));
        const QString echo = testing::Named<QPlainTextEdit>(form, "Text1")->toPlainText();
        QVERIFY(echo.startsWith(QStringLiteral("F0 43 10 4C 00 00 7E 00 F7")));

        // The chosen device goes: the next message goes nowhere.
        chosen.reset();
        QTest::mouseClick(testing::Named<QPushButton>(form, "Command1"), Qt::LeftButton);
        QVERIFY(output->Drain());
        QVERIFY(newcomer.CollectAndLinger(0, 200ms).empty());
        QVERIFY(listener.CollectAndLinger(0, 200ms).empty());
        QCOMPARE(testing::Named<QPlainTextEdit>(form, "Text1")->toPlainText(), echo);
        QCOMPARE(
            diagnostics,
            QStringList{
                QStringLiteral("the MIDI output device \"%1\" is not connected").arg(chosenName)});

        // The listeners were listening all along: the MIDI Mapper reaches one.
        transmitter.SetDevice(xg::kMidiMapper);
        QTest::mouseClick(testing::Named<QPushButton>(form, "Command1"), Qt::LeftButton);
        QCOMPARE(listener.CollectAndLinger(1, 10s), std::vector<xg::Bytes>{xg::XgSystemOn()});
        QVERIFY(newcomer.CollectAndLinger(0, 100ms).empty());
    }
};

QTEST_MAIN(DeviceByNameTest)
#include "test_device_by_name.moc"
