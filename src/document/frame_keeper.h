// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace document {

// Which frame of the animation the dot editor and the letter box show. A
// step of the picture or the letters belongs to the frame it was made on:
// undone or redone after another frame was selected, it first brings its
// own frame back into the editors, so that it changes that frame.
class FrameKeeper {
public:
    virtual ~FrameKeeper() = default;

    // The key of the frame the editors show now; a frame keeps its key
    // wherever it moves.
    virtual int CurrentFrameKey() const = 0;
    // Selects the frame with that key and puts it into the editors, when
    // it is not the one they show.
    virtual void ShowFrameKey(int key) = 0;
};

} // namespace document
