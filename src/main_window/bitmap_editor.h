// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/picture.h"
#include "main_window/message_sender.h"
#include "widgets/dot_grid.h"

#include <QByteArray>
#include <QGroupBox>

#include <cstdint>
#include <functional>
#include <optional>

class QCheckBox;
class QPushButton;
namespace document {
class DisplayDocument;
}

namespace ui {

// The frame "ビットマップウインドウ": a 16 x 16 dot picture painted with
// the mouse (left button black, right button white) and sent to the
// module's display on demand or at every change. It shows the picture of
// the document's current frame; a stroke changes that picture as it goes
// and is one step of the document when the buttons are let go.
class BitmapEditor : public QGroupBox {
    Q_OBJECT

public:
    // sender: where every message goes; document: the picture shown and
    // edited, and the format it goes out in.
    BitmapEditor(MessageSender& sender, document::DisplayDocument& document, QWidget* parent);

    // The picture the cells show.
    const display::Picture& Picture() const { return dots_; }
    // Puts a whole picture in place (DisplayDocument::SetPicture), each cell
    // coloured as painting it would (black on, white off), and sends it once
    // when Check1 is ticked. It is one step, named `step`.
    void SetPicture(const display::Picture& picture, const QString& step);
    // What the button "クリア" does: every dot off and every cell back to
    // the background, one step.
    void ClearPicture();
    // Ends a stroke of the mouse still going on, as a step of its own, so
    // that what comes next (an undo, a tool) starts after it.
    void EndStroke();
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

    Cells Current() const;
    // Shows the picture of another frame of the animation: no step, sent
    // once when Check1 is ticked, as an undo is.
    void ShowFramePicture(const display::Picture& picture);
    // Shows the document's picture put in place, the cells as `look` says
    // (empty: as painting would colour them; the background when cleared).
    void ShowPicture(const QByteArray& look, bool cleared);
    // Sends the picture put in place as its cause says.
    void SendPutPicture(bool loaded);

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
    document::DisplayDocument& document_;
    // The picture the cells show (the design's Dots).
    display::Picture dots_;
    // The design's LastCell.
    std::int16_t lastCell_ = 0;
    // The cells before the stroke going on; none between strokes.
    std::optional<Cells> strokeStart_;
    // Where the pointer was at the stroke's last press or movement, on the
    // grid or off it; none between strokes.
    std::optional<display::DotPlace> strokePlace_;
};

} // namespace ui
