// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/display_view.h"

#include "widgets/fonts.h"
#include "widgets/twips.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// An LCD: dark dots on a light green-grey ground; the dots that are off
// still show a little, as on the glass.
const QColor kGround(0xB9, 0xC6, 0xA6);
const QColor kUnlit(0xAE, 0xBC, 0x9A);
const QColor kInk(0x1F, 0x29, 0x1B);
const QColor kEdge(0x7A, 0x86, 0x6C);

// Ink for an area the module has dropped: a fifth of the way from the
// ground to the ink.
QColor FadedInk() {
    const auto mix = [](int ground, int ink) { return ground + (ink - ground) / 5; };
    return QColor(mix(kGround.red(), kInk.red()), mix(kGround.green(), kInk.green()),
                  mix(kGround.blue(), kInk.blue()));
}

// The drawing, in dots (halves where needed): a margin of one dot, the
// bitmap 16 dots square, a gap of two, then 16 places a line, each a dot
// and a half wide and three high, the two lines one dot apart and
// centred beside the bitmap.
constexpr int kMargin = 1;
constexpr int kLettersLeft = kMargin + display::kColumns + 2;
constexpr int kLineGap = 1;
constexpr int kLineHeight = 3;
constexpr int kLettersTopHalves =
    2 * kMargin + (2 * display::kRows - 2 * (2 * kLineHeight + kLineGap)) / 2;

} // namespace

DisplayView::DisplayView(QWidget* parent) : QWidget(parent) {
    cells_.fill(0x20);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QChar DisplayView::Glyph(std::uint8_t byte) {
    if (byte == 0x5C) {
        return QChar(0x00A5);
    }
    if (byte >= 0x20 && byte <= 0x7E) {
        return QChar(byte);
    }
    return QChar(u' ');
}

void DisplayView::SetPicture(const display::Picture& picture) {
    picture_ = picture;
    bitmapFaded_ = false;
    update();
}

void DisplayView::SetCells(const display::Cells& cells) {
    cells_ = cells;
    lettersFaded_ = false;
    update();
}

void DisplayView::SetBitmapFaded(bool faded) {
    if (faded != bitmapFaded_) {
        bitmapFaded_ = faded;
        update();
    }
}

void DisplayView::SetLettersFaded(bool faded) {
    if (faded != lettersFaded_) {
        lettersFaded_ = faded;
        update();
    }
}

int DisplayView::ScaledDot(int pixelsAt96Dpi) const {
    return static_cast<int>(std::ceil(pixelsAt96Dpi * LogicalDpi(this) / 96.0));
}

QSize DisplayView::sizeHint() const {
    const int dot = ScaledDot(kDefaultDot);
    return {kWidthInDots * dot, kHeightInDots * dot};
}

QSize DisplayView::minimumSizeHint() const {
    const int dot = ScaledDot(kSmallestDot);
    return {kWidthInDots * dot, kHeightInDots * dot};
}

int DisplayView::DotPitch() const {
    const int fit = std::min(width() / kWidthInDots, height() / kHeightInDots);
    return std::max(fit, ScaledDot(kSmallestDot));
}

QPoint DisplayView::Origin() const {
    const int dot = DotPitch();
    return {std::max(0, (width() - kWidthInDots * dot) / 2),
            std::max(0, (height() - kHeightInDots * dot) / 2)};
}

QRect DisplayView::DotRect(int row, int column) const {
    const int dot = DotPitch();
    // A thin line of ground between neighbouring dots.
    const int gap = std::max(1, dot / 8);
    const QPoint origin = Origin();
    return {origin.x() + (kMargin + column) * dot, origin.y() + (kMargin + row) * dot, dot - gap,
            dot - gap};
}

QRect DisplayView::PlaceRect(int place) const {
    const int dot = DotPitch();
    const int line = place / display::kLineLength;
    const int column = place % display::kLineLength;
    const QPoint origin = Origin();
    const int width = 3 * dot / 2;
    const int gap = std::max(1, dot / 8);
    return {origin.x() + kLettersLeft * dot + column * width,
            origin.y() + kLettersTopHalves * dot / 2 + line * (kLineHeight + kLineGap) * dot,
            width - gap, kLineHeight * dot};
}

void DisplayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kGround);
    painter.setPen(kEdge);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(Qt::NoPen);

    const QColor bitmapInk = bitmapFaded_ ? FadedInk() : kInk;
    for (int row = 0; row < display::kRows; ++row) {
        for (int column = 0; column < display::kColumns; ++column) {
            const bool on = picture_.Dot(column, row);
            painter.fillRect(DotRect(row, column), on ? bitmapInk : kUnlit);
        }
    }

    // A Japanese face: its yen sign is the module's 5C.
    QFont font = JapaneseGothicFont(9);
    font.setPixelSize(std::max(1, 12 * DotPitch() / 5));
    painter.setFont(font);
    painter.setPen(lettersFaded_ ? FadedInk() : kInk);
    for (int place = 0; place < display::kLetterPlaces; ++place) {
        const QRect box = PlaceRect(place);
        painter.fillRect(box, kUnlit);
        const QChar glyph = Glyph(cells_[static_cast<std::size_t>(place)]);
        if (glyph != u' ') {
            painter.drawText(box, Qt::AlignCenter, QString(glyph));
        }
    }
}

} // namespace ui
