#pragma once

#include <QWidget>

#include <functional>

namespace testing {

// Acts on the next modal dialog as soon as it is shown: the test opens the
// dialog the way a user would (a menu, a button), and `act` works it from
// inside its event loop. Gives up after a few seconds.
void WhenModalShown(std::function<void(QWidget* dialog)> act);

} // namespace testing
