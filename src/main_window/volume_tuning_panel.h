// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "main_window/message_sender.h"

#include <QObject>

#include <cstdint>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QWidget;

namespace ui {

// Master volume and master tuning on the left of the tab "その他": a bar,
// a display and a send button for each. The controls sit directly on the
// tab's page, which they share with the control-change group, so the panel
// itself is no widget. With the tab's "そくざに送信" box ticked, every change
// of a bar sends its message at once.
class VolumeTuningPanel : public QObject {
    Q_OBJECT

public:
    // The unit the tuning is shown in, as its owner holds it: 0 cents,
    // anything else hertz.
    using TuningUnit = std::function<std::int16_t()>;

    // page: the tab's page, parent of the controls; sendAtOnce: whether the
    // tab's send-at-once box is ticked; tuningUnit: the unit in force, read
    // by ApplyTuningUnit() and MTun1_Change(); sender: where every message
    // goes.
    VolumeTuningPanel(QWidget* page, SendAtOnce sendAtOnce, TuningUnit tuningUnit,
                      MessageSender& sender, QObject* parent);

    // Lays out the tuning display for the unit in force: the width of the
    // display and the caption and place of its unit. Leaves the text alone.
    void ApplyTuningUnit();
    // Reads the tuning bar: TuneWord and the display, and the message when
    // sending at once.
    void MTun1_Change();
    // Gives the column headings their two-line captions.
    void SetHeadings();

    // The master tune value of the tuning bar, 1 to 2048; 1024 is no detune.
    std::int16_t TuneWord = 1024;

    // Controls, named as the handlers and tests know them.
    QLabel* Label1;        // heading of the volume column
    QLabel* Label2;        // heading of the tuning column
    QScrollBar* Mvol1;     // volume bar, 127 at the top down to 0 at the bottom
    QScrollBar* MTun1;     // tuning bar, highest tuning at the top
    QLabel* Mvol2;         // read-only box showing the volume
    QLabel* MTun2;         // read-only box showing the tuning in cents or hertz
    QLabel* Label3;        // unit of the tuning display
    QPushButton* Command6; // "送信": sends the master volume
    QPushButton* Command7; // "送信": sends the master tune
    QFrame* Line1;         // between the volume and the tuning column
    QFrame* Line3;         // marks the middle of the tuning bar, no detune
    QFrame* Line4;         // between the tuning column and the control-change group

private:
    void Mvol1_Change();
    void Command6_Click();
    void Command7_Click();

    void SendMasterVolume();
    void SendMasterTune();

    SendAtOnce sendAtOnce_;
    TuningUnit tuningUnit_;
    MessageSender& sender_;
};

} // namespace ui
