// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/tuning_unit_dialog.h"

#include "diagnostic.h"
#include "settings/app_settings.h"
#include "widgets/twips.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace ui {

namespace {

// The dialog's size and its controls' places, in twips.
constexpr TwipsSize kForm3{3540, 2565};
constexpr TwipsPlace kLabel1{540, 120, 2355, 375};
constexpr TwipsPlace kOption1{480, 840, 735, 255};
constexpr TwipsPlace kOption2{1920, 840, 1215, 255};
constexpr TwipsPlace kLabel2{360, 1260, 1035, 555};
constexpr TwipsPlace kLabel3{1860, 1260, 1455, 1155};
constexpr TwipsPlace kCommand1{240, 2100, 795, 315};
constexpr TwipsPlace kCommand2{1200, 2100, 975, 315};

// Builds a word-wrapped label owned by `parent`. It is always top-aligned, whatever horizontal
// alignment is asked for, and it is named so it can be found by its object name.
QLabel* WrappedLabel(QWidget* parent, const QString& name, const QString& text,
                     Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

} // namespace

Form3::Form3(settings::AppSettings& settings, std::function<void(std::int16_t unit)> chooseUnit,
             QWidget* parent)
    : ButtonOnlyDialog(parent), settings_(settings), chooseUnit_(std::move(chooseUnit)) {
    setWindowTitle(tr("マスターチューニング設定"));
    // No close box, no system menu, nothing to resize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Sizes the dialog in twips, the same units as the control places above.
    SizeInTwips(this, kForm3);

    Label1 = WrappedLabel(this, QStringLiteral("Label1"),
                          tr("マスターチューニングの表示の切り替えをします"), Qt::AlignHCenter);
    Place(Label1, kLabel1);

    Option1 = new QRadioButton(tr("センド"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Place(Option1, kOption1);
    Option2 = new QRadioButton(tr("Hz (ヘルツ)"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    Place(Option2, kOption2);
    // The group is owned by the dialog and keeps the two options exclusive, so only one is checked
    // at a time.
    auto* group = new QButtonGroup(this);
    group->addButton(Option1);
    group->addButton(Option2);
    // Cents is checked first, so Form_Load only has to switch to hertz.
    Option1->setChecked(true);

    Label2 = WrappedLabel(this, QStringLiteral("Label2"), tr("1センドとは半音の100分の1です"),
                          Qt::AlignLeft);
    Place(Label2, kLabel2);
    Label3 = WrappedLabel(this, QStringLiteral("Label3"),
                          tr("ヘルツとは1秒間に何回振動するかです。ラの音で決めるのが一般的です"),
                          Qt::AlignHCenter);
    Place(Label3, kLabel3);

    Command1 = new QPushButton(tr("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Place(Command1, kCommand1);
    connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
    Command2 = new QPushButton(tr("キャンセル"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Place(Command2, kCommand2);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    NoDefault({Command1, Command2});
    // Focus goes through the two options, then OK, then cancel; the labels take none.
    setTabOrder(Option1, Option2);
    setTabOrder(Option2, Command1);
    setTabOrder(Command1, Command2);

    // Runs only after every control exists, since it may check Option2.
    Form_Load();
}

void Form3::Form_Load() {
    // The choice shown comes from the file, not from the unit in force; only
    // a stored 1 means hertz (a missing or odd value shows cents).
    if (settings_.TuningUnitStoredAsHertz()) {
        Option2->setChecked(true);
    }
}

void Form3::Command1_Click() {
    // Cents gives 0 and hertz 1, the values handed to both SetTuningUnit and chooseUnit.
    const std::int16_t unit = Option1->isChecked() ? 0 : 1;
    // The choice holds for this run even when it cannot be stored.
    if (!settings_.SetTuningUnit(unit)) {
        // A failed write is only reported; the dialog still closes and the new unit is still
        // handed over.
        program::WriteDiagnostic(settings_.WriteFailureText());
    }
    // The callback may be empty, and calling an empty std::function would throw
    // std::bad_function_call.
    if (chooseUnit_) {
        chooseUnit_(unit);
    }
    // Closes as accepted only after the unit has been stored and handed over.
    accept();
}

} // namespace ui
