// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/sequencer_transport.h"

#include "midi/transmitter.h"
#include "midi/transport_messages.h"
#include "widgets/fonts.h"
#include "widgets/resources.h"
#include "widgets/twips.h"

#include <QLabel>
#include <QPushButton>

namespace ui {

namespace {

// Places on the tab's page, and the size of the buttons' pictures, in twips.
constexpr TwipsPlace kCommand11{420, 780, 1455, 1995};
// Each caption sits on a common line below the three buttons, under its own button.
constexpr TwipsPlace kCommand12{2100, 780, 1515, 1995};
constexpr TwipsPlace kCommand13{3840, 780, 1455, 1995};
constexpr TwipsPlace kLabel6{420, 3120, 1455, 255};
constexpr TwipsPlace kLabel7{2160, 3120, 1455, 255};
constexpr TwipsPlace kLabel8{3840, 3120, 1455, 255};
// 720 twips is half an inch, so at a logical 96 dpi the pictures are 48 pixels square.
constexpr int kPictureTwips = 720;

// A push button that shows only a picture from the resources, named as the design names it.
QPushButton* PictureButton(QWidget* page, const QString& name, const QString& picture) {
    auto* button = new QPushButton(page);
    button->setObjectName(name);
    button->setIcon(QIcon(picture));
    // White behind the black picture.
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: white; border: 1px solid #808080; border-radius: 2px; }"
        "QPushButton:pressed { background-color: #d8d8d8; }"
        "QPushButton:focus { border: 1px dotted black; }"));
    return button;
}

// A bold 12-point centred caption. Clicks on it go to what lies under it instead of stopping at
// the label.
QLabel* Caption(QWidget* page, const QString& name, const QString& text) {
    auto* label = new QLabel(text, page);
    label->setObjectName(name);
    QFont font = JapaneseProportionalGothicFont(12);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

SequencerTransport::SequencerTransport(QWidget* page, MessageSender& sender, QObject* parent)
    : QObject(parent), sender_(sender) {
    // The pictures are loaded before any icon is made from a ":/" resource path.
    LoadPictures();
    Command11 = PictureButton(page, QStringLiteral("Command11"), QStringLiteral(":/to_start.xpm"));
    Place(Command11, kCommand11);
    Command12 = PictureButton(page, QStringLiteral("Command12"), QStringLiteral(":/stop.xpm"));
    Place(Command12, kCommand12);
    Command13 = PictureButton(page, QStringLiteral("Command13"), QStringLiteral(":/play.xpm"));
    Place(Command13, kCommand13);
    // The picture size follows the page's logical dpi, so it scales with the button places.
    const qreal dpi = LogicalDpi(page);
    const QSize picture(TwipsToPixels(kPictureTwips, dpi), TwipsToPixels(kPictureTwips, dpi));
    for (QPushButton* button : {Command11, Command12, Command13}) {
        button->setIconSize(picture);
    }

    Label6 = Caption(page, QStringLiteral("Label6"), tr("曲の先頭へ"));
    Place(Label6, kLabel6);
    Label7 = Caption(page, QStringLiteral("Label7"), tr("停止"));
    Place(Label7, kLabel7);
    Label8 = Caption(page, QStringLiteral("Label8"), tr("再生"));
    Place(Label8, kLabel8);

    connect(Command11, &QPushButton::clicked, this, &SequencerTransport::Command11_Click);
    connect(Command12, &QPushButton::clicked, this, &SequencerTransport::Command12_Click);
    connect(Command13, &QPushButton::clicked, this, &SequencerTransport::Command13_Click);
}

void SequencerTransport::Send(xg::Bytes bytes) {
    // The send's result is not kept here; Playing below changes either way.
    sender_.SendMessage(std::move(bytes));
}

// Playing is set after the send, whether or not the device could be opened.

void SequencerTransport::Command11_Click() {
    // The message is built knowing whether play was the last thing sent (Playing is 1), so going
    // back to the start can differ while a song plays.
    Send(xg::ToStartOfSong(Playing != 0));
}

void SequencerTransport::Command12_Click() {
    Send(xg::StopSong());
    // Stop marks the song as not playing; a later "to start" is built for a stopped song.
    Playing = 0;
}

void SequencerTransport::Command13_Click() {
    Send(xg::PlaySong());
    // Play marks the song as playing, whatever the device did with the message.
    Playing = 1;
}

} // namespace ui
