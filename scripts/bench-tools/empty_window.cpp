// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the program's start-up: an empty main window of the
// same client size (399 x 320 pixels at 96 dpi), with a menu bar holding one
// menu, and nothing else.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Empty"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    QObject::connect(file->addAction(QStringLiteral("&Quit")), &QAction::triggered, &window,
                     &QWidget::close);
    auto* client = new QWidget(&window);
    client->setFixedSize(399, 320);
    window.setCentralWidget(client);
    window.show();
    return QApplication::exec();
}
