// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/system_on.h"

#include "midi/sysex.h"

namespace xg {

namespace {
constexpr std::uint8_t kUniversalNonRealTime = 0x7E;
constexpr std::uint8_t kGeneralMidi = 0x09;
constexpr std::uint8_t kGeneralMidiSystemOn = 0x01;
} // namespace

Bytes XgSystemOn() {
    const std::uint8_t on[] = {0x00};
    return XgParameterChange({0x00, 0x00, 0x7E}, on);
}

Bytes GmSystemOn() {
    return {kSysEx,       kUniversalNonRealTime, kAllDevices,
            kGeneralMidi, kGeneralMidiSystemOn,  kEndOfSysEx};
}

} // namespace xg
