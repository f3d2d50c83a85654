// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"
#include "midi/transmitter.h"

namespace xg {

// The one road every panel and dialog sends its messages by: the main
// window hands each message to the transmitter.
class MessageSender {
public:
    virtual SendResult SendMessage(Bytes bytes) = 0;

protected:
    ~MessageSender() = default;
};

} // namespace xg
