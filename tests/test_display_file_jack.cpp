// SPDX-License-Identifier: GPL-3.0-or-later
// A picture and letters through a .syx file and back, end to end: the main
// window sends through a real JACK server, and what arrives after opening
// the saved file is what arrived before saving it.

#include "main_window/bitmap_editor.h"
#include "main_window/display_text_sender.h"
#include "main_window/document_actions.h"
#include "main_window/main_window.h"
#include "midi/backend/jack_output.h"
#include "midi/transmitter.h"
#include "settings/app_settings.h"
#include "settings/ini.h"
#include "support/jack_server.h"
#include "support/named_child.h"
#include "widgets/dot_grid.h"
#include "widgets/letter_box.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using testing::JackReceiver;

class DisplayFileJackTest : public QObject {
    Q_OBJECT

private slots:
    void paintSaveClearOpenSend() {
        // `Start` returns an error text, and an empty text means the server and receiver are up.
        testing::JackMapperSetup jack;
        const QString error = jack.Start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        JackReceiver& receiver = *jack.receiver;

        // The MIDI Mapper as the device, from Data.ini.
        QTemporaryDir dir;
        {
            QFile ini(dir.filePath(QStringLiteral("Data.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            // Per the comment above, `Devs=-1` picks the MIDI Mapper as the device.
            ini.write("[MIDI]\nDevs=-1\nMtun=0\n");
        }
        settings::AppSettings appSettings(ini::AppFolderFrom(dir.path()));
        xg::Transmitter transmitter(*jack.output);
        ui::Form1 form(transmitter, appSettings);
        const QString path = dir.filePath(QStringLiteral("picture.syx"));
        // Every file request gets this one path, so the save and the later open use the same file.
        form.Dialogs().SetFileChooser([&path](QWidget*, const ui::FileRequest&) { return path; });
        // Opening over the cleared picture and letters throws them away.
        form.Dialogs().SetUnsavedAsker(
            [](QWidget*, const QString&, int) { return ui::UnsavedAnswer::Discard; });
        form.show();
        // The clicks below go to cell rectangles of the shown grid, so the window must be exposed
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // Five cells, each named by row and column, are clicked once on the dot grid.
        for (const auto& [row, column] : {std::pair{0, 0}, {4, 6}, {4, 7}, {11, 13}, {15, 14}}) {
            const QPoint at = testing::Named<ui::BitmapEditor>(form, "Frame1")
                                  ->Picture1->CellRect(ui::DotGrid::CellNumber(row, column))
                                  .center();
            QTest::mouseClick(testing::Named<ui::BitmapEditor>(form, "Frame1")->Picture1,
                              Qt::LeftButton, {}, at);
        }
        QTest::keyClicks(testing::Named<ui::DisplayTextSender>(form, "Frame2")->Text2,
                         QStringLiteral("Intro"));
        QTest::keyClick(testing::Named<ui::DisplayTextSender>(form, "Frame2")->Text2,
                        Qt::Key_Return);
        QTest::keyClicks(testing::Named<ui::DisplayTextSender>(form, "Frame2")->Text2,
                         QStringLiteral("~ 1/4 ~"));
        // With the check boxes unticked, nothing is sent until these two buttons. Their two
        // messages are expected to be 56 and 40 bytes, in that order.
        QTest::mouseClick(testing::Named<ui::BitmapEditor>(form, "Frame1")->Bitmap, Qt::LeftButton);
        QTest::mouseClick(testing::Named<ui::DisplayTextSender>(form, "Frame2")->Command4,
                          Qt::LeftButton);
        // Each message leaves when the cable is free (the event loop runs
        // the transmitter's timer meanwhile).
        QTRY_COMPARE(transmitter.Waiting(), std::size_t{0});
        // The receiver waits up to 10 s for two messages.
        const std::vector<xg::Bytes> before = receiver.Collect(2, 10s);
        QCOMPARE(before.size(), std::size_t{2});
        QCOMPARE(before[0].size(), std::size_t{56});
        QCOMPARE(before[1].size(), std::size_t{40});

        // The save action writes the file at `path`.
        testing::Named<QAction>(form, "Hozon")->trigger();
        QVERIFY(QFile::exists(path));
        // With sending at once still unticked, these two clicks are expected to send nothing.
        QTest::mouseClick(testing::Named<ui::BitmapEditor>(form, "Frame1")->Command2,
                          Qt::LeftButton);
        QTest::mouseClick(testing::Named<ui::DisplayTextSender>(form, "Frame2")->Command5,
                          Qt::LeftButton);
        // Opening over the cleared picture and letters is answered "Discard" by the asker set
        // above.
        testing::Named<QAction>(form, "Hiraku")->trigger();
        QTest::mouseClick(testing::Named<ui::BitmapEditor>(form, "Frame1")->Bitmap, Qt::LeftButton);
        QTest::mouseClick(testing::Named<ui::DisplayTextSender>(form, "Frame2")->Command4,
                          Qt::LeftButton);
        QTRY_COMPARE(transmitter.Waiting(), std::size_t{0});
        // The receiver's count includes the first two messages. Lingering past the fourth message
        // shows that nothing else was sent, and the two new messages equal those sent before
        // saving.
        std::vector<xg::Bytes> all = receiver.CollectAndLinger(4, 10s);
        QCOMPARE(all.size(), std::size_t{4}); // clearing with nothing ticked sent nothing
        QCOMPARE(all[2], before[0]);
        QCOMPARE(all[3], before[1]);

        // Sending at once: clearing sends the empty picture and the empty
        // letters; opening sends the picture and the letters once each.
        testing::Named<ui::BitmapEditor>(form, "Frame1")->Check1->setChecked(true);
        testing::Named<ui::DisplayTextSender>(form, "Frame2")->Check2->setChecked(true);
        QTest::mouseClick(testing::Named<ui::BitmapEditor>(form, "Frame1")->Command2,
                          Qt::LeftButton);
        QTest::mouseClick(testing::Named<ui::DisplayTextSender>(form, "Frame2")->Command5,
                          Qt::LeftButton);
        QTRY_COMPARE(transmitter.Waiting(), std::size_t{0});
        // With both boxes ticked, the two clear buttons bring the total from 4 to 7.
        all = receiver.CollectAndLinger(7, 10s);
        QCOMPARE(all.size(), std::size_t{7});
        // The open sends the picture and the letters without any button, each equal to what was
        // sent before saving.
        testing::Named<QAction>(form, "Hiraku")->trigger();
        QTRY_COMPARE(transmitter.Waiting(), std::size_t{0});
        all = receiver.CollectAndLinger(9, 10s);
        QCOMPARE(all.size(), std::size_t{9});
        QCOMPARE(all[7], before[0]);
        QCOMPARE(all[8], before[1]);
        // The receiver must have dropped no events over the whole run.
        QCOMPARE(receiver.LostEvents(), std::uint32_t{0});
    }
};

QTEST_MAIN(DisplayFileJackTest)
#include "test_display_file_jack.moc"
