// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

namespace display {

// The display's dot picture: 16 columns by 16 rows, column 0 on the left,
// row 0 at the top. A dot is on or off.
inline constexpr int kColumns = 16;
inline constexpr int kRows = 16;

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
