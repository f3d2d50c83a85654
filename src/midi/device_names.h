// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"
#include "midi/output_port.h"

#include <QString>
#include <QStringList>

namespace xg {

// The name of an output device: the MIDI Mapper's for -1, else the name
// the MIDI system lists for that number; empty for a number it does not
// list.
QString GetDeviceName(OutputPort& port, DeviceNumber device);

// Every device as the sound module dialog lists it: entry 0 the MIDI
// Mapper, entry k device k - 1, all read at one moment.
QStringList DeviceList(OutputPort& port);

// The stable names (OutputPort::StableName) of devices 0 to n - 1, all
// read at one moment.
QStringList StableDeviceNames(OutputPort& port);

// An ALSA sequencer port as the ALSA output lists it, "client:port 128:0", less the
// client and port numbers at its end, which the sequencer hands out anew
// whenever a client comes: "client:port". Blanks left at either end go too.
// A name without such numbers stays as it is.
QString WithoutAlsaNumbers(const QString& listed);

} // namespace xg
