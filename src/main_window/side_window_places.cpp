// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/side_window_places.h"

#include "widgets/window_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace ui {

SideWindowPlaces::SideWindowPlaces(QWidget& owner, settings::AppSettings& settings)
    : QObject(&owner), owner_(owner), settings_(settings) {
    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    connect(settle_, &QTimer::timeout, this, &SideWindowPlaces::StoreShown);
}

void SideWindowPlaces::Place(QWidget& window, SideWindow which) {
    const auto known = std::find_if(watched_.begin(), watched_.end(),
                                    [&window](const Watched& w) { return w.window == &window; });
    if (known == watched_.end()) {
        watched_.push_back({&window, which});
        window.installEventFilter(this);
    }
    if (window.isVisible()) {
        return;
    }
    QList<QRect> rooms;
    for (const QScreen* screen : QGuiApplication::screens()) {
        rooms << screen->availableGeometry();
    }
    const std::optional<QPoint> stored = settings_.SideWindowPlace(which);
    if (stored && ReachableOnScreens(*stored, window.size(), rooms)) {
        window.move(*stored);
        return;
    }
    // Beside the main window, on its screen, clear of the windows already
    // there (the display preview, the other one of these).
    QList<QRect> taken;
    for (const QWidget* other : owner_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (other != &window && other->isWindow() && other->isVisible()) {
            taken << other->frameGeometry();
        }
    }
    const QScreen* screen = owner_.screen();
    const QRect room = screen ? screen->availableGeometry() : owner_.frameGeometry();
    const QSize smallest = window.minimumSizeHint().expandedTo(window.minimumSize());
    const QRect place = PlaceBeside(owner_.frameGeometry(), window.size(), smallest, room, taken);
    window.move(place.topLeft());
    window.resize(place.size());
}

void SideWindowPlaces::StoreShown() {
    for (const Watched& watched : watched_) {
        if (watched.window && watched.window->isVisible()) {
            Store(watched);
        }
    }
}

void SideWindowPlaces::Store(const Watched& watched) {
    // A failed write shows in the status bar; the window stays where it is.
    (void)settings_.SetSideWindowPlace(watched.which, watched.window->pos());
}

bool SideWindowPlaces::eventFilter(QObject* watched, QEvent* event) {
    // Moves that come from the window system are the user's (or its
    // placing of a window); those the program makes are not stored.
    if (event->type() == QEvent::Move && event->spontaneous()) {
        settle_->start();
    } else if (event->type() == QEvent::Hide) {
        for (const Watched& w : watched_) {
            if (w.window == watched && !w.window->isMinimized()) {
                Store(w);
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
