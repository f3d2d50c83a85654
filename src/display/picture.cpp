// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/picture.h"

#include <algorithm>
#include <cstdlib>

namespace display {

namespace {

// These are all sixteen column bits, so XOR with this value turns every dot of a row over.
constexpr std::uint16_t kAllColumns = 0xFFFF;

bool Inside(int column, int row) {
    return IsInside({column, row});
}

} // namespace

bool Picture::Dot(int column, int row) const {
    // The && stops early, so a place outside the picture never indexes rows_ and never shifts by a
    // negative count or one of 16 or more.
    return Inside(column, row) && ((rows_[static_cast<std::size_t>(row)] >> column) & 1) != 0;
}

void Picture::SetDot(int column, int row, bool on) {
    if (!Inside(column, row)) {
        return;
    }
    std::uint16_t& word = rows_[static_cast<std::size_t>(row)];
    // For column 3 this bit is 0x0008.
    const auto bit = static_cast<std::uint16_t>(1U << column);
    // Switching on ORs the bit in, and switching off clears it with the complement. The result is
    // cast back because the operators promote to int.
    word = static_cast<std::uint16_t>(on ? word | bit : word & ~bit);
}

bool Picture::IsClear() const {
    return std::all_of(rows_.begin(), rows_.end(), [](std::uint16_t word) { return word == 0; });
}

void Picture::Clear() {
    rows_.fill(0);
}

void Picture::Invert() {
    for (std::uint16_t& word : rows_) {
        word = static_cast<std::uint16_t>(word ^ kAllColumns);
    }
}

void Picture::FlipLeftRight() {
    for (std::uint16_t& word : rows_) {
        std::uint16_t flipped = 0;
        for (int column = 0; column < kColumns; ++column) {
            // Bit c moves to bit 15 - c, so 0x0001 (column 0) becomes 0x8000 (column 15).
            if (((word >> column) & 1) != 0) {
                flipped = static_cast<std::uint16_t>(flipped | (1U << (kColumns - 1 - column)));
            }
        }
        word = flipped;
    }
}

void Picture::FlipTopBottom() {
    // Row 0 trades places with row 15, row 1 with row 14, and so on.
    std::reverse(rows_.begin(), rows_.end());
}

void Picture::ShiftUp() {
    // Rotating by one moves row 1 to row 0, and the old row 0 wraps round to row 15.
    std::rotate(rows_.begin(), rows_.begin() + 1, rows_.end());
}

void Picture::ShiftDown() {
    // Row 15 wraps round to row 0, and every other row moves one lower.
    std::rotate(rows_.begin(), rows_.end() - 1, rows_.end());
}

// Column c moves to column c - 1; column 0 comes back as column 15.
void Picture::ShiftLeft() {
    for (std::uint16_t& word : rows_) {
        // word << 15 brings column 0 round to bit 15. The cast to 16 bits drops everything above
        // it, so 0x0001 becomes 0x8000.
        word = static_cast<std::uint16_t>((word >> 1) | (word << (kColumns - 1)));
    }
}

void Picture::ShiftRight() {
    for (std::uint16_t& word : rows_) {
        // Here bit 15 comes back as bit 0, so 0x8000 becomes 0x0001.
        word = static_cast<std::uint16_t>((word << 1) | (word >> (kColumns - 1)));
    }
}

std::vector<DotPlace> LinePlaces(DotPlace from, DotPlace to) {
    const int across = std::abs(to.column - from.column);
    // `down` is kept negative, so both distances work in a single error term.
    const int down = -std::abs(to.row - from.row);
    const int columnStep = from.column < to.column ? 1 : -1;
    const int rowStep = from.row < to.row ? 1 : -1;
    std::vector<DotPlace> places;
    // A line has one more place than its longer distance.
    places.reserve(static_cast<std::size_t>(std::max(across, -down)) + 1);
    // `error` says how far the line's true course lies from the place, in
    // steps of both distances; whichever way it leans the next place moves.
    int error = across + down;
    DotPlace place = from;
    while (true) {
        places.push_back(place);
        // Every pass moves the place at least one step towards `to`, so the loop always reaches
        // it.
        if (place == to) {
            return places;
        }
        // For (0,0) to (3,1): across is 3, down is -1 and error starts at 2. The loop gives (0,0),
        // then (1,0) with error 1, then (2,1) with error 3, then (3,1).
        const int twice = 2 * error;
        if (twice >= down) {
            error += down;
            place.column += columnStep;
        }
        // Both tests can pass in one round, which gives a diagonal step.
        if (twice <= across) {
            error += across;
            place.row += rowStep;
        }
    }
}

} // namespace display
