#include "midi/sysex.h"

#include <algorithm>
#include <iterator>

namespace xg {

namespace {
constexpr std::uint8_t kYamaha = 0x43;
constexpr std::uint8_t kParameterChangeDevice0 = 0x10;
constexpr std::uint8_t kXgModel = 0x4C;
} // namespace

Bytes XgParameterChange(XgAddress address, ByteView data) {
    Bytes bytes(XgParameterChangeLength(data.size()));
    const std::uint8_t header[] = {
        kSysEx, kYamaha, kParameterChangeDevice0, kXgModel, address.high, address.mid, address.low};
    auto end = std::copy(std::begin(header), std::end(header), bytes.begin());
    end = std::copy(data.begin(), data.end(), end);
    *end = kEndOfSysEx;
    return bytes;
}

} // namespace xg
