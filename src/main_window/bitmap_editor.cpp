// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/bitmap_editor.h"

#include "display/display_message.h"
#include "display/xg_display.h"
#include "document/display_document.h"
#include "widgets/dot_grid.h"
#include "widgets/twips.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>

#include <optional>
#include <utility>
#include <vector>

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

// How the cells look, as the document keeps it with a step: a byte for
// each cell's colour.
QByteArray LookOf(const DotGrid::CellColours& colours) {
    QByteArray look;
    look.reserve(static_cast<qsizetype>(colours.size()));
    for (const DotGrid::CellColour colour : colours) {
        look.append(static_cast<char>(colour));
    }
    return look;
}

// Every cell coloured as painting the picture would colour it.
DotGrid::CellColours PaintedColours(const display::Picture& picture) {
    DotGrid::CellColours colours{};
    for (int cell = 1; cell <= DotGrid::kCells; ++cell) {
        colours.at(static_cast<std::size_t>(cell)) =
            ColourOf(picture.Dot(DotGrid::Column(cell), DotGrid::Row(cell)));
    }
    return colours;
}

// The cells as a look kept with a step say; nothing for one that is not a
// look of the grid.
std::optional<DotGrid::CellColours> ColoursOf(const QByteArray& look) {
    DotGrid::CellColours colours{};
    if (look.size() != static_cast<qsizetype>(colours.size())) {
        return std::nullopt;
    }
    for (std::size_t cell = 0; cell < colours.size(); ++cell) {
        const int colour = look.at(static_cast<qsizetype>(cell));
        if (colour < 0 || colour > static_cast<int>(DotGrid::CellColour::White)) {
            return std::nullopt;
        }
        colours.at(cell) = static_cast<DotGrid::CellColour>(colour);
    }
    return colours;
}

} // namespace

