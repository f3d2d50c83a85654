// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/letters.h"
#include "display/picture.h"

#include <chrono>
#include <optional>
#include <vector>

namespace display {

// The durations a frame may have, and the one a new frame gets.
inline constexpr std::chrono::milliseconds kShortestFrame{20};
inline constexpr std::chrono::milliseconds kLongestFrame{60'000};
inline constexpr std::chrono::milliseconds kDefaultFrameDuration{500};

// One step of an animation: a picture, letters to show with it or none,
// and how long it stays.
struct Frame {
    Picture picture;
    std::optional<Letters> letters;
    std::chrono::milliseconds duration{0};

    bool operator==(const Frame& other) const = default;
};

// Frames shown one after another, in order.
struct Animation {
    std::vector<Frame> frames;

    bool operator==(const Animation& other) const = default;
};

} // namespace display
