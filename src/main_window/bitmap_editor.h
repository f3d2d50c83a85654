// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/display_format.h"
#include "display/picture.h"
#include "document/frame_keeper.h"
#include "main_window/message_sender.h"
#include "widgets/dot_grid.h"

#include <QGroupBox>

#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QPushButton;
class QUndoStack;

namespace ui {

// The frame "ビットマップウインドウ": a 16 x 16 dot picture painted with
// the mouse (left button black, right button white) and sent to the
// module's display on demand or at every change.
class BitmapEditor : public QGroupBox {
    Q_OBJECT

public:
    // sender: where every message goes.
    BitmapEditor(MessageSender& sender, QWidget* parent);

    // Where every change of the picture is kept as a step that can be
    // undone; none (the start) keeps nothing.
    void SetUndoStack(QUndoStack* stack) { undoStack_ = stack; }
    // The frame each step belongs to; none (the start) ties steps to none.
    void SetFrameKeeper(document::FrameKeeper* keeper) { keeper_ = keeper; }
    // Where the format the picture goes out in comes from; XG until set.
    void SetFormatSource(std::function<display::DisplayFormat()> format) {
        format_ = std::move(format);
    }

    // The picture the cells show.
    const display::Picture& Picture() const { return dots_; }
    // Puts a whole picture in place, each cell coloured as painting it
    // would (black on, white off), and sends it once when Check1 is ticked.
    // It is one step, named `step`.
    void SetPicture(const display::Picture& picture, const QString& step);
    // Changes the whole picture as one step named `step`, colours every
    // cell as painting would, and sends the result once when Check1 is
    // ticked, as an edit by hand does.
    void Transform(const QString& step, const std::function<void(display::Picture&)>& change);
    // What the button "クリア" does: every dot off and every cell back to
    // the background, one step.
    void ClearPicture();
    // Ends a stroke of the mouse still going on, as a step of its own, so
    // that what comes next (an undo, a tool) starts after it.
    void EndStroke();
    // Shows the picture of another frame of the animation: no step, sent
    // once when Check1 is ticked, as an undo is.
    void ShowFramePicture(const display::Picture& picture);

    // The cell last handled by a movement during a drag; 0 for none yet.
    int LastCell() const { return lastCell_; }
    // Forgets it, as at start-up.
    void ForgetLastCell() { lastCell_ = 0; }

    QCheckBox* Check1;     // "そくざに送信": send every change at once
    DotGrid* Picture1;     // the 256 cells
    QPushButton* Command2; // "クリア (&C)": clears the picture
    QPushButton* Bitmap;   // "送信 (&B)": sends the picture

signals:
    // The picture the cells show is different, by whatever way.
    void PictureChanged();

private:
    // What the grid shows: the dots and the colour of each cell.
    struct Cells {
        display::Picture picture;
        DotGrid::CellColours colours{};
    };
    class Step;

    Cells Current() const;
    // Shows the cells of an undone or redone step, and sends the picture
    // once when Check1 is ticked.
    void Restore(const Cells& cells);
    // Keeps the change from `before` to what the grid shows now as a step,
    // when it changed the picture.
    void Record(const Cells& before, const QString& step);

    void Picture1_MouseDown(int cell, Qt::MouseButton button);
    // place: the column (x) and row (y) under the pointer, on the grid or
    // off it.
    void Picture1_MouseMove(QPoint place, Qt::MouseButtons buttons);
    void Picture1_MouseUp();
    // Notes the cells as they were before a stroke that paints, once.
    void BeginStroke();
    void Command2_Click();
    void Bitmap_Click();
    void Paint(int cell, bool on);
    // Sends the picture as a live send from the editor.
    void SendLive();
    void SendIfAtOnce();

    MessageSender& sender_;
    // The picture the cells show (the design's Dots).
    display::Picture dots_;
    // The design's LastCell.
    std::int16_t lastCell_ = 0;
    QUndoStack* undoStack_ = nullptr;
    document::FrameKeeper* keeper_ = nullptr;
    std::function<display::DisplayFormat()> format_ = [] { return display::DisplayFormat::Xg; };
    // The cells before the stroke going on; none between strokes.
    std::optional<Cells> strokeStart_;
    // Where the pointer was at the stroke's last press or movement, on the
    // grid or off it; none between strokes.
    std::optional<display::DotPlace> strokePlace_;
};

} // namespace ui
