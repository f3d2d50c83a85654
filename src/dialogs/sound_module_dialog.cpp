// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/sound_module_dialog.h"

#include "diagnostic.h"
#include "midi/device_names.h"
#include "midi/transmitter.h"
#include "settings/app_settings.h"
#include "widgets/twips.h"

#include <QComboBox>
#include <QLabel>

#include <optional>

namespace ui {

namespace {

// The dialog's size and its controls' places, in twips.
constexpr TwipsSize kForm2{4515, 1935};
constexpr TwipsPlace kLabel1{240, 360, 615, 255};
constexpr TwipsPlace kCombo1{930, 315, 3375, 300};
constexpr TwipsPlace kCommand3{240, 840, 4095, 375};
constexpr TwipsPlace kCommand1{240, 1320, 1935, 375};
constexpr TwipsPlace kCommand2{2280, 1320, 2055, 375};

} // namespace

Form2::Form2(xg::Transmitter& transmitter, settings::AppSettings& settings, QWidget* parent)
    : ButtonOnlyDialog(parent), transmitter_(transmitter), settings_(settings),
      inForce_(transmitter.Device()) {
    setWindowTitle(tr("音源設定"));
    // No close box, no system menu, nothing to resize.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SizeInTwips(this, kForm2);

    Label1 = new QLabel(tr("音源 ："), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Place(Label1, kLabel1);

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Place(Combo1, kCombo1);
    const QStringList entries = xg::DeviceList(transmitter_.Port());
    Combo1->addItems(entries);
    Combo1->setCurrentIndex(EntryInForce(entries));

    Command3 = new MouseOnlyButton(tr("ためしに　音を鳴らす　( ド )"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Place(Command3, kCommand3);
    connect(Command3, &MouseOnlyButton::Pressed, this, &Form2::Command3_MouseDown);
    connect(Command3, &MouseOnlyButton::Released, this, &Form2::Command3_MouseUp);

    Command1 = new QPushButton(tr("OK (&O)"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Place(Command1, kCommand1);
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);

    Command2 = new QPushButton(tr("キャンセル"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Place(Command2, kCommand2);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    NoDefault({Command3, Command1, Command2});
    setTabOrder(Combo1, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    Combo1->setFocus();
}

// The device in force is looked for as a send looks for it, among the
// stable names of the entries as listed; -1 when it is not there.
int Form2::EntryInForce(const QStringList& entries) const {
    QStringList stableNames;
    for (qsizetype entry = 1; entry < entries.size(); ++entry) {
        stableNames << transmitter_.Port().StableName(entries.at(entry));
    }
    const std::optional<xg::DeviceNumber> device = xg::ResolveDevice(inForce_, stableNames);
    if (!device || *device < xg::kMidiMapper || *device >= stableNames.size()) {
        return -1;
    }
    return *device + 1;
}

xg::DeviceChoice Form2::ChosenDevice() const {
    const int index = Combo1->currentIndex();
    if (index < 0) {
        return inForce_;
    }
    if (index == 0) {
        return xg::kMidiMapper;
    }
    return xg::DeviceChoice::Named(transmitter_.Port().StableName(Combo1->itemText(index)),
                                   static_cast<xg::DeviceNumber>(index - 1));
}

void Form2::SendTestNote(std::uint8_t velocity) {
    transmitter_.SetDevice(ChosenDevice());
    buffer_ = {0x90, 0x3C, velocity}; // note on, channel 1, middle C
    transmitter_.SendBytes(buffer_);
}

void Form2::Command3_MouseDown() {
    SendTestNote(0x7F);
}

void Form2::Command3_MouseUp() {
    SendTestNote(0x00);
}

void Form2::Command1_Click() {
    if (Combo1->currentIndex() < 0) {
        // The device in force is not present now: it stays the choice, so
        // that it is used again once it is back.
        transmitter_.SetDevice(inForce_);
        accept();
        return;
    }
    const xg::DeviceChoice device = ChosenDevice();
    // The choice holds for this run even when it cannot be stored. The
    // name goes first: should the number then fail, the name still finds
    // the right device at the next start; should the name fail, nothing
    // of the old choice is half replaced.
    if (!settings_.SetOutputDeviceName(device.Name()) ||
        !settings_.SetOutputDevice(device.Number())) {
        program::WriteDiagnostic(settings_.WriteFailureText());
    }
    transmitter_.SetDevice(device);
    accept();
}

} // namespace ui
