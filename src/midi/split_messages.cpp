// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/split_messages.h"

#include "midi/sysex.h"

namespace xg {

namespace {

constexpr std::uint8_t kFirstStatus = 0x80;
constexpr std::uint8_t kFirstSystem = 0xF0;
constexpr std::uint8_t kFirstRealTime = 0xF8;
// Data bytes that go on until the next status byte: those of a system
// exclusive message, and stray ones.
constexpr int kUntilStatus = -1;

// The data bytes that a status byte takes.
int DataLength(std::uint8_t status) {
    switch (status) {
    case kSysEx:
        return kUntilStatus;
    case 0xF1: // time code quarter frame
    case 0xF3: // song select
        return 1;
    case 0xF2: // song position
        return 2;
    default:
        break;
    }
    if (status >= kFirstSystem) {
        return 0;
    }
    const int kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

} // namespace

std::vector<Bytes> SplitMessages(ByteView bytes) {
    std::vector<Bytes> messages;
    Bytes current;
    int wanted = 0;                 // data bytes the current message still takes
    std::uint8_t runningStatus = 0; // 0: none
    const auto finish = [&] {
        if (!current.empty()) {
            messages.push_back(std::move(current));
            current.clear();
        }
    };
    const auto start = [&](std::uint8_t status) {
        current = {status};
        wanted = DataLength(status);
        if (wanted == 0) {
            finish();
        }
    };
    for (const std::uint8_t b : bytes) {
        if (b >= kFirstRealTime) {
            messages.push_back({b});
        } else if (b == kEndOfSysEx && !current.empty() && current.front() == kSysEx) {
            current.push_back(b);
            finish();
        } else if (b >= kFirstStatus) {
            finish();
            runningStatus = b < kFirstSystem ? b : 0;
            start(b);
        } else if (!current.empty()) {
            current.push_back(b);
            if (wanted > 0 && --wanted == 0) {
                finish();
            }
        } else if (runningStatus != 0) {
            start(runningStatus);
            current.push_back(b);
            if (--wanted == 0) {
                finish();
            }
        } else {
            current = {b};
            wanted = kUntilStatus;
        }
    }
    finish();
    return messages;
}

} // namespace xg
