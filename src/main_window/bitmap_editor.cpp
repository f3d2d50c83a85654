#include "main_window/bitmap_editor.h"

#include "widgets/dot_grid.h"
#include "widgets/twips.h"

#include <QCheckBox>
#include <QPushButton>

namespace ui {

namespace {

// Places inside the frame, in twips.
constexpr int kGridLeft = 360;
constexpr int kGridTop = 720;
constexpr TwipsPlace kCheck1{240, 360, 1335, 300};
constexpr TwipsPlace kPicture1{kGridLeft, kGridTop, DotGrid::kSizeTwips, DotGrid::kSizeTwips};
constexpr TwipsPlace kCommand2{360, 2760, 975, 375};
constexpr TwipsPlace kBitmap{1440, 2760, 855, 375};

// The value and colour a button paints with.
struct Paint {
    std::int16_t value;
    DotGrid::CellColour colour;
};
constexpr Paint kLeftPaint{1, DotGrid::CellColour::Black};
constexpr Paint kRightPaint{0, DotGrid::CellColour::White};

// Cell 7, the top-left one, starts white; the rest show the background.
constexpr int kFirstWhiteCell = 7;

} // namespace

BitmapEditor::BitmapEditor(xg::Transmitter& transmitter, QWidget* parent)
    : QGroupBox(tr("ビットマップウインドウ"), parent), transmitter_(transmitter) {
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

void BitmapEditor::SendIfAtOnce() {
    if (Check1->isChecked()) {
        xg::SendBitmap(transmitter_, Dots);
    }
}

void BitmapEditor::Picture1_MouseDown(int cell, Qt::MouseButton button) {
    const Paint* paint = button == Qt::LeftButton    ? &kLeftPaint
                         : button == Qt::RightButton ? &kRightPaint
                                                     : nullptr;
    if (!paint) {
        return;
    }
    // A press paints and sends even when the dot already has the value; it
    // leaves LastCell alone.
    Dots[static_cast<std::size_t>(cell)] = paint->value;
    Picture1->SetColour(cell, paint->colour);
    SendIfAtOnce();
}

void BitmapEditor::Picture1_MouseMove(int cell, Qt::MouseButtons buttons) {
    const Paint* paint = buttons == Qt::LeftButton    ? &kLeftPaint
                         : buttons == Qt::RightButton ? &kRightPaint
                                                      : nullptr;
    if (!paint) {
        return;
    }
    if (cell != LastCell) {
        Dots[static_cast<std::size_t>(cell)] = paint->value;
        Picture1->SetColour(cell, paint->colour);
        SendIfAtOnce();
    }
    // Whether or not it painted, this is now the cell last handled.
    LastCell = static_cast<std::int16_t>(cell);
}

void BitmapEditor::SetPicture(const xg::Dots& dots) {
    for (int cell = 1; cell <= DotGrid::kCells; ++cell) {
        const auto index = static_cast<std::size_t>(cell);
        const Paint& paint = dots[index] != 0 ? kLeftPaint : kRightPaint;
        Dots[index] = paint.value;
        Picture1->SetColour(cell, paint.colour);
    }
    SendIfAtOnce();
}

void BitmapEditor::Command2_Click() {
    for (int cell = 1; cell <= DotGrid::kCells; ++cell) {
        Picture1->SetColour(cell, DotGrid::CellColour::Background);
        Dots[static_cast<std::size_t>(cell)] = 0;
    }
    SendIfAtOnce();
}

void BitmapEditor::Bitmap_Click() {
    xg::SendBitmap(transmitter_, Dots);
}

} // namespace ui
