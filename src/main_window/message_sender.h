// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/message_sender.h"

#include <functional>

namespace ui {

// What a panel of the main window sends its messages through.
using MessageSender = xg::MessageSender;

// Whether a tab's "そくざに送信" box is ticked: changes go out at once.
using SendAtOnce = std::function<bool()>;

} // namespace ui
