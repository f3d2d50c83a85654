#include "support/modal.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace testing {

void WhenModalShown(std::function<void(QWidget* dialog)> act) {
    auto* timer = new QTimer;
    const QDeadlineTimer deadline(5000);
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

} // namespace testing
