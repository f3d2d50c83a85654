#pragma once

#include "midi/bitmap_message.h"

#include <QGroupBox>

#include <cstdint>

class QCheckBox;
class QPushButton;

namespace xg {
class Transmitter;
}

namespace ui {

class DotGrid;

// The frame "ビットマップウインドウ": a 16 x 16 dot picture painted with
// the mouse (left button black, right button white) and sent to the
// module's display on demand or at every change.
class BitmapEditor : public QGroupBox {
    Q_OBJECT

public:
    BitmapEditor(xg::Transmitter& transmitter, QWidget* parent);

    // Puts a whole picture in place, each cell coloured as painting it
    // would (black on, white off), and sends it once when Check1 is ticked.
    void SetPicture(const xg::Dots& dots);

    // The dots shown by the cells, 1 to 256: 1 on, 0 off.
    xg::Dots Dots{};
    // The cell last handled by a movement during a drag; 0 for none yet.
    std::int16_t LastCell = 0;

    QCheckBox* Check1;     // "そくざに送信": send every change at once
    DotGrid* Picture1;     // the 256 cells
    QPushButton* Command2; // "クリア (&C)": clears the picture
    QPushButton* Bitmap;   // "送信 (&B)": sends the picture

private:
    void Picture1_MouseDown(int cell, Qt::MouseButton button);
    void Picture1_MouseMove(int cell, Qt::MouseButtons buttons);
    void Command2_Click();
    void Bitmap_Click();
    // Sends the picture as a live send from the editor.
    void SendLive();
    void SendIfAtOnce();

    xg::Transmitter& transmitter_;
};

} // namespace ui
