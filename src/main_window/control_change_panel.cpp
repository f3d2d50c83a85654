// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/control_change_panel.h"

#include "midi/control_change.h"
#include "midi/transmitter.h"
#include "widgets/fonts.h"
#include "widgets/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <optional>

namespace ui {

namespace {

// Places in twips: on the page from its top-left corner, inside Frame3
// from the frame's.
constexpr TwipsPlace kLabel4{3240, 840, 1035, 435};
constexpr TwipsPlace kLabel5{2400, 1380, 975, 195};
constexpr TwipsPlace kCommand10{2340, 1680, 735, 495};
constexpr TwipsPlace kFrame3{2340, 2280, 3255, 1455};
constexpr TwipsPlace kCc{120, 240, 3015, 300};
constexpr TwipsPlace kText{300, 600, 615, 255};
constexpr TwipsPlace kCcv{960, 600, 255, 255};
constexpr TwipsPlace kOn1{300, 1020, 855, 195};
constexpr TwipsPlace kOff{1440, 1020, 795, 195};
constexpr TwipsPlace kCommand8{2460, 960, 615, 315};

// The captions take the proportional face, which fits "チャンネル ：" into
// its box; the value box takes the monospaced one.
constexpr int kCaptionPoints = 9;
constexpr int kValuePoints = 9;

// The channel buttons: two rows of eight.
constexpr int kChLeft = 3120;
constexpr int kChPitch = 300;
constexpr int kChPerRow = 8;
constexpr int kChTops[] = {1680, 1920};
constexpr int kChWidth = 315;
constexpr int kChHeight = 255;

template <typename Widget> Widget* Named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

} // namespace

ControlChangePanel::ControlChangePanel(QWidget* page, SendAtOnce sendAtOnce, MessageSender& sender,
                                       QObject* parent)
    : QObject(parent), sendAtOnce_(std::move(sendAtOnce)), sender_(sender) {
    Label4 = Named(new QLabel(tr("コントロールチェンジ"), page), QStringLiteral("Label4"));
    Label4->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label4->setWordWrap(true); // two lines in its box
    Label4->setFont(JapaneseProportionalGothicFont(kCaptionPoints));
    Place(Label4, kLabel4);

    Label5 = Named(new QLabel(tr("チャンネル ："), page), QStringLiteral("Label5"));
    Label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label5->setFont(JapaneseProportionalGothicFont(kCaptionPoints));
    Place(Label5, kLabel5);

    Command10 = Named(new QPushButton(tr("すべて"), page), QStringLiteral("Command10"));
    Place(Command10, kCommand10);
    connect(Command10, &QPushButton::clicked, this, &ControlChangePanel::Command10_Click);

    // Check boxes drawn as push buttons: a checkable button stays pressed
    // while ticked. Clicking one only toggles it.
    for (std::size_t i = 0; i < Ch.size(); ++i) {
        const int index = static_cast<int>(i);
        Ch[i] = Named(new QPushButton(QString::number(index + 1), page),
                      QStringLiteral("Ch%1").arg(index));
        Ch[i]->setCheckable(true);
        Place(Ch[i], {kChLeft + kChPitch * (index % kChPerRow), kChTops[index / kChPerRow],
                      kChWidth, kChHeight});
    }
    Ch[0]->setChecked(true);

    Frame3 = Named(new QGroupBox(tr("位"), page), QStringLiteral("Frame3"));
    Place(Frame3, kFrame3);

    // The text field only shows; the controller is the selected entry's
    // index. activated() comes with every choice from the list, also of
    // the entry already selected.
    Cc = Named(new QComboBox(Frame3), QStringLiteral("Cc"));
    Cc->setEditable(true);
    Cc->setInsertPolicy(QComboBox::NoInsert);
    Cc->setMaxVisibleItems(8); // the list drops down eight entries deep
    Place(Cc, kCc);
    Cc->setToolTip(tr("コントローラーによって値の種類が変わります：0〜127、-64〜+63（0が中央）、"
                      "音名、オン／オフ、値なし（0を送ります）。"));
    Cc->setEditText(xg::Controller(0).text);
    connect(Cc, &QComboBox::activated, this, &ControlChangePanel::Cc_Click);

    Text = Named(new QLineEdit(QStringLiteral("0"), Frame3), QStringLiteral("Text"));
    Text->setReadOnly(true);
    Text->setFont(JapaneseGothicFont(kValuePoints));
    Place(Text, kText);

    // A bar with nothing but its two arrows, beside the value box. Its
    // position is 127 minus the value, so the upper arrow raises the value.
    // A dragged thumb is read only when let go.
    Ccv = Named(new QScrollBar(Qt::Vertical, Frame3), QStringLiteral("Ccv"));
    Ccv->setRange(0, xg::kValueBarMaximum);
    Ccv->setSingleStep(1);
    Ccv->setPageStep(1);
    Ccv->setTracking(false);
    Ccv->setFocusPolicy(Qt::StrongFocus);
    Ccv->setValue(xg::kValueBarMaximum);
    Place(Ccv, kCcv);
    connect(Ccv, &QScrollBar::valueChanged, this, &ControlChangePanel::Ccv_Change);

    // The two are the frame's only option buttons, and so one group.
    On1 = Named(new QRadioButton(tr("オン"), Frame3), QStringLiteral("On1"));
    Place(On1, kOn1);
    connect(On1, &QRadioButton::clicked, this, &ControlChangePanel::On1_Click);

    Off = Named(new QRadioButton(tr("オフ"), Frame3), QStringLiteral("Off"));
    Place(Off, kOff);
    Off->setChecked(true);
    connect(Off, &QRadioButton::clicked, this, &ControlChangePanel::Off_Click);

    EnableValueControls(CcKind);

    Command8 = Named(new QPushButton(tr("送信"), Frame3), QStringLiteral("Command8"));
    Place(Command8, kCommand8);
    connect(Command8, &QPushButton::clicked, this, &ControlChangePanel::Command8_Click);
}

void ControlChangePanel::FillControllerList() {
    // Adding to an empty list selects its first entry; undo that and put
    // back the text field's text.
    const QString text = Cc->currentText();
    for (int number = 0; number < xg::kControllerCount; ++number) {
        Cc->addItem(xg::Controller(number).text);
    }
    Cc->setCurrentIndex(-1);
    Cc->setEditText(text);
}

int ControlChangePanel::Controller() const {
    return std::max(Cc->currentIndex(), 0);
}

void ControlChangePanel::EnableValueControls(xg::ValueKind kind) {
    const xg::ValueControls enabled = xg::EnabledValueControls(kind);
    Text->setEnabled(enabled.valueBar);
    Ccv->setEnabled(enabled.valueBar);
    On1->setEnabled(enabled.onOff);
    Off->setEnabled(enabled.onOff);
}

void ControlChangePanel::ShowValue() {
    if (const std::optional<QString> text = xg::ValueText(CcKind, Ccv->value())) {
        Text->setText(*text);
    }
}

void ControlChangePanel::SendControlChange() {
    for (std::size_t i = 0; i < Ch.size(); ++i) {
        // A send lets pending events run, which may tick, untick or change
        // the value: every message reads the controls anew.
        if (!Ch[i]->isChecked()) {
            continue;
        }
        sender_.SendMessage(
            xg::ControlChange(static_cast<int>(i), Controller(),
                              xg::ValueByte(CcKind, Ccv->value(), On1->isChecked())));
    }
}

void ControlChangePanel::Cc_Click(int index) {
    if (const std::optional<xg::ValueKind> kind = xg::Controller(index).kind) {
        EnableValueControls(*kind);
        CcKind = *kind;
    }
    // A number without a name resets the bar for the kind it keeps.
    const std::optional<int> reset = xg::ResetPosition(CcKind);
    if (!reset) {
        return;
    }
    if (Ccv->value() != *reset) {
        Ccv->setValue(*reset); // runs Ccv_Change, which may send
    } else {
        // The bar stays put, so nothing is sent; the box still shows the
        // value in the form of the new kind.
        ShowValue();
    }
}

void ControlChangePanel::Ccv_Change() {
    ShowValue();
    if (sendAtOnce_()) {
        SendControlChange();
    }
}

void ControlChangePanel::On1_Click() {
    if (sendAtOnce_()) {
        SendControlChange();
    }
}

void ControlChangePanel::Off_Click() {
    if (sendAtOnce_()) {
        SendControlChange();
    }
}

void ControlChangePanel::Command8_Click() {
    SendControlChange();
}

void ControlChangePanel::Command10_Click() {
    for (QPushButton* box : Ch) {
        box->setChecked(true);
    }
}

} // namespace ui
