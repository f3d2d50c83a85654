// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/transmitter_state.h"

#include "settings/app_settings.h"

#include <chrono>

namespace settings {

// Device and pacing both come from the settings. The stored pacing always goes through
// WithOverrides, so command-line options take effect here just as in WithOverrides.
xg::TransmitterState StoredTransmitterState(const AppSettings& settings,
                                            const PacingOverrides& overrides) {
    return {xg::DeviceChoice::Stored(settings.OutputDevice(), settings.OutputDeviceName()),
            WithOverrides(
                {settings.CablePacing(), std::chrono::milliseconds(settings.SysExIntervalMs())},
                overrides)};
}

// Each override applies only when it is given. An interval replaces the stored one. noPacing can
// only turn cable pacing off, never on, so without it the stored cablePacing stands.
xg::PacingSettings WithOverrides(xg::PacingSettings pacing, const PacingOverrides& overrides) {
    if (overrides.intervalMs) {
        pacing.sysExInterval = std::chrono::milliseconds(*overrides.intervalMs);
    }
    if (overrides.noPacing) {
        pacing.cablePacing = false;
    }
    return pacing;
}

} // namespace settings
