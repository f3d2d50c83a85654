// SPDX-License-Identifier: GPL-3.0-or-later
// The 表示 menu: the display preview window (what it draws, when it
// fades, how it opens and keeps its place) and keeping the display up
// through the main window, over a recording port.

#include "dialogs/display_preview.h"
#include "dialogs/sound_module_dialog.h"
#include "display/display_keep_alive.h"
#include "display/xg_display.h"
#include "main_window/bitmap_editor.h"
#include "main_window/display_text_sender.h"
#include "main_window/main_window.h"
#include "midi/echo_text.h"
#include "midi/system_on.h"
#include "midi/transmitter.h"
#include "settings/app_settings.h"
#include "settings/ini.h"
#include "support/modal.h"
#include "support/named_child.h"
#include "support/recording_port.h"
#include "support/stderr_capture.h"
#include "support/transmitter_events.h"
#include "widgets/display_view.h"
#include "widgets/letter_box.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>

using namespace std::chrono_literals;
using testing::RecordingPort;
using testing::WhenModalShown;

namespace {

QByteArray FileContent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A main window over a recording port, in a folder of its own whose
// Data.ini holds the given text; with `dataIniIsAFolder` no setting can be
// written there.
struct Fixture {
    explicit Fixture(const QByteArray& dataIni = "[MIDI]\nDevs=1\nMtun=0\n",
                     bool dataIniIsAFolder = false) {
        if (dataIniIsAFolder) {
            QDir(dir.path()).mkdir(QStringLiteral("Data.ini"));
        } else {
            QFile file(IniPath());
            if (file.open(QIODevice::WriteOnly)) {
                file.write(dataIni);
            }
        }
        appSettings = std::make_unique<settings::AppSettings>(ini::AppFolderFrom(dir.path()));
        testing::OnDiagnostic(transmitter, [this](const QString& line) { diagnostics << line; });
        form = std::make_unique<ui::Form1>(transmitter, *appSettings);
        // What is sent, not when: no message waits for a cable (the window
        // has applied Data.ini's pacing).
        transmitter.SetPacing({.cablePacing = false});
        form->KeepAlive().SetDiagnosticSink([this](const QString& line) { diagnostics << line; });
        preview = form->PreviewWindow();
        view = preview->View();
    }

    QString IniPath() const { return dir.filePath(QStringLiteral("Data.ini")); }
    QString Stored(const char* key) const {
        return ini::Settings(ini::AppFolderFrom(dir.path()))
            .ReadSetting(QStringLiteral("Zunovar"), QString::fromLatin1(key));
    }

    void ShowForm() {
        form->show();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    // Sends a picture the way a user does: the dots, then the send button.
    void SendPicture(const display::Picture& dots) {
        form->SetPicture(dots);
        QTest::mouseClick(testing::Named<ui::BitmapEditor>(*form, "Frame1")->Bitmap,
                          Qt::LeftButton);
    }
    void SendLetters(const QString& text) {
        testing::Named<ui::DisplayTextSender>(*form, "Frame2")->Text2->setPlainText(text);
        QTest::mouseClick(testing::Named<ui::DisplayTextSender>(*form, "Frame2")->Command4,
                          Qt::LeftButton);
    }

    QTemporaryDir dir;
    RecordingPort port;
    xg::Transmitter transmitter{port};
    QStringList diagnostics;
    std::unique_ptr<settings::AppSettings> appSettings;
    std::unique_ptr<ui::Form1> form;
    ui::DisplayPreview* preview = nullptr;
    ui::DisplayView* view = nullptr;
};

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++count;
        }
        return false;
    }
};

// A diagonal, the top row and the right column: every strip and corner.
display::Picture KnownPicture() {
    display::Picture dots;
    for (int i = 0; i < 16; ++i) {
        dots.SetDot(i, i, true);
        dots.SetDot(i, 0, true);
        dots.SetDot(15, i, true);
    }
    return dots;
}

QByteArray CellText(const display::Cells& cells) {
    return QByteArray(reinterpret_cast<const char*>(cells.data()),
                      static_cast<qsizetype>(cells.size()));
}

