// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/bitmap_editor.h"

#include "display/display_message.h"
#include "display/xg_display.h"
#include "widgets/dot_grid.h"
#include "widgets/twips.h"

#include <QCheckBox>
#include <QPushButton>
#include <QUndoCommand>
#include <QUndoStack>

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

// Every cell coloured as painting the picture would colour it.
DotGrid::CellColours PaintedColours(const display::Picture& picture) {
    DotGrid::CellColours colours{};
    for (int cell = 1; cell <= DotGrid::kCells; ++cell) {
        colours.at(static_cast<std::size_t>(cell)) =
            ColourOf(picture.Dot(DotGrid::Column(cell), DotGrid::Row(cell)));
    }
    return colours;
}

} // namespace

// One change of the picture: a stroke, a tool, a picture put in place. It
// is made after the change, so its first redo has nothing to do.
class BitmapEditor::Step : public QUndoCommand {
public:
    Step(BitmapEditor& editor, const Cells& before, const Cells& after, const QString& text)
        : QUndoCommand(text), editor_(editor), before_(before), after_(after),
          frame_(editor.keeper_ ? editor.keeper_->CurrentFrameKey() : 0) {}

    void undo() override {
        ShowOwnFrame();
        editor_.Restore(before_);
    }
    void redo() override {
        if (done_) {
            done_ = false;
            return;
        }
        ShowOwnFrame();
        editor_.Restore(after_);
    }

private:
    void ShowOwnFrame() {
        if (editor_.keeper_) {
            editor_.keeper_->ShowFrameKey(frame_);
        }
    }

    BitmapEditor& editor_;
    Cells before_;
    Cells after_;
    // The frame of the animation the step was made on.
    int frame_;
    bool done_ = true;
};

BitmapEditor::BitmapEditor(MessageSender& sender, QWidget* parent)
    : QGroupBox(tr("ビットマップウインドウ"), parent), sender_(sender) {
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
}

void BitmapEditor::SendLive() {
    // A picture still waiting for the cable is replaced by this newer one.
    sender_.SendLiveMessage(display::PictureMessage(format_(), dots_));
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
}

BitmapEditor::Cells BitmapEditor::Current() const {
    return {dots_, Picture1->Colours()};
}

void BitmapEditor::Restore(const Cells& cells) {
    strokeStart_.reset();
    strokePlace_.reset();
    dots_ = cells.picture;
    Picture1->SetColours(cells.colours);
    emit PictureChanged();
    SendIfAtOnce();
}

void BitmapEditor::ShowFramePicture(const display::Picture& picture) {
    strokeStart_.reset();
    strokePlace_.reset();
    dots_ = picture;
    Picture1->SetColours(PaintedColours(dots_));
    emit PictureChanged();
    SendIfAtOnce();
}

void BitmapEditor::Record(const Cells& before, const QString& step) {
    // A change that leaves every dot as it was (painting a dot its own
    // colour, clearing a clear picture) is no step to undo.
    if (undoStack_ && before.picture != dots_) {
        undoStack_->push(new Step(*this, before, Current(), step));
    }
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
        Record(before, tr("描画"));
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
    EndStroke();
    const Cells before = Current();
    dots_ = picture;
    Picture1->SetColours(PaintedColours(dots_));
    emit PictureChanged();
    Record(before, step);
    // A picture from a file is sent as it is, never replaced.
    if (Check1->isChecked()) {
        sender_.SendMessage(display::PictureMessage(format_(), dots_));
    }
}

void BitmapEditor::Transform(const QString& step,
                             const std::function<void(display::Picture&)>& change) {
    EndStroke();
    const Cells before = Current();
    change(dots_);
    Picture1->SetColours(PaintedColours(dots_));
    emit PictureChanged();
    Record(before, step);
    SendIfAtOnce();
}

void BitmapEditor::ClearPicture() {
    EndStroke();
    const Cells before = Current();
    dots_.Clear();
    DotGrid::CellColours background{};
    background.fill(DotGrid::CellColour::Background);
    Picture1->SetColours(background);
    emit PictureChanged();
    Record(before, tr("クリア"));
    SendIfAtOnce();
}

void BitmapEditor::Command2_Click() {
    ClearPicture();
}

void BitmapEditor::Bitmap_Click() {
    SendLive();
}

} // namespace ui
