// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/bitmap_editor.h"

#include "display/xg_display.h"
#include "widgets/dot_grid.h"
#include "widgets/twips.h"

#include <QCheckBox>
#include <QPushButton>

#include <optional>

namespace ui {

namespace {

// Places inside the frame, in twips.
constexpr int kGridLeft = 360;
constexpr int kGridTop = 720;
constexpr TwipsPlace kCheck1{240, 360, 1335, 300};
constexpr TwipsPlace kPicture1{kGridLeft, kGridTop, DotGrid::kSizeTwips, DotGrid::kSizeTwips};
constexpr TwipsPlace kCommand2{360, 2760, 975, 375};
constexpr TwipsPlace kBitmap{1440, 2760, 855, 375};

// Which button paints: the left one puts a dot on, the right one takes it
// off; nothing for any other.
std::optional<bool> PaintOf(Qt::MouseButtons buttons) {
    if (buttons == Qt::LeftButton) {
        return true;
    }
    if (buttons == Qt::RightButton) {
        return false;
    }
    return std::nullopt;
}

DotGrid::CellColour ColourOf(bool on) {
    return on ? DotGrid::CellColour::Black : DotGrid::CellColour::White;
}

// Cell 7, the top-left one, starts white; the rest show the background.
constexpr int kFirstWhiteCell = 7;

} // namespace

BitmapEditor::BitmapEditor(MessageSender& sender, QWidget* parent)
    : QGroupBox(tr("ビットマップウインドウ"), parent), sender_(sender) {
    Check1 = new QCheckBox(tr("そくざに送信"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Place(Check1, kCheck1);

    Picture1 = new DotGrid(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Place(Picture1, kPicture1);
    Picture1->SetColour(kFirstWhiteCell, DotGrid::CellColour::White);
    connect(Picture1, &DotGrid::Pressed, this, &BitmapEditor::Picture1_MouseDown);
    connect(Picture1, &DotGrid::Dragged, this, &BitmapEditor::Picture1_MouseMove);

    Command2 = new QPushButton(tr("クリア (&C)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Place(Command2, kCommand2);
    connect(Command2, &QPushButton::clicked, this, &BitmapEditor::Command2_Click);

    Bitmap = new QPushButton(tr("送信 (&B)"), this);
    Bitmap->setObjectName(QStringLiteral("Bitmap"));
    Place(Bitmap, kBitmap);
    connect(Bitmap, &QPushButton::clicked, this, &BitmapEditor::Bitmap_Click);
}

void BitmapEditor::SendLive() {
    // A picture still waiting for the cable is replaced by this newer one.
    sender_.SendLiveMessage(display::XgBitmapMessage(dots_));
}

void BitmapEditor::SendIfAtOnce() {
    if (Check1->isChecked()) {
        SendLive();
    }
}

void BitmapEditor::Paint(int cell, bool on) {
    dots_.SetDot(DotGrid::Column(cell), DotGrid::Row(cell), on);
    Picture1->SetColour(cell, ColourOf(on));
}

void BitmapEditor::Picture1_MouseDown(int cell, Qt::MouseButton button) {
    const std::optional<bool> on = PaintOf(button);
    if (!on) {
        return;
    }
    // A press paints and sends even when the dot already has the value; it
    // leaves LastCell alone.
    Paint(cell, *on);
    SendIfAtOnce();
}

void BitmapEditor::Picture1_MouseMove(int cell, Qt::MouseButtons buttons) {
    const std::optional<bool> on = PaintOf(buttons);
    if (!on) {
        return;
    }
    if (cell != lastCell_) {
        Paint(cell, *on);
        SendIfAtOnce();
    }
    // Whether or not it painted, this is now the cell last handled.
    lastCell_ = static_cast<std::int16_t>(cell);
}

void BitmapEditor::SetPicture(const display::Picture& picture) {
    for (int cell = 1; cell <= DotGrid::kCells; ++cell) {
        Paint(cell, picture.Dot(DotGrid::Column(cell), DotGrid::Row(cell)));
    }
    // A picture from a file is sent as it is, never replaced.
    if (Check1->isChecked()) {
        sender_.SendMessage(display::XgBitmapMessage(dots_));
    }
}

void BitmapEditor::Command2_Click() {
    dots_.Clear();
    for (int cell = 1; cell <= DotGrid::kCells; ++cell) {
        Picture1->SetColour(cell, DotGrid::CellColour::Background);
    }
    SendIfAtOnce();
}

void BitmapEditor::Bitmap_Click() {
    SendLive();
}

} // namespace ui