// Whether a colour is the dark ink of the drawing (the ground and the
// unlit dots are light).
bool IsInk(QRgb colour) {
    return qGray(colour) < 80;
}

} // namespace

class DisplayPreviewTest : public QObject {
    Q_OBJECT

private slots:
    void menuAndWindow() {
        Fixture f;
        ui::Form1& form = *f.form;
        QCOMPARE(testing::Named<QMenu>(form, "Hyozi")->title(), QStringLiteral("表示 (&V)"));
        QCOMPARE(testing::Named<QAction>(form, "Purebyu")->text(),
                 QStringLiteral("ディスプレープレビュー (&P)"));
        QCOMPARE(testing::Named<QAction>(form, "Tamotu")->text(),
                 QStringLiteral("表示を保つ (&K)"));
        QVERIFY(testing::Named<QAction>(form, "Purebyu")->isCheckable());
        QVERIFY(testing::Named<QAction>(form, "Tamotu")->isCheckable());
        QVERIFY(!testing::Named<QAction>(form, "Purebyu")->isChecked());
        QVERIFY(!testing::Named<QAction>(form, "Tamotu")->isChecked());
        QVERIFY(!form.KeepAlive().IsEnabled());

        QCOMPARE(f.preview->windowTitle(), QStringLiteral("ディスプレープレビュー"));
        QCOMPARE(f.preview->parentWidget(), &form);
        QVERIFY(f.preview->isWindow());
        QCOMPARE(f.preview->windowType(), Qt::Tool);
        QVERIFY(f.preview->testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(!f.preview->isModal());
        QVERIFY(!f.preview->isVisible());
    }

    void glyphs_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<QChar>("glyph");
        QTest::newRow("5C is the yen sign") << 0x5C << QChar(0x00A5);
        QTest::newRow("space") << 0x20 << QChar(u' ');
        QTest::newRow("A") << 0x41 << QChar(u'A');
        QTest::newRow("tilde, the last") << 0x7E << QChar(u'~');
        QTest::newRow("5B and 5D stay") << 0x5B << QChar(u'[');
        QTest::newRow("7F is blank") << 0x7F << QChar(u' ');
        QTest::newRow("1F is blank") << 0x1F << QChar(u' ');
        QTest::newRow("00 is blank") << 0x00 << QChar(u' ');
        QTest::newRow("0D is blank") << 0x0D << QChar(u' ');
        QTest::newRow("80 is blank") << 0x80 << QChar(u' ');
        QTest::newRow("A5 is blank") << 0xA5 << QChar(u' ');
        QTest::newRow("FF is blank") << 0xFF << QChar(u' ');
    }
    void glyphs() {
        QFETCH(int, byte);
        QFETCH(QChar, glyph);
        QCOMPARE(ui::DisplayView::Glyph(static_cast<std::uint8_t>(byte)), glyph);
    }

    // Never smaller than 8 pixels a dot at 96 dpi, however small the window
    // is made; larger when the window is.
    void dotsLargeEnoughToSee() {
        Fixture f;
        f.ShowForm();
        testing::Named<QAction>(*f.form, "Purebyu")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(f.preview));
        const qreal dpi = f.view->logicalDpiX();
        const int smallest = static_cast<int>(std::ceil(8 * dpi / 96));
        QVERIFY(f.view->DotPitch() >= smallest);
        QVERIFY(f.view->DotRect(0, 0).width() >= smallest - std::max(1, smallest / 8));

        f.preview->resize(50, 20);
        QVERIFY(f.view->width() >= ui::DisplayView::kWidthInDots * smallest);
        QVERIFY(f.view->DotPitch() >= smallest);

