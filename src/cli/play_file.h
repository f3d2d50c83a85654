// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/animation.h"
#include "files/file_error.h"

#include <QString>

namespace cli {

// The animation in the file of --play: the display frames of a MIDI file
// (a file files::TakenAsMidiFile takes as one), at their times in the song,
// else the frames of an image at their delays (a still image gives one
// frame). The errors of files::ReadMidiAnimationFile or
// files::ReadImageAnimation. Whether the frames can be played is not
// looked at (display::AnimationProblem).
files::Result<display::Animation> ReadPlayFile(const QString& path);

} // namespace cli
