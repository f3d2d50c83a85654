// SPDX-License-Identifier: GPL-3.0-or-later
// The send log and the Animation window open beside the main window, clear
// of it and of each other, and where the user last left them, across runs;
// a place on no screen now gives way to one beside the main window. The
// test runs on two screens side by side.

#include "main_window/animation_window.h"
#include "main_window/main_window.h"
#include "main_window/send_log_window.h"
#include "midi/transmitter.h"
#include "settings/app_settings.h"
#include "settings/ini.h"
#include "support/named_child.h"
#include "support/recording_port.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

using SideWindow = settings::AppSettings::SideWindow;

// A run of the program on the settings in `folder`.
struct Run {
    explicit Run(const QString& folder) {
        settings = std::make_unique<settings::AppSettings>(ini::AppFolderFrom(folder));
        form = std::make_unique<ui::Form1>(transmitter, *settings);
        form->show();
    }

    QWidget* Open(SideWindow which) {
        const char* item = which == SideWindow::SendLog ? "Rogu" : "Anime";
        testing::Named<QAction>(*form, item)->trigger();
        QWidget* window = which == SideWindow::SendLog
                              ? static_cast<QWidget*>(form->LogWindow())
                              : static_cast<QWidget*>(form->AnimationViewer());
        return window;
    }

    testing::RecordingPort port;
    xg::Transmitter transmitter{port};
    std::unique_ptr<settings::AppSettings> settings;
    std::unique_ptr<ui::Form1> form;
};

QRect Room() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

class SideWindowsTest : public QObject {
    Q_OBJECT

private slots:
    void openBesideTheMainWindow() {
        QTemporaryDir folder;
        Run run(folder.path());
        QVERIFY(QTest::qWaitForWindowExposed(run.form.get()));
        QWidget* log = run.Open(SideWindow::SendLog);
        QWidget* animation = run.Open(SideWindow::Animation);
        QVERIFY(log->isVisible() && animation->isVisible());
        const QRect main = run.form->frameGeometry();
        for (const QWidget* window : {log, animation}) {
            const QRect place = window->frameGeometry();
            QVERIFY2(Room().contains(place), qPrintable(window->objectName()));
            QVERIFY2(!place.intersects(main), qPrintable(window->objectName()));
        }
        QVERIFY(!log->frameGeometry().intersects(animation->frameGeometry()));
        // Opening them is no reason to write the settings.
        QVERIFY(!run.settings->SideWindowPlace(SideWindow::SendLog));
        QVERIFY(!run.settings->SideWindowPlace(SideWindow::Animation));
    }

    // Where a window was when it was closed is where it opens, in this run
    // and the next; on the second screen too.
    void openWhereTheyWereLeft_data() {
        QTest::addColumn<int>("which");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("send log") << int(SideWindow::SendLog) << QPoint(37, 52);
        QTest::newRow("Animation window, second screen")
            << int(SideWindow::Animation) << QPoint(2000, 400);
        QTest::newRow("send log, partly off the left edge")
            << int(SideWindow::SendLog) << QPoint(-200, 600);
    }
    void openWhereTheyWereLeft() {
        QFETCH(int, which);
        QFETCH(QPoint, place);
        const auto side = static_cast<SideWindow>(which);
        QTemporaryDir folder;
        {
            Run run(folder.path());
            QWidget* window = run.Open(side);
            window->move(place);
            window->close();
            QCOMPARE(run.settings->SideWindowPlace(side), std::optional<QPoint>(place));
            QCOMPARE(run.Open(side)->pos(), place);
        }
        Run next(folder.path());
        QCOMPARE(next.Open(side)->pos(), place);
    }

    // A stored place that cannot be reached now (a screen that is gone, a
    // hand-edited file) gives way to the place beside the main window.
    void placeOffEveryScreenFallsBack_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("beyond both screens") << QByteArray("5000,300");
        QTest::newRow("above them") << QByteArray("100,-900");
        QTest::newRow("not a place") << QByteArray("here");
    }
    void placeOffEveryScreenFallsBack() {
        QFETCH(QByteArray, stored);
        QTemporaryDir fresh;
        QPoint beside;
        {
            Run run(fresh.path());
            QVERIFY(QTest::qWaitForWindowExposed(run.form.get()));
            beside = run.Open(SideWindow::SendLog)->pos();
        }
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("Data.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Zunovar]\nSendLogPlace=" + stored + "\n");
        file.close();
        Run run(folder.path());
        QVERIFY(QTest::qWaitForWindowExposed(run.form.get()));
        QCOMPARE(run.Open(SideWindow::SendLog)->pos(), beside);
    }
};

// Two screens side by side: 1920 x 1080 and, to its right, 1280 x 1024.
int main(int argc, char** argv) {
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        return 1;
    }
    file.write(R"({"screens": [
        {"name": "left", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96},
        {"name": "right", "x": 1920, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QApplication application(argc, argv);
    SideWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_side_windows.moc"
