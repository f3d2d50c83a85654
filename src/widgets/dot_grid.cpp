// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/dot_grid.h"

#include "display/picture.h"
#include "widgets/twips.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// Row and column of every cell, looked up by its number.
struct CellPlace {
    int row = 0;
    int column = 0;
};

// Built once, on first use, by running every row and column through CellNumber, which gives each
// of 1 to 256 exactly once; entry 0 keeps {0, 0}, so Row(0) and Column(0) give 0.
const std::array<CellPlace, DotGrid::kCells + 1>& CellPlaces() {
    static const auto places = [] {
        std::array<CellPlace, DotGrid::kCells + 1> table{};
        for (int row = 0; row < display::kRows; ++row) {
            for (int column = 0; column < display::kColumns; ++column) {
                table[static_cast<std::size_t>(DotGrid::CellNumber(row, column))] = {row, column};
            }
        }
        return table;
    }();
    return places;
}

} // namespace

DotGrid::DotGrid(QWidget* parent) : QWidget(parent) {
    colours_.fill(CellColour::Background);
    SizeInTwips(this, {kSizeTwips, kSizeTwips});
}

int DotGrid::Row(int cell) {
    // at() throws std::out_of_range for a cell number outside 0 to 256.
    return CellPlaces().at(static_cast<std::size_t>(cell)).row;
}

int DotGrid::Column(int cell) {
    return CellPlaces().at(static_cast<std::size_t>(cell)).column;
}

void DotGrid::SetColour(int cell, CellColour colour) {
    colours_.at(static_cast<std::size_t>(cell)) = colour;
    // Only this cell's rectangle is repainted, not the whole grid.
    update(CellRect(cell));
}

void DotGrid::SetColours(const CellColours& colours) {
    // An unchanged set of colours causes no repaint.
    if (colours != colours_) {
        colours_ = colours;
        update();
    }
}

QRect DotGrid::CellRect(int cell) const {
    // Cell 1 is row 0, column 6, so its rectangle starts 720 twips from the left edge and 0 from
    // the top.
    return TwipsRect(kPitchTwips * Column(cell), kPitchTwips * Row(cell), kCellTwips, kCellTwips,
                     LogicalDpi(this));
}

int DotGrid::CellAt(QPoint point) const {
    // The search runs from the bottom right back to the top left, the reverse of the paint order,
    // so within the 15-twip overlap the cell painted last wins.
    for (int row = display::kRows - 1; row >= 0; --row) {
        for (int column = display::kColumns - 1; column >= 0; --column) {
            const int cell = CellNumber(row, column);
            if (CellRect(cell).contains(point)) {
                return cell;
            }
        }
    }
    // 0 is the table's unused entry, so it never names a real cell.
    return 0;
}

QPoint DotGrid::PlaceAt(QPoint point) const {
    if (const int cell = CellAt(point); cell != 0) {
        return {Column(cell), Row(cell)};
    }
    // Off the grid, each axis by itself: beyond the cells, a place a pitch
    // further on; beside them, the place of the cells across.
    const qreal pitch = kPitchTwips * LogicalDpi(this) / kTwipsPerInch;
    // floor rather than truncation, so a pixel just left of or above the grid gives -1, not 0.
    // Inside the widget the place is clamped: at a pitch of 8 pixels, pixel 128 gives 16 and is
    // kept at 15.
    const auto along = [pitch](int pixel, int size, int count) {
        const int place = static_cast<int>(std::floor(pixel / pitch));
        return pixel >= 0 && pixel < size ? std::clamp(place, 0, count - 1) : place;
    };
    return {along(point.x(), width(), display::kColumns),
            along(point.y(), height(), display::kRows)};
}

void DotGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor border = palette().color(QPalette::Mid);
    for (int row = 0; row < display::kRows; ++row) {
        for (int column = 0; column < display::kColumns; ++column) {
            const int cell = CellNumber(row, column);
            QColor fill;
            switch (Colour(cell)) {
            case CellColour::Background:
                // The system's window background: the colour of text boxes.
                fill = palette().color(QPalette::Base);
                break;
            case CellColour::Black:
                fill = Qt::black;
                break;
            case CellColour::White:
                fill = Qt::white;
                break;
            }
            const QRect rect = CellRect(cell);
            painter.fillRect(rect, fill);
            painter.setPen(border);
            // The outline is drawn one pixel in from the right and bottom, so it stays inside the
            // filled rectangle.
            painter.drawRect(rect.adjusted(0, 0, -1, -1));
        }
    }
}

void DotGrid::mousePressEvent(QMouseEvent* event) {
    const int cell = CellAt(event->position().toPoint());
    if (cell != 0) {
        // A press off every cell, or inside the widget with no cell under it, sends nothing.
        emit Pressed(cell, event->button());
    }
}

void DotGrid::mouseMoveEvent(QMouseEvent* event) {
    // Movements come here only while a button is held after a press on the
    // grid, on the grid or off it.
    emit Dragged(PlaceAt(event->position().toPoint()), event->buttons());
}

void DotGrid::mouseReleaseEvent(QMouseEvent* event) {
    // buttons() here holds the buttons still down after this release. Letting go of one of two
    // held buttons therefore does not end the stroke.
    if (event->buttons() == Qt::NoButton) {
        emit Released();
    }
}

} // namespace ui
