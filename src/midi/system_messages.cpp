/*
 * Builds two fixed system exclusive messages from its own constants: an XG parameter change for
 * device number 0, address 00 00 7E, data 00; and a universal non-real-time General MIDI System On
 * for every device.
 */
#include "midi/system_messages.h"

namespace xg {

namespace {
constexpr std::uint8_t kSysEx = 0xF0;
constexpr std::uint8_t kEndOfSysEx = 0xF7;
constexpr std::uint8_t kYamaha = 0x43;
constexpr std::uint8_t kParameterChangeDevice0 = 0x10;
constexpr std::uint8_t kXgModel = 0x4C;
constexpr std::uint8_t kUniversalNonRealTime = 0x7E;
constexpr std::uint8_t kAllDevices = 0x7F;
constexpr std::uint8_t kGeneralMidi = 0x09;
constexpr std::uint8_t kGeneralMidiSystemOn = 0x01;
} // namespace

Bytes XgSystemOn() {
    return {kSysEx, kYamaha, kParameterChangeDevice0, kXgModel, 0x00, 0x00, 0x7E, 0x00, kEndOfSysEx};
}

Bytes GmSystemOn() {
    return {kSysEx, kUniversalNonRealTime, kAllDevices, kGeneralMidi, kGeneralMidiSystemOn,
            kEndOfSysEx};
}

} // namespace xg
