// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/modal.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QTimer>

namespace testing {

void WhenModalShown(std::function<void(QWidget* dialog)> act) {
    auto* timer = new QTimer;
    const QDeadlineTimer deadline(30000);
    QObject::connect(timer, &QTimer::timeout, [timer, deadline, act = std::move(act)] {
        QWidget* dialog = QApplication::activeModalWidget();
        // Shown means what a user meets: the window visible and active, its
        // keyboard focus where a user finds it. A window system activates a
        // new window some time after showing it, so acting any earlier
        // would find the focus sometimes there and sometimes not.
        const bool ready =
            dialog && dialog->isVisible() && QApplication::activeWindow() == dialog->window();
        if (!ready && !deadline.hasExpired()) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (dialog) {
            act(dialog);
        }
    });
    timer->start(10);
}

std::vector<ShownBox> BoxesShownDuring(const std::function<void()>& act) {
    std::vector<ShownBox> boxes;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&boxes] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            return;
        }
        boxes.push_back({box->icon(), box->windowTitle(), box->text()});
        box->done(box->defaultButton() ? box->standardButton(box->defaultButton())
                                       : QMessageBox::Ok);
    });
    timer.start(10);
    act();
    timer.stop();
    return boxes;
}

} // namespace testing
