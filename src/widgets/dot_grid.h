// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <array>

namespace ui {

// The 16 x 16 cells of the dot picture, as one widget: it paints the cells
// in their colours and tells which cell the pointer is on. It knows nothing
// of dots or messages; presses and drags are handed to its owner.
//
// Cell n (1 to 256, see CellNumber) sits at row r, column c at 120 * c,
// 120 * r twips from the grid's corner and measures 135 x 135 twips, so
// that neighbours overlap by 15 twips.
class DotGrid : public QWidget {
    Q_OBJECT

public:
    enum class CellColour { Background, Black, White };

    // Twips from the corner of the first cell to that of the next.
    static constexpr int kPitchTwips = 120;
    static constexpr int kCellTwips = 135;
    static constexpr int kCells = 256;
    // The colour of every cell by its number; entry 0 is unused.
    using CellColours = std::array<CellColour, kCells + 1>;

    explicit DotGrid(QWidget* parent = nullptr);

    // The number of the cell at row and column (both from 0 at the top
    // left): three vertical strips of columns 0-6, 7-13 and 14-15, each
    // numbered row by row from the top and, within a row, from the strip's
    // right column to its left. Only the grid and its owner count cells so;
    // the picture itself is display::Picture, by column and row.
    static constexpr int CellNumber(int row, int column) {
        if (column <= 6) {
            return 7 * row + 7 - column;
        }
        if (column <= 13) {
            return 112 + 7 * row + 14 - column;
        }
        return 224 + 2 * row + 16 - column;
    }

    // The grid's size in twips, for placing it.
    static constexpr int kSizeTwips = kPitchTwips * 15 + kCellTwips;

    CellColour Colour(int cell) const { return colours_.at(static_cast<std::size_t>(cell)); }
    void SetColour(int cell, CellColour colour);
    const CellColours& Colours() const { return colours_; }
    void SetColours(const CellColours& colours);

    // The cell under a point of the grid, 0 for none. Where two cells
    // overlap the one painted last (lower, further right) counts.
    int CellAt(QPoint point) const;
    // The column (x) and row (y) under a point: those of CellAt() on the
    // grid, and off it the place the cells would have there if they went
    // on (below 0 or above 15), so that a drag's path can be followed
    // across the edge.
    QPoint PlaceAt(QPoint point) const;
    // The cell's place on the grid, in pixels.
    QRect CellRect(int cell) const;
    static int Row(int cell);
    static int Column(int cell);

signals:
    // A press of any button on a cell.
    void Pressed(int cell, Qt::MouseButton button);
    // A movement of the pointer while a drag that began on the grid goes
    // on, with the buttons held: to the column (x) and row (y) of PlaceAt(),
    // on the grid or off it.
    void Dragged(QPoint place, Qt::MouseButtons buttons);
    // The last button held since a press on the grid was let go, wherever
    // the pointer is: the end of a stroke.
    void Released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CellColours colours_{};
};

} // namespace ui
