// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"
#include "midi/transmitter.h"

#include <utility>

namespace xg {

// The one road every panel and dialog sends its messages by: the main
// window hands each message to the transmitter.
class MessageSender {
public:
    virtual SendResult SendMessage(Bytes bytes) = 0;
    // A live send from an editor: a display message of the same kind still
    // waiting for the cable may be replaced by this one. By default it is
    // sent as any other message.
    virtual SendResult SendLiveMessage(Bytes bytes) { return SendMessage(std::move(bytes)); }

protected:
    ~MessageSender() = default;
};

} // namespace xg
