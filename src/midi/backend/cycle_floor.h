// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace xg {

// Where a JACK server's cycles lie on its clock, for a client that puts
// messages at the frames of their times. For each cycle the client notes
// when its process callback ran less its first frame's time at the sample
// rate (the frame clock). A callback runs late by however long the system
// took to wake it, never early, so the least of these over the last cycles
// (the floor) is the steadiest mark of where the frames are: a wake-up that
// came late, however much, does not move it. When the server's frame clock
// falls behind (a server whose cycle ran late may leave that time out of
// it), the floor follows once the older, lower values have left the window.
//
// The smallest values are kept in order of cycles (each smaller than every
// one after it), in a fixed array: adding never allocates, so the process
// callback may do it.
class CycleFloor {
public:
    static constexpr std::size_t kCapacity = 1024;

    void Reset() { head_ = size_ = 0; }

    // Adds this cycle's value (cycles counted up from any start, one by one)
    // and returns the least value of the last `window` cycles (at most
    // kCapacity).
    double Add(std::uint64_t cycle, double value, std::uint64_t window);

private:
    struct Sample {
        std::uint64_t cycle;
        double value;
    };
    Sample& At(std::size_t index) { return samples_[(head_ + index) % kCapacity]; }

    Sample samples_[kCapacity] = {};
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

} // namespace xg
