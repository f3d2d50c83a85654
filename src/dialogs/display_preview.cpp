// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/display_preview.h"

#include "display/display_message.h"
#include "widgets/display_view.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {

DisplayPreview::DisplayPreview(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowDoesNotAcceptFocus), view_(new DisplayView(this)) {
    setWindowTitle(tr("ディスプレープレビュー"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    view_->setObjectName(QStringLiteral("displayView"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    resize(view_->sizeHint());

    for (QTimer* timer : {&bitmapFade_, &lettersFade_}) {
        timer->setSingleShot(true);
        timer->setInterval(kFadeDelay);
    }
    connect(&bitmapFade_, &QTimer::timeout, this, [this] { Fade(Area::Bitmap); });
    connect(&lettersFade_, &QTimer::timeout, this, [this] { Fade(Area::Letters); });

    // Quitting closes every window, this one too, before the main window's
    // end; that is no choice of the user's.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(this);
    }
}

void DisplayPreview::SetFadeDelay(std::chrono::milliseconds delay) {
    bitmapFade_.setInterval(delay);
    lettersFade_.setInterval(delay);
}

void DisplayPreview::ShowSent(xg::ByteView sent) {
    const std::optional<display::DisplayMessageReading> reading = display::ReadDisplayMessage(sent);
    if (!reading || reading->fault) {
        return;
    }
    if (reading->picture) {
        view_->SetPicture(*reading->picture);
        lastArea_ = Area::Bitmap;
        bitmapFade_.start();
    } else if (reading->letters) {
        view_->SetCells(reading->letters->cells);
        lastArea_ = Area::Letters;
        lettersFade_.start();
    }
    // The format of what it drew last, as the module would have to take it.
    setWindowTitle(reading->format == display::DisplayFormat::Gs
                       ? tr("ディスプレープレビュー (GS)")
                       : tr("ディスプレープレビュー (XG)"));
}

void DisplayPreview::SetKeptUp(bool kept) {
    keptUp_ = kept;
    // No longer held: an area whose time ran out while it was held fades now.
    if (!kept) {
        if (!bitmapFade_.isActive()) {
            Fade(Area::Bitmap);
        }
        if (!lettersFade_.isActive()) {
            Fade(Area::Letters);
        }
    }
}

void DisplayPreview::Fade(Area area) {
    if (HeldUp(area)) {
        return;
    }
    if (area == Area::Bitmap) {
        view_->SetBitmapFaded(true);
    } else if (area == Area::Letters) {
        view_->SetLettersFaded(true);
    }
}

void DisplayPreview::ShowPreview() {
    if (geometry_.isEmpty()) {
        // First showing: to the right of the owner, its tops level, kept on
        // the owner's screen.
        if (const QWidget* owner = parentWidget()) {
            const QRect frame = owner->frameGeometry();
            QPoint place(frame.right() + 8, frame.top());
            if (const QScreen* screen = owner->screen()) {
                const QRect room = screen->availableGeometry();
                place.setX(std::clamp(place.x(), room.left(),
                                      std::max(room.left(), room.right() - width())));
                place.setY(std::clamp(place.y(), room.top(),
                                      std::max(room.top(), room.bottom() - height())));
            }
            move(place);
        }
    } else {
        restoreGeometry(geometry_);
    }
    show();
}

void DisplayPreview::closeEvent(QCloseEvent* event) {
    event->accept();
    if (!ending_) {
        emit Closed();
    }
}

bool DisplayPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        ending_ = true;
    }
    return QWidget::eventFilter(watched, event);
}

// Nothing here takes input. Where the window system activates a window on
// showing it all the same (not every one honours the request not to), the
// owner gets the activation back, and with it its focus widget.
void DisplayPreview::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        if (QWidget* owner = parentWidget(); owner && owner->isVisible()) {
            owner->activateWindow();
        }
    }
}

void DisplayPreview::hideEvent(QHideEvent* event) {
    geometry_ = saveGeometry();
    QWidget::hideEvent(event);
}

} // namespace ui
