// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace testing {

// Acts on the next modal dialog as soon as it is shown and active (its
// keyboard focus where a user finds it): the test opens the dialog the way
// a user would (a menu, a button), and `act` works it from inside its event
// loop. Gives up waiting after half a minute (a loaded machine can take
// seconds to build a file dialog), and then acts on the modal dialog there
// is, if any.
void WhenModalShown(std::function<void(QWidget* dialog)> act);

// A message box as it was shown.
struct ShownBox {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
};

// Runs `act` and closes every message box shown meanwhile, as its default
// button would; each as it was shown, in order. Another modal dialog is
// left alone.
std::vector<ShownBox> BoxesShownDuring(const std::function<void()>& act);

} // namespace testing
