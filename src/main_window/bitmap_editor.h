// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/picture.h"
#include "main_window/message_sender.h"

#include <QGroupBox>

#include <cstdint>

class QCheckBox;
class QPushButton;

namespace ui {

class DotGrid;

// The frame "ビットマップウインドウ": a 16 x 16 dot picture painted with
// the mouse (left button black, right button white) and sent to the
// module's display on demand or at every change.
class BitmapEditor : public QGroupBox {
    Q_OBJECT

public:
    // sender: where every message goes.
    BitmapEditor(MessageSender& sender, QWidget* parent);

    // The picture the cells show.
    const display::Picture& Picture() const { return dots_; }
    // Puts a whole picture in place, each cell coloured as painting it
    // would (black on, white off), and sends it once when Check1 is ticked.
    void SetPicture(const display::Picture& picture);

    // The cell last handled by a movement during a drag; 0 for none yet.
    int LastCell() const { return lastCell_; }
    // Forgets it, as at start-up.
    void ForgetLastCell() { lastCell_ = 0; }

    QCheckBox* Check1;     // "そくざに送信": send every change at once
    DotGrid* Picture1;     // the 256 cells
    QPushButton* Command2; // "クリア (&C)": clears the picture
    QPushButton* Bitmap;   // "送信 (&B)": sends the picture

private:
    void Picture1_MouseDown(int cell, Qt::MouseButton button);
    void Picture1_MouseMove(int cell, Qt::MouseButtons buttons);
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
};

} // namespace ui