        f.preview->resize(ui::DisplayView::kWidthInDots * 20, ui::DisplayView::kHeightInDots * 20);
        QTRY_COMPARE(f.view->DotPitch(), 20);
        // The letters sit beside the bitmap, inside the drawing.
        QVERIFY(f.view->PlaceRect(0).left() > f.view->DotRect(0, 15).right());
        QVERIFY(f.view->PlaceRect(31).right() < f.view->width());
        QVERIFY(f.view->PlaceRect(16).top() > f.view->PlaceRect(0).bottom());
    }

    // The keyboard focus stays where it was in the main window.
    void opensWithoutTakingTheFocus() {
        Fixture f;
        f.ShowForm();
        testing::Named<ui::DisplayTextSender>(*f.form, "Frame2")->Text2->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(),
                     testing::Named<ui::DisplayTextSender>(*f.form, "Frame2")->Text2);

        testing::Named<QAction>(*f.form, "Purebyu")->trigger();
        QVERIFY(f.preview->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(f.preview));
        QTest::qWait(100);
        QCOMPARE(QApplication::activeWindow(), f.form.get());
        QCOMPARE(QApplication::focusWidget(),
                 testing::Named<ui::DisplayTextSender>(*f.form, "Frame2")->Text2);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(testing::Named<QAction>(*f.form, "Purebyu")->isChecked());
        QCOMPARE(f.Stored("Preview"), QStringLiteral("1"));

        // The main window takes typing as before.
        QTest::keyClicks(testing::Named<ui::DisplayTextSender>(*f.form, "Frame2")->Text2, "ok");
        QCOMPARE(testing::Named<ui::DisplayTextSender>(*f.form, "Frame2")->Text2->toPlainText(),
                 QStringLiteral("ok"));
    }

    // Hidden and shown again, by the menu or by its close box, it comes
    // back where the user left it.
    void keepsItsPlaceAndSize() {
        Fixture f;
        f.ShowForm();
        testing::Named<QAction>(*f.form, "Purebyu")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(f.preview));
        const QRect chosen(f.preview->x() + 30, f.preview->y() + 20, f.preview->width() + 40,
                           f.preview->height() + 24);
        f.preview->setGeometry(chosen);
        QTRY_COMPARE(f.preview->geometry(), chosen);

        testing::Named<QAction>(*f.form, "Purebyu")->trigger();
        QVERIFY(!f.preview->isVisible());
        QVERIFY(!testing::Named<QAction>(*f.form, "Purebyu")->isChecked());
        QCOMPARE(f.Stored("Preview"), QStringLiteral("0"));
        testing::Named<QAction>(*f.form, "Purebyu")->trigger();
        QVERIFY(f.preview->isVisible());
        QTRY_COMPARE(f.preview->geometry(), chosen);

        // The close box hides it and unticks the item.
        QVERIFY(f.preview->close());
        QVERIFY(!f.preview->isVisible());
        QVERIFY(!testing::Named<QAction>(*f.form, "Purebyu")->isChecked());
        QCOMPARE(f.Stored("Preview"), QStringLiteral("0"));
        testing::Named<QAction>(*f.form, "Purebyu")->trigger();
        QTRY_COMPARE(f.preview->geometry(), chosen);
        QCOMPARE(f.Stored("Preview"), QStringLiteral("1"));
    }

    // What went out is drawn; a failed send and any other message change
    // nothing, not even a repaint.
    void drawsWhatWentOutAndNothingElse() {
        Fixture f;
        f.ShowForm();
        testing::Named<QAction>(*f.form, "Purebyu")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(f.preview));
        PaintCounter paints(f.view);

        const display::Picture picture = KnownPicture();
        f.SendPicture(picture);
        QTRY_VERIFY(paints.count > 0);
        QVERIFY(f.view->Picture() == picture);
        QVERIFY(!f.view->BitmapFaded());
        QVERIFY(f.view->LettersFaded());
        const int paintsBeforeLetters = paints.count;
        f.SendLetters(QStringLiteral("1\\=100\nA~"));
        QCOMPARE(CellText(f.view->Cells()), QByteArray("1\\=100          A~              "));
        QVERIFY(!f.view->LettersFaded());
        // The letters drawn on the screen: no repaint is pending any more.
        QTRY_VERIFY_WITH_TIMEOUT(paints.count > paintsBeforeLetters, 10000);

        QImage before = f.view->grab().toImage();
        QVERIFY(IsInk(before.pixel(f.view->DotRect(0, 0).center())));
        QVERIFY(IsInk(before.pixel(f.view->DotRect(15, 15).center())));
        QVERIFY(IsInk(before.pixel(f.view->DotRect(7, 7).center())));
        QVERIFY(!IsInk(before.pixel(f.view->DotRect(1, 0).center())));
        QVERIFY(!IsInk(before.pixel(f.view->DotRect(15, 14).center())));
        // Some ink in the place of the yen sign, none in an empty place.
        const auto inkIn = [&before](const QRect& box) {
            int ink = 0;
            for (int y = box.top(); y <= box.bottom(); ++y) {
                for (int x = box.left(); x <= box.right(); ++x) {
                    ink += IsInk(before.pixel(x, y)) ? 1 : 0;
                }
            }
            return ink;
        };
        QVERIFY(inkIn(f.view->PlaceRect(1)) > 0);
        QCOMPARE(inkIn(f.view->PlaceRect(10)), 0);

        paints.count = 0;
        f.port.sendFails = true;
        display::Picture other;
        other.SetDot(6, 0, true);
        f.SendPicture(other);
        f.SendLetters(QStringLiteral("lost"));
        f.port.sendFails = false;
        QTest::mouseClick(testing::Named<QPushButton>(*f.form, "Command1"), Qt::LeftButton);
        QCOMPARE(f.port.Sent().back(), xg::XgSystemOn());
        QTest::qWait(200);
        QCOMPARE(paints.count, 0);
        QVERIFY(f.view->Picture() == picture);
        QCOMPARE(CellText(f.view->Cells()), QByteArray("1\\=100          A~              "));
        QCOMPARE(f.view->grab().toImage(), before);
    }

    // Drawn while hidden too: opened later, it shows the last message.
    void followsWhileHidden() {
        Fixture f;
        f.SendLetters(QStringLiteral("hidden"));
        QVERIFY(!f.preview->isVisible());
        testing::Named<QAction>(*f.form, "Purebyu")->trigger();
        QCOMPARE(CellText(f.view->Cells()).left(6), QByteArray("hidden"));
    }

    // Each area fades on its own once nothing refreshed it for the delay;
    // kept up, the area of the last display message does not.
    void fading() {
        Fixture f;
        f.preview->SetFadeDelay(300ms);
        f.form->KeepAlive().SetInterval(60s);
        QVERIFY(f.view->BitmapFaded());
        QVERIFY(f.view->LettersFaded());

        f.SendPicture(KnownPicture());
        QVERIFY(!f.view->BitmapFaded());
        QTRY_VERIFY_WITH_TIMEOUT(f.view->BitmapFaded(), 3000);
        QVERIFY(f.view->Picture() == KnownPicture());

        f.SendPicture(KnownPicture());
        f.SendLetters(QStringLiteral("kept"));
        testing::Named<QAction>(*f.form, "Tamotu")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(f.view->BitmapFaded(), 3000);
        QTest::qWait(600);
        QVERIFY(!f.view->LettersFaded());

        testing::Named<QAction>(*f.form, "Tamotu")->trigger();
        QVERIFY(f.view->LettersFaded());
    }

    // Resends go to the device in force with their echo, between other
    // messages, and leave the message buffer alone.
    void keepAliveSendsTheLastDisplayMessage() {
        Fixture f;
        f.form->KeepAlive().SetInterval(100ms);
        f.SendPicture(KnownPicture());
        const xg::Bytes letters = display::XgLettersMessage(display::Letters(u"Keep\\me"));
        f.SendLetters(QStringLiteral("Keep\\me"));
        QCOMPARE(f.port.Sent().size(), std::size_t{2});

        testing::Named<QAction>(*f.form, "Tamotu")->trigger();
        QVERIFY(f.form->KeepAlive().IsEnabled());
        QCOMPARE(f.Stored("Keep"), QStringLiteral("1"));
        // At once, then every interval.
        QCOMPARE(f.port.Sent().size(), std::size_t{3});
        QCOMPARE(f.port.Trace().at(6), QStringLiteral("open 1"));
        QCOMPARE(f.port.Sent().back(), letters);
        QCOMPARE(testing::Named<QPlainTextEdit>(*f.form, "Text1")->toPlainText(),
                 xg::EchoText(letters));

        QTest::mouseClick(testing::Named<QPushButton>(*f.form, "Command1"), Qt::LeftButton);
        const std::size_t afterSystemOn = f.port.Sent().size();
        QCOMPARE(f.port.Sent().back(), xg::XgSystemOn());
        QTRY_VERIFY_WITH_TIMEOUT(f.port.Sent().size() >= afterSystemOn + 3, 5000);
        const std::vector<xg::Bytes> sent = f.port.Sent();
        for (std::size_t i = afterSystemOn; i < sent.size(); ++i) {
            QCOMPARE(sent[i], letters);
        }
        QVERIFY(testing::Named<QAction>(*f.form, "Tamotu")->isChecked());

        testing::Named<QAction>(*f.form, "Tamotu")->trigger();
        QCOMPARE(f.Stored("Keep"), QStringLiteral("0"));
        const std::size_t stopped = f.port.Sent().size();
        QTest::qWait(400);
        QCOMPARE(f.port.Sent().size(), stopped);
        QVERIFY(f.diagnostics.isEmpty());
    }

    void noResendWhileAModalDialogIsOpen() {
        Fixture f;
        f.form->show();
        f.form->KeepAlive().SetInterval(100ms);
        f.SendPicture(KnownPicture());
        testing::Named<QAction>(*f.form, "Tamotu")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(f.port.Sent().size() >= 3, 5000);

        bool acted = false;
        WhenModalShown([&](QWidget* dialog) {
            acted = true;
            const std::size_t before = f.port.Sent().size();
            QTest::qWait(600);
            QCOMPARE(f.port.Sent().size(), before);
            qobject_cast<ui::Form2*>(dialog)->reject();
        });
        testing::Named<QAction>(*f.form, "Ongen")->trigger();
        QVERIFY(acted);
        const std::size_t after = f.port.Sent().size();
        QTRY_VERIFY_WITH_TIMEOUT(f.port.Sent().size() >= after + 2, 5000);
        QVERIFY(testing::Named<QAction>(*f.form, "Tamotu")->isChecked());
    }

    // A resend that fails unticks the item, says so in one line beside the
    // transmitter's, and changes nothing else: not the stored choice, the
    // echo, the buffer, the preview.
    void failedResendUnticksTheItem() {
        Fixture f;
        f.form->KeepAlive().SetInterval(100ms);
        testing::Named<QAction>(*f.form, "Purebyu")->trigger();
        f.SendPicture(KnownPicture());
        testing::Named<QAction>(*f.form, "Tamotu")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(f.port.Sent().size() >= 3, 5000);
        const QString echo = testing::Named<QPlainTextEdit>(*f.form, "Text1")->toPlainText();
        const QByteArray stored = FileContent(f.IniPath());

        f.port.failing = {1};
        QTRY_VERIFY_WITH_TIMEOUT(!testing::Named<QAction>(*f.form, "Tamotu")->isChecked(), 5000);
        QVERIFY(!f.form->KeepAlive().IsEnabled());
        QCOMPARE(f.diagnostics.size(), 2);
        QVERIFY2(f.diagnostics.at(0).startsWith(QStringLiteral("cannot open MIDI output device 1")),
                 qPrintable(f.diagnostics.at(0)));
        QVERIFY2(f.diagnostics.at(1).contains(QStringLiteral("display")),
                 qPrintable(f.diagnostics.at(1)));
        QCOMPARE(testing::Named<QPlainTextEdit>(*f.form, "Text1")->toPlainText(), echo);
        QCOMPARE(FileContent(f.IniPath()), stored);
        QCOMPARE(f.Stored("Keep"), QStringLiteral("1"));
        QVERIFY(testing::Named<QAction>(*f.form, "Purebyu")->isChecked());
        QVERIFY(f.preview->isVisible());
        QVERIFY(f.view->Picture() == KnownPicture());
        QTest::qWait(300);
        QCOMPARE(f.diagnostics.size(), 2);
    }

    // Both items as stored; start-up neither writes nor sends, and the
    // preview opens with the main window.
    void startUpReadsBothItems_data() {
        QTest::addColumn<QByteArray>("dataIni");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<bool>("keep");
        QTest::newRow("both on") << QByteArray(
                                        "[MIDI]\nDevs=0\nMtun=0\n[Zunovar]\nPreview=1\nKeep=1\n")
                                 << true << true;
        QTest::newRow("preview only")
            << QByteArray("[Zunovar]\r\nPreview=1\r\nKeep=0\r\n") << true << false;
        QTest::newRow("keep only") << QByteArray("[Zunovar]\nKeep=1\n") << false << true;
        QTest::newRow("bad values")
            << QByteArray("[Zunovar]\nPreview=on\nKeep=2\n") << false << false;
        QTest::newRow("no section") << QByteArray("[MIDI]\nDevs=0\n") << false << false;
    }
    void startUpReadsBothItems() {
        QFETCH(QByteArray, dataIni);
        QFETCH(bool, preview);
        QFETCH(bool, keep);
        Fixture f(dataIni);
        QCOMPARE(testing::Named<QAction>(*f.form, "Purebyu")->isChecked(), preview);
        QCOMPARE(testing::Named<QAction>(*f.form, "Tamotu")->isChecked(), keep);
        QCOMPARE(f.form->KeepAlive().IsEnabled(), keep);
        QVERIFY(!f.preview->isVisible());
        f.ShowForm();
        QCOMPARE(f.preview->isVisible(), preview);
        QCOMPARE(QApplication::activeWindow(), f.form.get());
        QTest::qWait(100);
        QVERIFY(f.port.calls.empty());
        QCOMPARE(FileContent(f.IniPath()), dataIni);
    }

    // Ending the program with the preview open leaves the choice as the
    // user left it: the preview goes with the main window, not by its close
    // box. Ended from the running event loop, as quitting closes every
    // window there: by the menu, by the main window's close box, or by the
    // system asking the program to quit.
    void endingTheProgramKeepsTheChoice_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Ctrl+Q") << QStringLiteral("menu");
        QTest::newRow("main window closed") << QStringLiteral("close");
        QTest::newRow("asked to quit") << QStringLiteral("quit");
    }
    void endingTheProgramKeepsTheChoice() {
        QFETCH(QString, how);
        Fixture f("[Zunovar]\nPreview=1\nKeep=1\n");
        f.ShowForm();
        QVERIFY(f.preview->isVisible());
        QTimer::singleShot(0, f.form.get(), [&] {
            if (how == u"menu") {
                QTest::keyClick(f.form.get(), Qt::Key_Q, Qt::ControlModifier);
            } else if (how == u"close") {
                f.form->close();
            } else {
                QCoreApplication::quit();
            }
        });
        // Should the program not end, the test does, and fails.
        QTimer patience;
        patience.setSingleShot(true);
        connect(&patience, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        patience.start(20000);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!f.form->isVisible());
        QVERIFY(!f.preview->isVisible());
        f.form.reset();
        QCOMPARE(FileContent(f.IniPath()), QByteArray("[Zunovar]\nPreview=1\nKeep=1\n"));
    }

    // A choice that cannot be stored still holds until the program ends.
    void unstorableChoicesStillHold() {
        Fixture f({}, true);
        f.form->KeepAlive().SetInterval(100ms);
        testing::StderrCapture capture;
        testing::Named<QAction>(*f.form, "Purebyu")->trigger();
        testing::Named<QAction>(*f.form, "Tamotu")->trigger();
        const QStringList lines = capture.Lines();
        QCOMPARE(lines.size(), 2);
        for (const QString& line : lines) {
            QVERIFY2(line.startsWith(QStringLiteral("Zunovar: cannot write the settings file")),
                     qPrintable(line));
        }
        QVERIFY(testing::Named<QAction>(*f.form, "Purebyu")->isChecked());
        QVERIFY(testing::Named<QAction>(*f.form, "Tamotu")->isChecked());
        QVERIFY(f.preview->isVisible());
        QVERIFY(f.form->KeepAlive().IsEnabled());
        QVERIFY(QFileInfo(f.IniPath()).isDir());
        f.SendLetters(QStringLiteral("x"));
        QTRY_VERIFY_WITH_TIMEOUT(f.port.Sent().size() >= 3, 5000);
    }
};

QTEST_MAIN(DisplayPreviewTest)
#include "test_display_preview.moc"
