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
    LoadPictures();
    Command11 = PictureButton(page, QStringLiteral("Command11"), QStringLiteral(":/to_start.xpm"));
    PlaceInTwips(Command11, 420, 780, 1455, 1995);
    Command12 = PictureButton(page, QStringLiteral("Command12"), QStringLiteral(":/stop.xpm"));
    PlaceInTwips(Command12, 2100, 780, 1515, 1995);
    Command13 = PictureButton(page, QStringLiteral("Command13"), QStringLiteral(":/play.xpm"));
    PlaceInTwips(Command13, 3840, 780, 1455, 1995);
    const qreal dpi = LogicalDpi(page);
    const QSize picture(TwipsToPixels(720, dpi), TwipsToPixels(720, dpi));
    for (QPushButton* button : {Command11, Command12, Command13}) {
        button->setIconSize(picture);
    }

    Label6 = Caption(page, QStringLiteral("Label6"), tr("曲の先頭へ"));
    PlaceInTwips(Label6, 420, 3120, 1455, 255);
    Label7 = Caption(page, QStringLiteral("Label7"), tr("停止"));
    PlaceInTwips(Label7, 2160, 3120, 1455, 255);
    Label8 = Caption(page, QStringLiteral("Label8"), tr("再生"));
    PlaceInTwips(Label8, 3840, 3120, 1455, 255);

    connect(Command11, &QPushButton::clicked, this, &SequencerTransport::Command11_Click);
    connect(Command12, &QPushButton::clicked, this, &SequencerTransport::Command12_Click);
    connect(Command13, &QPushButton::clicked, this, &SequencerTransport::Command13_Click);
}

void SequencerTransport::Send(xg::Bytes bytes) {
    sender_.SendMessage(std::move(bytes));
}

// Playing is set after the send, whether or not the device could be opened.

void SequencerTransport::Command11_Click() {
    Send(xg::ToStartOfSong(Playing != 0));
}

void SequencerTransport::Command12_Click() {
    Send(xg::StopSong());
    Playing = 0;
}

void SequencerTransport::Command13_Click() {
    Send(xg::PlaySong());
    Playing = 1;
}

} // namespace ui
