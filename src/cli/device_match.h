// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/device_choice.h"
#include "midi/output_port.h"

#include <QString>

#include <optional>

namespace cli {

// The device that --device names, or why there is none.
struct DeviceMatch {
    std::optional<xg::DeviceChoice> choice;
    // When there is no choice: what went wrong, with the devices that
    // could have been meant (those that matched, or all when none did).
    QString error;
};

// Finds the device of --device among the port's devices as listed now.
// A whole number is a number as --list-devices shows it: -1 the MIDI
// Mapper, 0 and up a listed device. Anything else is a name, compared with
// the stable names (OutputPort::StableName, so that a name pasted with
// the system's numbers matches too) ignoring case: the one device of
// exactly that name, else the one device whose name contains it. A listed
// device, however found, is then followed by its name for the rest of the
// run, so that a change in the numbering cannot move the messages to
// another device.
DeviceMatch MatchDevice(const QString& wanted, xg::OutputPort& port);

} // namespace cli