BitmapEditor::BitmapEditor(MessageSender& sender, document::DisplayDocument& document,
                           QWidget* parent)
    : QGroupBox(tr("ビットマップウインドウ"), parent), sender_(sender), document_(document) {
    Check1 = new QCheckBox(tr("そくざに送信"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Place(Check1, kCheck1);
    Check1->setToolTip(tr("チェックすると、絵を変えるたびにすぐ音源へ送ります。"));

    Picture1 = new DotGrid(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Place(Picture1, kPicture1);
    Picture1->setToolTip(
        tr("左ボタンで点を描き、右ボタンで消します。押したまま動かすと続けて描けます。"));
    Picture1->SetColour(kFirstWhiteCell, DotGrid::CellColour::White);
    connect(Picture1, &DotGrid::Pressed, this, &BitmapEditor::Picture1_MouseDown);
    connect(Picture1, &DotGrid::Dragged, this, &BitmapEditor::Picture1_MouseMove);
    connect(Picture1, &DotGrid::Released, this, &BitmapEditor::Picture1_MouseUp);

    Command2 = new QPushButton(tr("クリア (&C)"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Place(Command2, kCommand2);
    connect(Command2, &QPushButton::clicked, this, &BitmapEditor::Command2_Click);

    Bitmap = new QPushButton(tr("送信 (&B)"), this);
    Bitmap->setObjectName(QStringLiteral("Bitmap"));
    Place(Bitmap, kBitmap);
    connect(Bitmap, &QPushButton::clicked, this, &BitmapEditor::Bitmap_Click);

    using document::DisplayDocument;
    dots_ = document_.Picture();
    document_.SetPictureLook([editor = QPointer<BitmapEditor>(this)] {
        return editor ? LookOf(editor->Picture1->Colours()) : QByteArray();
    });
    connect(&document_, &DisplayDocument::EditsEnding, this, &BitmapEditor::EndStroke);
    connect(&document_, &DisplayDocument::FrameShown, this,
            [this](const display::Frame& frame) { ShowFramePicture(frame.picture); });
    connect(&document_, &DisplayDocument::PictureShown, this,
            [this](const QByteArray& look, DisplayDocument::Cause cause) {
                ShowPicture(look, cause == DisplayDocument::Cause::Cleared);
            });
    connect(&document_, &DisplayDocument::PictureDone, this, [this](DisplayDocument::Cause cause) {
        SendPutPicture(cause == DisplayDocument::Cause::Loaded);
    });
}

void BitmapEditor::SendLive() {
    // A picture still waiting for the cable is replaced by this newer one.
    sender_.SendLiveMessage(display::PictureMessage(document_.Format(), dots_));
}

void BitmapEditor::SendIfAtOnce() {
    if (Check1->isChecked()) {
        SendLive();
    }
}

void BitmapEditor::Paint(int cell, bool on) {
    dots_.SetDot(DotGrid::Column(cell), DotGrid::Row(cell), on);
    Picture1->SetColour(cell, ColourOf(on));
    emit PictureChanged();
    document_.PaintPicture(dots_);
}

BitmapEditor::Cells BitmapEditor::Current() const {
    return {dots_, Picture1->Colours()};
}

void BitmapEditor::ShowPicture(const QByteArray& look, bool cleared) {
    strokeStart_.reset();
    strokePlace_.reset();
    dots_ = document_.Picture();
    if (cleared) {
        DotGrid::CellColours background{};
        background.fill(DotGrid::CellColour::Background);
        Picture1->SetColours(background);
    } else {
        Picture1->SetColours(ColoursOf(look).value_or(PaintedColours(dots_)));
    }
    emit PictureChanged();
}

void BitmapEditor::SendPutPicture(bool loaded) {
    // A picture from a file is sent as it is, never replaced.
    if (!loaded) {
        SendIfAtOnce();
    } else if (Check1->isChecked()) {
        sender_.SendMessage(display::PictureMessage(document_.Format(), dots_));
    }
}

void BitmapEditor::ShowFramePicture(const display::Picture& picture) {
    strokeStart_.reset();
    strokePlace_.reset();
    dots_ = picture;
    Picture1->SetColours(PaintedColours(dots_));
    emit PictureChanged();
    SendIfAtOnce();
}

void BitmapEditor::BeginStroke() {
    if (!strokeStart_) {
        strokeStart_ = Current();
    }
}

void BitmapEditor::EndStroke() {
    strokePlace_.reset();
    if (strokeStart_) {
        const Cells before = *std::exchange(strokeStart_, std::nullopt);
        document_.RecordPicture(before.picture, LookOf(before.colours), LookOf(Picture1->Colours()),
                                tr("描画"));
    }
}

void BitmapEditor::Picture1_MouseDown(int cell, Qt::MouseButton button) {
    const std::optional<bool> on = PaintOf(button);
    if (!on) {
        return;
    }
    // A press paints and sends even when the dot already has the value; it
    // leaves LastCell alone. Everything painted until the buttons are let
    // go is one step.
    BeginStroke();
    Paint(cell, *on);
    strokePlace_ = display::DotPlace{DotGrid::Column(cell), DotGrid::Row(cell)};
    SendIfAtOnce();
}

void BitmapEditor::Picture1_MouseMove(QPoint place, Qt::MouseButtons buttons) {
    const std::optional<bool> on = PaintOf(buttons);
    if (!on) {
        return;
    }
    const display::DotPlace to{place.x(), place.y()};
    const int cell = display::IsInside(to) ? DotGrid::CellNumber(to.row, to.column) : 0;
    // A drag whose press was not seen (the press of a stroke that an undo
    // in the middle ended) starts a stroke of its own.
    bool painted = false;
    const auto paint = [&](int paintedCell) {
        BeginStroke();
        Paint(paintedCell, *on);
        painted = true;
    };
    // A quick hand moves the pointer over several cells between two
    // movements: every cell on the straight line between the two places
    // is painted, the two ends apart, off the grid and back included.
    if (strokePlace_) {
        const std::vector<display::DotPlace> line = display::LinePlaces(*strokePlace_, to);
        for (std::size_t i = 1; i + 1 < line.size(); ++i) {
            if (display::IsInside(line[i])) {
                paint(DotGrid::CellNumber(line[i].row, line[i].column));
            }
        }
    }
    if (cell != 0 && cell != lastCell_) {
        paint(cell);
    }
    // Whether or not it painted, the cell is now the one last handled (a
    // movement off the grid leaves the one before), and the place where the
    // next movement's line starts. Both are noted before the send, which
    // may take the next movement in.
    if (cell != 0) {
        lastCell_ = static_cast<std::int16_t>(cell);
    }
    strokePlace_ = to;
    if (painted) {
        SendIfAtOnce();
    }
}

void BitmapEditor::Picture1_MouseUp() {
    EndStroke();
}

void BitmapEditor::SetPicture(const display::Picture& picture, const QString& step) {
    document_.SetPicture(picture, step);
}

void BitmapEditor::ClearPicture() {
    document_.ChangePicture(
        tr("クリア"), [](display::Picture& picture) { picture.Clear(); },
        document::DisplayDocument::Cause::Cleared);
}

void BitmapEditor::Command2_Click() {
    ClearPicture();
}

void BitmapEditor::Bitmap_Click() {
    SendLive();
}

} // namespace ui
