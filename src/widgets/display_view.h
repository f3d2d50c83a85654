// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/letters.h"
#include "display/picture.h"

#include <QChar>
#include <QWidget>

#include <cstdint>

namespace ui {

// A drawing of the module's display, in the colours of an LCD: the 16 x 16
// dots of a bitmap on the left, the 32 letter places in two lines of 16 on
// the right. It draws what it is given and knows nothing of messages; an
// area that is faded is drawn pale, as the module has dropped it.
class DisplayView : public QWidget {
    Q_OBJECT

public:
    // Sizes in dots: the whole drawing is kWidthInDots x kHeightInDots.
    static constexpr int kWidthInDots = 44;
    static constexpr int kHeightInDots = 18;
    // Pixels a dot at 96 dpi: at the least, and at first.
    static constexpr int kSmallestDot = 8;
    static constexpr int kDefaultDot = 10;

    explicit DisplayView(QWidget* parent = nullptr);

    void SetPicture(const display::Picture& picture);
    void SetCells(const display::Cells& cells);
    void SetBitmapFaded(bool faded);
    void SetLettersFaded(bool faded);

    const display::Picture& Picture() const { return picture_; }
    const display::Cells& Cells() const { return cells_; }
    bool BitmapFaded() const { return bitmapFaded_; }
    bool LettersFaded() const { return lettersFaded_; }

    // What a place holding the byte shows: 5C the yen sign of the module's
    // character set, the other bytes 20-7E their ASCII character, anything
    // else a blank.
    static QChar Glyph(std::uint8_t byte);

    // Pixels from one dot to the next at the present size.
    int DotPitch() const;
    // Where the dot at row and column (from 0 at the top left) and the
    // letter place (0-31) are drawn.
    QRect DotRect(int row, int column) const;
    QRect PlaceRect(int place) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The top left corner of the drawing, centred in the widget.
    QPoint Origin() const;
    int ScaledDot(int pixelsAt96Dpi) const;

    display::Picture picture_;
    display::Cells cells_{};
    // Nothing has been shown yet: both areas start pale and empty.
    bool bitmapFaded_ = true;
    bool lettersFaded_ = true;
};

} // namespace ui
