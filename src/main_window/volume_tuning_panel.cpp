// SPDX-License-Identifier: GPL-3.0-or-later
#include "main_window/volume_tuning_panel.h"

#include "midi/master_messages.h"
#include "midi/transmitter.h"
#include "widgets/caption_label.h"
#include "widgets/fonts.h"
#include "widgets/twips.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace ui {

namespace {

// Places on the tab's page, in twips.
constexpr TwipsPlace kLabel1{120, 840, 855, 375};
constexpr TwipsPlace kLabel2{1080, 840, 975, 375};
constexpr TwipsPlace kMvol1{420, 1260, 255, 1755};
constexpr TwipsPlace kMTun1{1440, 1260, 255, 1755};
constexpr TwipsPlace kMvol2{360, 3120, 375, 270};
constexpr TwipsPlace kMTun2{1140, 3120, 675, 270};
constexpr TwipsPlace kLabel3{1860, 3180, 375, 195};
constexpr TwipsPlace kCommand6{240, 3420, 615, 315};
constexpr TwipsPlace kCommand7{1260, 3420, 615, 315};

// The lines, from one end to the other.
struct TwipsLine {
    int x1, y1, x2, y2;
};
constexpr TwipsLine kLine1{1020, 780, 1020, 3720};
constexpr TwipsLine kLine3{1680, 2160, 1800, 2160};
constexpr TwipsLine kLine4{2160, 780, 2160, 3720};

// The tuning display and its unit (to be translated), for cents and for
// hertz.
struct TuningUnitLayout {
    int displayWidth;
    const char* unit;
    int unitLeft;
};
constexpr TuningUnitLayout kCents{555, QT_TRANSLATE_NOOP("ui::VolumeTuningPanel", "ｾﾝﾄﾞ"), 1740};
constexpr TuningUnitLayout kHertz{675, QT_TRANSLATE_NOOP("ui::VolumeTuningPanel", "Hz"), 1860};

// Before start-up gives them their captions, the headings read:
const QString kVolumeShort = QStringLiteral("MV");
const QString kTuningShort = QStringLiteral("MT");

constexpr int kVolumePageStep = 4;
constexpr int kTunePageStep = 10;

constexpr int kCaptionPoints = 9;
constexpr qreal kDisplayLetterSpacing = 92; // per cent of the normal advance

QScrollBar* MakeBar(QWidget* page, const char* name, const TwipsPlace& place, int maximum,
                    int pageStep, int start) {
    auto* bar = new QScrollBar(Qt::Vertical, page);
    bar->setObjectName(QLatin1String(name));
    Place(bar, place);
    bar->setRange(0, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(pageStep);
    bar->setValue(start);
    // A dragged thumb changes the value once, where it is let go.
    bar->setTracking(false);
    // Like any control the user works, the bar takes the keyboard focus.
    bar->setFocusPolicy(Qt::StrongFocus);
    return bar;
}

QLabel* MakeHeading(QWidget* page, const char* name, const TwipsPlace& place, const QString& text) {
    auto* label = new CaptionLabel(text, page);
    label->setObjectName(QLatin1String(name));
    Place(label, place);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The proportional face fits "チューニング" into its column.
    label->setFont(JapaneseProportionalGothicFont(kCaptionPoints));
    return label;
}

// A read-only box showing a value, centred, with a thin frame. The boxes are
// narrow for their texts ("+000.0" in 555 twips): the face is the
// monospaced gothic, whose digits are half an em wide, set a little tighter.
// (At a smaller size its full stop sinks below the line and reads as a comma.)
QLabel* MakeDisplay(QWidget* page, const char* name, const TwipsPlace& place, const QString& text) {
    auto* display = new QLabel(text, page);
    display->setObjectName(QLatin1String(name));
    Place(display, place);
    display->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    display->setAutoFillBackground(true);
    display->setBackgroundRole(QPalette::Base);
    display->setForegroundRole(QPalette::Text);
    display->setAlignment(Qt::AlignCenter);
    QFont font = JapaneseGothicFont(kCaptionPoints);
    font.setLetterSpacing(QFont::PercentageSpacing, kDisplayLetterSpacing);
    display->setFont(font);
    return display;
}

QPushButton* MakeButton(QWidget* page, const char* name, const TwipsPlace& place) {
    auto* button = new QPushButton(VolumeTuningPanel::tr("送信"), page);
    button->setObjectName(QLatin1String(name));
    Place(button, place);
    return button;
}

// A plain line one pixel thick, drawn under the controls and letting the
// mouse through to them.
QFrame* MakeLine(QWidget* page, const char* name, const TwipsLine& line) {
    auto* frame = new QFrame(page);
    frame->setObjectName(QLatin1String(name));
    const bool vertical = line.x1 == line.x2;
    frame->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(1);
    QRect rect =
        TwipsRect(line.x1, line.y1, line.x2 - line.x1, line.y2 - line.y1, LogicalDpi(frame));
    if (vertical) {
        rect.setWidth(1);
    } else {
        rect.setHeight(1);
    }
    frame->setGeometry(rect);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    frame->lower();
    return frame;
}

} // namespace

VolumeTuningPanel::VolumeTuningPanel(QWidget* page, SendAtOnce sendAtOnce, TuningUnit tuningUnit,
                                     MessageSender& sender, QObject* parent)
    : QObject(parent), sendAtOnce_(std::move(sendAtOnce)), tuningUnit_(std::move(tuningUnit)),
      sender_(sender) {
    Label1 = MakeHeading(page, "Label1", kLabel1, kVolumeShort);
    Label2 = MakeHeading(page, "Label2", kLabel2, kTuningShort);

    Mvol1 = MakeBar(page, "Mvol1", kMvol1, xg::kVolumeBarMaximum, kVolumePageStep, 0);
    connect(Mvol1, &QScrollBar::valueChanged, this, &VolumeTuningPanel::Mvol1_Change);
    MTun1 = MakeBar(page, "MTun1", kMTun1, xg::kTuneBarMaximum, kTunePageStep, xg::kTuneBarStart);
    connect(MTun1, &QScrollBar::valueChanged, this, &VolumeTuningPanel::MTun1_Change);

    Mvol2 = MakeDisplay(page, "Mvol2", kMvol2, QStringLiteral("127"));
    MTun2 = MakeDisplay(page, "MTun2", kMTun2, QStringLiteral("+000.0"));
    MTun2->setToolTip(
        tr("マスターチューニング：セント（-102.4〜+102.4）、または A4 の高さ（ヘルツ）。"
           "単位は「設定」の「マスターチューニング設定」で選びます。"));
    Label3 = new QLabel(tr(kHertz.unit), page);
    Label3->setObjectName(QStringLiteral("Label3"));
    Place(Label3, kLabel3);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Command6 = MakeButton(page, "Command6", kCommand6);
    connect(Command6, &QPushButton::clicked, this, &VolumeTuningPanel::Command6_Click);
    Command7 = MakeButton(page, "Command7", kCommand7);
    connect(Command7, &QPushButton::clicked, this, &VolumeTuningPanel::Command7_Click);

    Line1 = MakeLine(page, "Line1", kLine1);
    Line3 = MakeLine(page, "Line3", kLine3);
    Line4 = MakeLine(page, "Line4", kLine4);
}

void VolumeTuningPanel::ApplyTuningUnit() {
    const TuningUnitLayout& layout = tuningUnit_() == 0 ? kCents : kHertz;
    Place(MTun2, {kMTun2.left, kMTun2.top, layout.displayWidth, kMTun2.height});
    Label3->setText(tr(layout.unit));
    Place(Label3, {layout.unitLeft, kLabel3.top, kLabel3.width, kLabel3.height});
}

// The two lines of a heading are joined by a line feed and a carriage return.
void VolumeTuningPanel::SetHeadings() {
    Label1->setText(tr("マスター\n\rボリューム"));
    Label2->setText(tr("マスター\n\rチューニング"));
}

void VolumeTuningPanel::SendMasterVolume() {
    sender_.SendMessage(xg::MasterVolume(Mvol1->value()));
}

void VolumeTuningPanel::SendMasterTune() {
    sender_.SendMessage(xg::MasterTune(TuneWord));
}

void VolumeTuningPanel::Mvol1_Change() {
    Mvol2->setText(QString::number(xg::VolumeFromPosition(Mvol1->value())));
    if (sendAtOnce_()) {
        SendMasterVolume();
    }
}

void VolumeTuningPanel::Command6_Click() {
    SendMasterVolume();
}

void VolumeTuningPanel::MTun1_Change() {
    const int position = MTun1->value();
    TuneWord = xg::TuneWordFromPosition(position);
    MTun2->setText(tuningUnit_() == 0 ? xg::CentsText(TuneWord)
                                      : xg::HertzText(xg::TuningSteps(position)));
    if (sendAtOnce_()) {
        SendMasterTune();
    }
}

void VolumeTuningPanel::Command7_Click() {
    TuneWord = xg::TuneWordFromPosition(MTun1->value());
    SendMasterTune();
}

} // namespace ui
