#pragma once

#include "midi/bytes.h"
#include "midi/transmitter.h"

#include <functional>

namespace ui {

// What a panel of the main window sends its messages through.
class MessageSender {
public:
    virtual xg::SendResult SendMessage(xg::Bytes bytes) = 0;

protected:
    ~MessageSender() = default;
};

// Whether a tab's "そくざに送信" box is ticked: changes go out at once.
using SendAtOnce = std::function<bool()>;

} // namespace ui
