// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/animation.h"
#include "files/file_error.h"

#include <QString>

namespace cli {

// The animation in the file of --play: the display frames of a MIDI file
// (a file files::TakenAsMidiFile takes as one), at their times in the song;
// the pictures of a system exclusive file (files::TakenAsSyxFile), each a
// frame of 500 ms, as the window opens them (files::ReadSyxFrames); else
// the frames of an image at their delays (a still image gives one frame).
// The errors of those readers. Whether the frames can be played is not
// looked at (display::AnimationProblem).
files::Result<display::Animation> ReadPlayFile(const QString& path);

} // namespace cli
