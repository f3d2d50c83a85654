// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/transmitter.h"

#include <optional>

namespace settings {

class AppSettings;

// What the command line changes of the stored pacing.
struct PacingOverrides {
    // --interval: milliseconds between system exclusive messages, in place
    // of Data.ini's.
    std::optional<int> intervalMs;
    // --no-pacing: messages are not paced to a MIDI cable's speed.
    bool noPacing = false;

    bool operator==(const PacingOverrides&) const = default;
};

// The transmitter's state as Data.ini gives it, for the window and the
// command line alike: the output device (a device stored by name followed
// by its name; a missing or unusable "Devs" the MIDI Mapper) and the
// pacing, as the command line's options change it.
xg::TransmitterState StoredTransmitterState(const AppSettings& settings,
                                            const PacingOverrides& overrides = {});

// The pacing as the options change it: the one place where they do.
xg::PacingSettings WithOverrides(xg::PacingSettings pacing, const PacingOverrides& overrides);

} // namespace settings
