// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/device_choice.h"

#include <limits>

namespace xg {

// An empty name leaves name_ empty, so IsNamed() is false and the choice works by number.
DeviceChoice DeviceChoice::Named(QString name, DeviceNumber number) {
    DeviceChoice choice(number);
    choice.name_ = std::move(name);
    return choice;
}

DeviceChoice DeviceChoice::Stored(std::optional<DeviceNumber> devs, const QString& name) {
    // No Devs, or Devs = -1, gives the MIDI Mapper and drops whatever name was stored.
    if (!devs || *devs == kMidiMapper) {
        return DeviceChoice(kMidiMapper);
    }
    return Named(name, *devs);
}

std::optional<DeviceNumber> ResolveDevice(const DeviceChoice& choice,
                                          const QStringList& stableNames) {
    if (!choice.IsNamed()) {
        return choice.Number();
    }
    const QString wanted = choice.Name().trimmed();
    // The scan stops at the highest index DeviceNumber can hold, so the cast below keeps the
    // number.
    const qsizetype last =
        std::min<qsizetype>(stableNames.size(), std::numeric_limits<DeviceNumber>::max() + 1);
    for (qsizetype i = 0; i < last; ++i) {
        // Both sides are trimmed. The first match wins, so a name listed twice resolves to the
        // lower number.
        if (stableNames.at(i).trimmed() == wanted) {
            return static_cast<DeviceNumber>(i);
        }
    }
    return std::nullopt;
}

} // namespace xg
