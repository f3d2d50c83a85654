// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/app_settings.h"

#include <QObject>
#include <QPointer>

#include <vector>

class QTimer;
class QWidget;

namespace ui {

// Where the windows of their own that open from the main window (the send
// log and the Animation window) show: where the user last left each, kept
// in the settings across runs; the first time, or when that place lies off
// every screen now, beside the main window, clear of the other windows
// beside it.
class SideWindowPlaces : public QObject {
    Q_OBJECT

public:
    using SideWindow = settings::AppSettings::SideWindow;

    SideWindowPlaces(QWidget& owner, settings::AppSettings& settings);

    // Moves the window, when it is hidden, to where it belongs, ready to be
    // shown. From then on its place is stored whenever it is hidden, and a
    // moment after the user has moved it (so a window left open when the
    // program ends opens there next time, and nothing is written then).
    void Place(QWidget& window, SideWindow which);

    // How long after the last move by the user the place is stored.
    static constexpr int kSettleMs = 500;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Watched {
        QPointer<QWidget> window;
        SideWindow which;
    };
    void Store(const Watched& watched);
    // Stores the place of every such window that is shown.
    void StoreShown();

    QWidget& owner_;
    settings::AppSettings& settings_;
    std::vector<Watched> watched_;
    QTimer* settle_ = nullptr;
};

} // namespace ui
