// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/output_port.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace xg {

// The output device that sends go to: either a number, as the MIDI system
// counts its devices at the moment of the send, or a device known by its
// stable name (OutputPort::StableName), whose number is looked up anew for
// every send. The numbering changes whenever a device comes or goes, so a
// device the user chose is followed by its name; a named choice also keeps
// the number the device had when it was chosen ("Devs"), which is what the
// settings file and the messages about it show.
class DeviceChoice {
public:
    // The device of this number, whatever it is called: -1 the MIDI Mapper.
    // Not explicit: wherever a choice is wanted, a number is one.
    DeviceChoice(DeviceNumber number = 0) : number_(number) {}

    // The device called `name`, which was device `number` when it was
    // chosen. An empty name leaves the choice by number.
    static DeviceChoice Named(QString name, DeviceNumber number);

    // The choice as the settings file keeps it: "Devs" and the device's
    // name. Without a name (an older file, or the MIDI Mapper) the number
    // alone; with Devs = -1, or none, the MIDI Mapper, whatever name stands
    // beside it.
    static DeviceChoice Stored(std::optional<DeviceNumber> devs, const QString& name);

    DeviceNumber Number() const { return number_; }
    // Empty for a choice by number.
    const QString& Name() const { return name_; }
    bool IsNamed() const { return !name_.isEmpty(); }

    bool operator==(const DeviceChoice&) const = default;

private:
    DeviceNumber number_;
    QString name_;
};

// The device number a send opens for `choice`, with `stableNames` the
// stable names of devices 0 to n - 1 as listed now: the number itself for
// a choice by number; for a named choice the first listed device of that
// name (blanks at either end of a name do not count, as the settings file
// does not keep them), or nothing when no such device is listed.
std::optional<DeviceNumber> ResolveDevice(const DeviceChoice& choice,
                                          const QStringList& stableNames);

} // namespace xg
