// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "widgets/tab_container.h"

#include <QObject>
#include <QtGlobal>

namespace testing {

// A control of a window, found by its object name (the name the design
// gives it). Ends the test run with the name when there is none: every
// use needs the control.
template <typename T> T* Named(const QObject& window, const char* name) {
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    if (!child) {
        qFatal("no control named %s", name);
    }
    return child;
}

// Shows the main window's tab, which makes its controls the first time.
inline void ShowTab(const QObject& window, int index) {
    Named<ui::TabContainer>(window, "SSTab1")->SetCurrentIndex(index);
}

// Shows every tab of the main window in turn, then the first again, so
// that every tab's controls exist.
inline void ShowEveryTab(const QObject& window) {
    auto* tabs = Named<ui::TabContainer>(window, "SSTab1");
    for (int i = 0; i < tabs->Count(); ++i) {
        tabs->SetCurrentIndex(i);
    }
    tabs->SetCurrentIndex(0);
}

} // namespace testing
