// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "main_window/message_sender.h"
#include "midi/transmitter.h"

namespace testing {

// Sends the way the main window does, for tests of a single panel: each
// message is kept in msgBuf and sent from there.
class BufferSender final : public ui::MessageSender {
public:
    explicit BufferSender(xg::Transmitter& transmitter) : transmitter_(transmitter) {}

    xg::Bytes msgBuf;

    xg::SendResult SendMessage(xg::Bytes bytes) override {
        msgBuf = std::move(bytes);
        return transmitter_.SendBytes(msgBuf);
    }

private:
    xg::Transmitter& transmitter_;
};

} // namespace testing
