// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/arguments.h"
#include "midi/device_choice.h"
#include "midi/output_port.h"

#include <QString>

#include <functional>

namespace cli {

// Where a run writes: `out` one line of standard output (the echo of a
// message, a device), `problem` one diagnostic for standard error (it may
// run over several lines, as a list of devices does).
struct Console {
    std::function<void(const QString&)> out;
    std::function<void(const QString&)> problem;
};

// Does what the request asks, through `port`, and gives the exit status.
//
// First every message is made: the files are read and checked and the
// device of --device is found (`stored` when there is none, the device
// chosen in the window). When any of that fails, nothing at all is sent.
// Then the steps run in order, each message printing its echo; a message
// that does not go out stops the run. Last, the run waits until the port
// has handed everything on, so that ending the program cuts nothing off.
int Run(const Request& request, xg::OutputPort& port, const xg::DeviceChoice& stored,
        const Console& console);

} // namespace cli
