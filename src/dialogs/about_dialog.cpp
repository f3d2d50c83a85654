// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/about_dialog.h"

#include "program_info.h"

#include "widgets/caption_label.h"
#include "widgets/resources.h"
#include "widgets/twips.h"

#include <QLabel>
#include <QPushButton>

namespace ui {

namespace {

// The box's place on the screen and its controls' places, in twips.
constexpr TwipsPlace kForm4{2340, 1935, 5760, 3555};
// The icon's square, filled by a 32 by 32 pixmap that setScaledContents stretches to whatever
// pixel size these twips give.
constexpr TwipsPlace kImage1{180, 300, 600, 600};
constexpr TwipsPlace kLblTitle{900, 240, 3825, 480};
constexpr TwipsPlace kLblVersion{3480, 720, 2625, 225};
constexpr TwipsPlace kLblDescription{900, 1200, 3885, 1170};
constexpr TwipsPlace kLblDisclaimer{255, 2625, 3870, 825};
constexpr TwipsPlace kCmdOK{4245, 2625, 1380, 345};
constexpr TwipsPlace kCmdSysInfo{4260, 3075, 1380, 345};

// A straight rule from (x1, y) to (x2, y), in twips.
struct TwipsRule {
    // The right end is inclusive: Rule makes the width the pixel of x2 minus the pixel of x1, plus
    // one, so with x1 90 and x2 5654 both end pixels are painted.
    int x1, x2, y;
};
// The grey rule and the white one 15 twips lower and further right give the engraved look; the
// light one is made thicker so it still shows below the grey one.
constexpr TwipsRule kLine1Dark{90, 5654, 2445};
constexpr TwipsRule kLine1Light{105, 5654, 2460};

// The translucent background lets the dialog's own colour show through the label, and the text is
// set black whatever the desktop theme's text colour is. The label is owned by `parent`.
QLabel* TransparentLabel(QWidget* parent, const QString& name) {
    auto* label = new CaptionLabel(parent);
    label->setObjectName(name);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

// The rule, `pixels` thick.
QWidget* Rule(QWidget* parent, const TwipsRule& line, int pixels, const QColor& colour) {
    auto* rule = new QWidget(parent);
    // All four edges are converted at the parent's DPI, so the rule lines up with the controls
    // that Place puts in the same window.
    const qreal dpi = LogicalDpi(parent);
    rule->setGeometry(TwipsToPixels(line.x1, dpi), TwipsToPixels(line.y, dpi),
                      TwipsToPixels(line.x2, dpi) - TwipsToPixels(line.x1, dpi) + 1, pixels);
    // Without autoFillBackground the empty widget would paint nothing, and the Window colour set
    // below would never show.
    rule->setAutoFillBackground(true);
    QPalette palette = rule->palette();
    palette.setColor(QPalette::Window, colour);
    rule->setPalette(palette);
    return rule;
}

} // namespace

QString Form4::VersionText(int major, int minor, int revision) {
    // For 1, 2 and 3 the placeholders give the translated prefix followed by "1.2.3".
    return tr("ﾊﾞｰｼﾞｮﾝ %1.%2.%3").arg(major).arg(minor).arg(revision);
}

Form4::Form4(QWidget* parent) : QDialog(parent) {
    LoadPictures();
    setWindowTitle(tr("ﾊﾞｰｼﾞｮﾝ情報"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // One icon serves as the window icon and, drawn at 32 by 32, as the picture in Image1.
    const QIcon icon(QStringLiteral(":/zunovar.xpm"));
    setWindowIcon(icon);
    // A fixed place on the screen, not centred.
    Place(this, kForm4);
    // The size is fixed only after Place has set it from kForm4, so the box keeps its twips size
    // and cannot be resized.
    setFixedSize(size());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(192, 192, 255));
    setPalette(palette);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Place(Image1, kImage1);
    Image1->setPixmap(icon.pixmap(32, 32));
    Image1->setScaledContents(true);

    lblTitle = TransparentLabel(this, QStringLiteral("lblTitle"));
    lblTitle->setText(QString::fromLatin1(program::kName));
    Place(lblTitle, kLblTitle);
    lblTitle->setAlignment(Qt::AlignCenter);
    QFont titleFont = lblTitle->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);

    lblVersion = TransparentLabel(this, QStringLiteral("lblVersion"));
    Place(lblVersion, kLblVersion);

    lblDescription = TransparentLabel(this, QStringLiteral("lblDescription"));
    Place(lblDescription, kLblDescription);
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The grey rule is made first, so the white rule, made later, lies above it wherever the two
    // meet.
    Line1[1] = Rule(this, kLine1Dark, 1, QColor(0x80, 0x80, 0x80));
    Line1[0] = Rule(this, kLine1Light, 2, Qt::white);

    lblDisclaimer = TransparentLabel(this, QStringLiteral("lblDisclaimer"));
    Place(lblDisclaimer, kLblDisclaimer);
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    Place(cmdOK, kCmdOK);
    cmdOK->setDefault(true);
    // Esc rejects the dialog, Enter presses the default button: both close it.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    cmdSysInfo = new QPushButton(tr("ｼｽﾃﾑ情報(&S)..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    Place(cmdSysInfo, kCmdSysInfo);
    // Without autoDefault, focus on this button does not take Enter away from cmdOK.
    cmdSysInfo->setAutoDefault(false);

    // Runs last because it fills labels that must already exist.
    Form_Load();
}

void Form4::Form_Load() {
    lblVersion->setText(
        VersionText(program::kVersionMajor, program::kVersionMinor, program::kVersionPatch));
    lblDescription->setText(
        tr("アプリケーションの説明\n\r"
           "このアプリケーションはビットマップウインドウやディスプレイレターなどの入力するのがめ"
           "んどくさいメッセージを、簡単にDTM音源に送信するソフトです。"));
    lblDisclaimer->setText(
        tr("警告: "
           "...\n\r本ソフトウェアを使用しての損害・トラブル等に関しては、一切責任を負いません。"));
}

} // namespace ui
