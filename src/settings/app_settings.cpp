#include "settings/app_settings.h"

#include "settings/number_text.h"

namespace settings {

namespace {

const QString kMidiSection = QStringLiteral("MIDI");
const QString kDeviceKey = QStringLiteral("Devs");
const QString kTuningUnitKey = QStringLiteral("Mtun");
constexpr std::int16_t kMidiMapper = -1;

} // namespace

AppSettings::AppSettings(QString appFolder)
    : file_(appFolder), helpFile_(appFolder + QStringLiteral("Zunovar.html")) {}

AppSettings::AppSettings(QString appFolder, const Location& location, QString helpFile)
    : file_(std::move(appFolder), location.readFile, location.writeFile),
      helpFile_(std::move(helpFile)) {}

std::int16_t AppSettings::OutputDevice() const {
    return ToInt16(file_.ReadSetting(kMidiSection, kDeviceKey)).value_or(kMidiMapper);
}

bool AppSettings::SetOutputDevice(std::int16_t device) {
    return file_.WriteSetting(kMidiSection, kDeviceKey, QString::number(device)) != 0;
}

std::int16_t AppSettings::TuningUnit() const {
    return ToInt16(file_.ReadSetting(kMidiSection, kTuningUnitKey)).value_or(0);
}

bool AppSettings::TuningUnitStoredAsHertz() const {
    return ToInt32(file_.ReadSetting(kMidiSection, kTuningUnitKey)) == 1;
}

bool AppSettings::SetTuningUnit(std::int16_t unit) {
    return file_.WriteSetting(kMidiSection, kTuningUnitKey, QString::number(unit)) != 0;
}

namespace {

const QString kViewSection = QStringLiteral("Zunovar");
const QString kPreviewKey = QStringLiteral("Preview");
const QString kKeepKey = QStringLiteral("Keep");

QString Flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

bool AppSettings::PreviewShown() const {
    return ToInt32(file_.ReadSetting(kViewSection, kPreviewKey)) == 1;
}

bool AppSettings::SetPreviewShown(bool shown) {
    return file_.WriteSetting(kViewSection, kPreviewKey, Flag(shown)) != 0;
}

bool AppSettings::KeepDisplay() const {
    return ToInt32(file_.ReadSetting(kViewSection, kKeepKey)) == 1;
}

bool AppSettings::SetKeepDisplay(bool keep) {
    return file_.WriteSetting(kViewSection, kKeepKey, Flag(keep)) != 0;
}

QString AppSettings::WriteFailureText() const {
    return QStringLiteral("cannot write the settings file %1; the choice holds until the "
                          "program ends")
        .arg(FilePath());
}

} // namespace settings
