// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/sysex.h"

#include "midi/display_protocol.h"

#include <algorithm>
#include <iterator>

namespace xg {

namespace {
constexpr std::uint8_t kParameterChangeDevice0 = kXgParameterChange; // device number 0
} // namespace

Bytes XgParameterChange(XgAddress address, ByteView data) {
    // XgParameterChangeLength adds 8 frame bytes to the data, so 2 data bytes give 10; the vector
    // is sized once, the copies below fill it, and the last slot is left for F7.
    Bytes bytes(XgParameterChangeLength(data.size()));
    const std::uint8_t header[] = {kSysEx,     kXgMaker,     kParameterChangeDevice0,
                                   kXgModel,   address.high, address.mid,
                                   address.low};
    auto end = std::copy(std::begin(header), std::end(header), bytes.begin());
    end = std::copy(data.begin(), data.end(), end);
    *end = kEndOfSysEx;
    return bytes;
}

std::optional<ByteView> XgParameterChangeData(ByteView message, XgAddress address) {
    const std::uint8_t header[] = {kSysEx,     kXgMaker,     kParameterChangeDevice0,
                                   kXgModel,   address.high, address.mid,
                                   address.low};
    constexpr std::size_t kFrameLength = XgParameterChangeLength(0);
    // The size check comes first, so back() and the header comparison never read past a short or
    // empty message.
    if (message.size() < kFrameLength || message.back() != kEndOfSysEx ||
        !std::equal(std::begin(header), std::end(header), message.begin())) {
        return std::nullopt;
    }
    // For a 10-byte message this is offset 7 and length 10 - 8 = 2, the bytes between the address
    // and F7; the view points into message.
    const ByteView data = message.subspan(std::size(header), message.size() - kFrameLength);
    if (std::find(data.begin(), data.end(), kEndOfSysEx) != data.end()) {
        return std::nullopt;
    }
    return data;
}

} // namespace xg
