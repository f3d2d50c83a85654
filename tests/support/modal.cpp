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
        if (!dialog && !deadline.hasExpired()) {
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
