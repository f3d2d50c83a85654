#pragma once

#include "midi/output_port.h"

#include <memory>

namespace xg {

// The MIDI output of this machine: the ALSA sequencer when it can be
// opened, else a running JACK server. While neither is there every open
// fails; each open looks again, so a server started later is found.
std::unique_ptr<OutputPort> OpenMidiSystem(const QString& clientName);

} // namespace xg
