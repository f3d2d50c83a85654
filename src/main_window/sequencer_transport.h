// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "main_window/message_sender.h"

#include <QObject>

#include <cstdint>

class QLabel;
class QPushButton;

namespace ui {

// The tab "シーケンサー": three picture buttons that send start, stop and
// continue to a sequencer listening to the output. Its controls are
// children of the tab's page, placed from the page's corner.
class SequencerTransport : public QObject {
    Q_OBJECT

public:
    // page: the tab's page, parent of the controls; sender: where every
    // message goes.
    SequencerTransport(QWidget* page, MessageSender& sender, QObject* parent);

    // Whether play (1) or stop (0) was sent last.
    std::int16_t Playing = 0;

    QPushButton* Command11; // back to the start of the song
    QPushButton* Command12; // stop
    QPushButton* Command13; // play on
    QLabel* Label6;         // "曲の先頭へ", under Command11
    QLabel* Label7;         // "停止", under Command12
    QLabel* Label8;         // "再生", under Command13

private:
    void Command11_Click();
    void Command12_Click();
    void Command13_Click();
    void Send(xg::Bytes bytes);

    MessageSender& sender_;
};

} // namespace ui
