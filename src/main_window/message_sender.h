#pragma once

#include "midi/bytes.h"
#include "midi/transmitter.h"

#include <functional>
#include <utility>

namespace ui {

// What a panel of the main window sends its messages through: the window
// keeps each message in its buffer, MsgBuf, and sends it from there.
class MessageSender {
public:
    virtual xg::SendResult SendMessage(xg::Bytes bytes) = 0;
    // A live send from an editor: a display message of the same kind still
    // waiting for the cable may be replaced by this one. By default it is
    // sent as any other message.
    virtual xg::SendResult SendLiveMessage(xg::Bytes bytes) {
        return SendMessage(std::move(bytes));
    }

protected:
    ~MessageSender() = default;
};

// Whether a tab's "そくざに送信" box is ticked: changes go out at once.
using SendAtOnce = std::function<bool()>;

} // namespace ui
