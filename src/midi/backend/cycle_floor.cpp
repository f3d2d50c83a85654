// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/backend/cycle_floor.h"

#include <algorithm>

namespace xg {

double CycleFloor::Add(std::uint64_t cycle, double value, std::uint64_t window) {
    window = std::clamp<std::uint64_t>(window, 1, kCapacity);
    // Values no smaller than this one can never be the least again.
    while (size_ > 0 && At(size_ - 1).value >= value) {
        --size_;
    }
    // Those of cycles that left the window.
    while (size_ > 0 && cycle - At(0).cycle >= window) {
        head_ = (head_ + 1) % kCapacity;
        --size_;
    }
    At(size_) = {cycle, value};
    ++size_;
    return At(0).value;
}

} // namespace xg
