// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/system_on.h"

#include "midi/display_protocol.h"
#include "midi/sysex.h"

namespace xg {

namespace {
constexpr std::uint8_t kUniversalNonRealTime = 0x7E;
constexpr std::uint8_t kGeneralMidi = 0x09;
constexpr std::uint8_t kGeneralMidiSystemOn = 0x01;
} // namespace

Bytes XgSystemOn() {
    // The one data byte goes in as an array that ByteView can view; with the 8 frame bytes the
    // result is 9 long.
    const std::uint8_t on[] = {0x00};
    return XgParameterChange({0x00, 0x00, 0x7E}, on);
}

// Spelled out by hand: a universal message does not fit the frame of an XG parameter change.
Bytes GmSystemOn() {
    return {kSysEx,       kUniversalNonRealTime, kAllDevices,
            kGeneralMidi, kGeneralMidiSystemOn,  kEndOfSysEx};
}

Bytes GsReset() {
    // Maker 41, device 10, model 42, command 12 (Data Set), address
    // 40 00 7F, data 00, checksum 41.
    return {kSysEx, kGsMaker, kGsDevice, kGsModel, kGsDataSet, 0x40,
            0x00,   0x7F,     0x00,      0x41,     kEndOfSysEx};
}

} // namespace xg
