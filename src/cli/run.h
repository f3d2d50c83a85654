// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/arguments.h"
#include "midi/device_choice.h"
#include "midi/output_port.h"
#include "midi/pacing.h"
#include "midi/pacing_clock.h"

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

// What a run takes from outside the request.
struct RunOptions {
    // The pacing: Data.ini's, as --interval and --no-pacing change it
    // (settings::StoredTransmitterState).
    xg::PacingSettings pacing;
    // Receives the line "cable time: 1.234 s" after every message went out:
    // the time from the first message's start to the last one's end, each as
    // early as the pacing lets it. Unset, nothing is told.
    std::function<void(const QString&)> cableTime;
    // The format of the display messages of --text and --image.
    display::DisplayFormat displayFormat = display::DisplayFormat::Xg;
    // The clock the messages wait by; a steady clock when unset.
    xg::PacingClock* clock = nullptr;
};

// Does what the request asks, through `port`, and gives the exit status.
//
// First every message is made: the files are read and checked and the
// device of --device is found (`stored` when there is none, the device
// chosen in the window). When any of that fails, nothing at all is sent.
// Then the steps run in order, each message printing its echo when it has
// been handed to the MIDI system, which is when the pacing lets it leave
// (or, to JACK or the ALSA sequencer, a little before, with its time); a
// message that does not go out stops the run. Last, the run waits until
// the port has handed everything on, so that ending the program cuts
// nothing off.
// A request with addToSong goes to AddToSongRun and sends nothing.
int Run(const Request& request, xg::OutputPort& port, const xg::DeviceChoice& stored,
        const Console& console, const RunOptions& options = {});

// The animation of the request's steps (--play, --image and --text, as
// --help tells), added to the song of request.addToSong in the display
// format given and written to its output; one line on `out` when written.
// kExitFailure, with the file named, when a file cannot be read or used or
// the output cannot be written (nothing is written then).
int AddToSongRun(const Request& request, display::DisplayFormat format, const Console& console);

} // namespace cli
