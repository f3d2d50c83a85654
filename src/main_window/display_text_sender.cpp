// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/display_text_sender.h"

#include "display/xg_display.h"
#include "widgets/fonts.h"
#include "widgets/letter_box.h"
#include "widgets/twips.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace ui {

namespace {

// The controls' places in the frame, in twips.
constexpr TwipsPlace kCheck2{240, 360, 1695, 255};
constexpr TwipsPlace kText2{240, 720, 2415, 495};
constexpr TwipsPlace kText3{240, 1320, 2415, 1335};
constexpr TwipsPlace kCommand5{480, 2760, 1095, 375};
constexpr TwipsPlace kCommand4{1680, 2760, 975, 375};

} // namespace

DisplayTextSender::DisplayTextSender(MessageSender& sender, QWidget* parent)
    : QGroupBox(tr("メッセージウインドウ"), parent), sender_(sender) {
    Check2 = new QCheckBox(tr("そくざに送信"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Place(Check2, kCheck2);

    Text2 = new LetterBox(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Place(Text2, kText2);
    Text2->setFont(JapaneseGothicFont(9));
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(Text2, &QPlainTextEdit::textChanged, this, &DisplayTextSender::Text2_Change);

    Text3 = new QPlainTextEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Place(Text3, kText3);
    Text3->setFont(JapaneseGothicFont(9));
    Text3->setReadOnly(true);
    Text3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text3->setTabChangesFocus(true);

    Command5 = new QPushButton(tr("クリア (&K)"), this);
    Command5->setObjectName(QStringLiteral("Command5"));
    Place(Command5, kCommand5);
    connect(Command5, &QPushButton::clicked, this, &DisplayTextSender::Command5_Click);

    Command4 = new QPushButton(tr("送信 (&T)"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Place(Command4, kCommand4);
    connect(Command4, &QPushButton::clicked, this, &DisplayTextSender::Command4_Click);
}

void DisplayTextSender::SetGuide() {
    Text3->setPlainText(display::LettersGuide());
}

display::Letters DisplayTextSender::Letters() const {
    return display::Letters(Text2->toPlainText());
}

void DisplayTextSender::SetLetters(const display::Letters& letters) {
    settingLetters_ = true;
    Text2->setPlainText(letters.Text());
    settingLetters_ = false;
    lastText_ = Text2->toPlainText();
    if (Check2->isChecked()) {
        SendLetters();
    }
}

void DisplayTextSender::SendLetters() {
    sender_.SendMessage(display::XgLettersMessage(Letters()));
}

void DisplayTextSender::SendLettersLive() {
    sender_.SendLiveMessage(display::XgLettersMessage(Letters()));
}

void DisplayTextSender::Command4_Click() {
    SendLetters();
}

void DisplayTextSender::Text2_Change() {
    QString text = Text2->toPlainText();
    if (text == lastText_) {
        return;
    }
    lastText_ = std::move(text);
    if (Check2->isChecked() && !settingLetters_) {
        SendLettersLive();
    }
}

void DisplayTextSender::Command5_Click() {
    if (Check2->isChecked()) {
        sender_.SendMessage(display::XgEmptyLettersMessage());
    }
    Text2->clear();
}

} // namespace ui
