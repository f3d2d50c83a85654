// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace display {

// The display's dot picture: 16 columns by 16 rows, column 0 on the left,
// row 0 at the top. A dot is on or off.
inline constexpr int kColumns = 16;
inline constexpr int kRows = 16;

// A place by column and row; it may lie outside the picture.
struct DotPlace {
    int column = 0;
    int row = 0;

    bool operator==(const DotPlace& other) const = default;
};

// Whether the place is one of the picture's dots.
constexpr bool IsInside(DotPlace place) {
    return place.column >= 0 && place.column < kColumns && place.row >= 0 && place.row < kRows;
}

// The places of the straight line from `from` to `to`, both ends included,
// in order from `from` (Bresenham's line): one place for each step along the
// longer of the two distances, each touching the one before at a side or a
// corner, none twice. Places outside the picture are listed as well, so a
// line between two ends outside may still cross it.
std::vector<DotPlace> LinePlaces(DotPlace from, DotPlace to);

class Picture {
public:
    // Every dot off.
    Picture() = default;

    // Whether the dot is on; a place outside the picture is off.
    bool Dot(int column, int row) const;
    // Switches the dot on or off; a place outside the picture is ignored.
    void SetDot(int column, int row, bool on);
    // Whether no dot is on.
    bool IsClear() const;

    // Whole-picture operations. The shifts move every dot one place; the
    // dots pushed over an edge come back in at the opposite edge.
    void Clear();
    void Invert();
    void FlipLeftRight();
    void FlipTopBottom();
    void ShiftUp();
    void ShiftDown();
    void ShiftLeft();
    void ShiftRight();

    bool operator==(const Picture& other) const = default;

private:
    // One word a row; bit c is column c.
    std::array<std::uint16_t, kRows> rows_{};
};

} // namespace display
