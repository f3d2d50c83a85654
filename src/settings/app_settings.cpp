// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/app_settings.h"

#include "settings/language.h"
#include "settings/number_text.h"
#include "settings/recent_files.h"

#include <QCoreApplication>
#include <QDir>

namespace settings {

namespace {

const QString kMidiSection = QStringLiteral("MIDI");
const QString kDeviceKey = QStringLiteral("Devs");
const QString kTuningUnitKey = QStringLiteral("Mtun");
// The program's own keys, apart from the section "MIDI" of the device and tuning unit.
const QString kZunovarSection = QStringLiteral("Zunovar");

} // namespace

// The help file name is appended straight to appFolder, so appFolder is expected to end with a
// separator.
AppSettings::AppSettings(QString appFolder)
    : file_(appFolder), helpFile_(appFolder + HelpFileName(Language::Japanese)) {}

AppSettings::AppSettings(QString appFolder, const Location& location, QString helpFile)
    : file_(std::move(appFolder), location.readFile, location.writeFile),
      helpFile_(std::move(helpFile)) {}

std::optional<std::int16_t> AppSettings::OutputDevice() const {
    // Empty whenever ToInt16 gives no value for the stored text; the caller picks the fallback.
    return ToInt16(file_.ReadSetting(kMidiSection, kDeviceKey));
}

bool AppSettings::SetOutputDevice(std::int16_t device) {
    // Stored passes a failed write to the failure sink and returns whether the write happened.
    return Stored(file_.WriteSetting(kMidiSection, kDeviceKey, QString::number(device)));
}

namespace {

const QString kDeviceNameKey = QStringLiteral("Device");

} // namespace

QString AppSettings::OutputDeviceName() const {
    return file_.ReadSetting(kZunovarSection, kDeviceNameKey);
}

bool AppSettings::SetOutputDeviceName(const QString& name) {
    return Stored(file_.WriteSetting(kZunovarSection, kDeviceNameKey, name));
}

std::int16_t AppSettings::TuningUnit() const {
    // A stored unit that ToInt16 cannot read counts as 0.
    return ToInt16(file_.ReadSetting(kMidiSection, kTuningUnitKey)).value_or(0);
}

bool AppSettings::TuningUnitStoredAsHertz() const {
    // Same key as TuningUnit, read as 32-bit and true only for exactly 1; any other value or
    // unreadable text is false.
    return ToInt32(file_.ReadSetting(kMidiSection, kTuningUnitKey)) == 1;
}

bool AppSettings::SetTuningUnit(std::int16_t unit) {
    return Stored(file_.WriteSetting(kMidiSection, kTuningUnitKey, QString::number(unit)));
}

namespace {

const QString kPreviewKey = QStringLiteral("Preview");
const QString kKeepKey = QStringLiteral("Keep");

QString Flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

bool AppSettings::PreviewShown() const {
    // Only a stored 1 shows it; 0, unreadable text or no value from ToInt32 reads as hidden.
    return ToInt32(file_.ReadSetting(kZunovarSection, kPreviewKey)) == 1;
}

bool AppSettings::SetPreviewShown(bool shown) {
    return Stored(file_.WriteSetting(kZunovarSection, kPreviewKey, Flag(shown)));
}

bool AppSettings::KeepDisplay() const {
    return ToInt32(file_.ReadSetting(kZunovarSection, kKeepKey)) == 1;
}

bool AppSettings::SetKeepDisplay(bool keep) {
    return Stored(file_.WriteSetting(kZunovarSection, kKeepKey, Flag(keep)));
}

namespace {

const QString kIntervalKey = QStringLiteral("Interval");
const QString kPacingKey = QStringLiteral("Pacing");

} // namespace

std::int32_t AppSettings::SysExIntervalMs() const {
    const std::optional<std::int32_t> value =
        ToInt32(file_.ReadSetting(kZunovarSection, kIntervalKey));
    // Unreadable or out-of-range text falls back to 0: -5 gives 0, as does kMaxSysExIntervalMs +
    // 1. The setter writes what it gets, so the range is kept on read.
    return value && *value >= 0 && *value <= kMaxSysExIntervalMs ? *value : 0;
}

bool AppSettings::SetSysExIntervalMs(std::int32_t milliseconds) {
    return Stored(file_.WriteSetting(kZunovarSection, kIntervalKey, QString::number(milliseconds)));
}

bool AppSettings::CablePacing() const {
    // An empty optional never equals 0, so unreadable or absent text turns pacing on; only a
    // stored 0 turns it off.
    return ToInt32(file_.ReadSetting(kZunovarSection, kPacingKey)) != 0;
}

bool AppSettings::SetCablePacing(bool on) {
    return Stored(file_.WriteSetting(kZunovarSection, kPacingKey, Flag(on)));
}

namespace {

const QString kStatusBarKey = QStringLiteral("StatusBar");
const QString kDisplayFormatKey = QStringLiteral("DisplayFormat");

} // namespace

bool AppSettings::StatusBarShown() const {
    // Same rule as CablePacing: shown unless a 0 is stored.
    return ToInt32(file_.ReadSetting(kZunovarSection, kStatusBarKey)) != 0;
}

bool AppSettings::SetStatusBarShown(bool shown) {
    return Stored(file_.WriteSetting(kZunovarSection, kStatusBarKey, Flag(shown)));
}

DisplayFormat AppSettings::ChosenDisplayFormat() const {
    // A name that DisplayFormatFromName does not know reads as Xg.
    return DisplayFormatFromName(file_.ReadSetting(kZunovarSection, kDisplayFormatKey))
        .value_or(DisplayFormat::Xg);
}

bool AppSettings::SetChosenDisplayFormat(settings::DisplayFormat format) {
    return Stored(
        file_.WriteSetting(kZunovarSection, kDisplayFormatKey, DisplayFormatName(format)));
}

namespace {

QString SideWindowKey(AppSettings::SideWindow window) {
    // Every window other than SendLog shares the AnimationPlace key.
    return window == AppSettings::SideWindow::SendLog ? QStringLiteral("SendLogPlace")
                                                      : QStringLiteral("AnimationPlace");
}

} // namespace

std::optional<QPoint> AppSettings::SideWindowPlace(SideWindow window) const {
    const QString text = file_.ReadSetting(kZunovarSection, SideWindowKey(window));
    // "120,40" gives two parts and the point (120, 40); "120" or "1,2,3" gives nothing. The parts
    // view text, which lives until the function returns.
    const QList<QStringView> parts = QStringView(text).split(u',');
    if (parts.size() != 2) {
        return std::nullopt;
    }
    const std::optional<std::int32_t> x = ToInt32(parts[0]);
    const std::optional<std::int32_t> y = ToInt32(parts[1]);
    if (!x || !y) {
        return std::nullopt;
    }
    return QPoint(*x, *y);
}

bool AppSettings::SetSideWindowPlace(SideWindow window, QPoint place) {
    // No write when the stored place already equals this one; an unreadable place is an empty
    // optional, unequal to any point, so it gets written.
    if (SideWindowPlace(window) == place) {
        return true;
    }
    return Stored(file_.WriteSetting(kZunovarSection, SideWindowKey(window),
                                     QStringLiteral("%1,%2").arg(place.x()).arg(place.y())));
}

namespace {

const QString kFolderKey = QStringLiteral("Folder");

QString RecentKey(qsizetype index) {
    // Keys count from 1: index 0 is Recent1.
    return QStringLiteral("Recent%1").arg(index + 1);
}

} // namespace

QStringList AppSettings::RecentFiles() const {
    QStringList stored;
    for (qsizetype i = 0; i < kMaxRecentFiles; ++i) {
        stored.append(file_.ReadSetting(kZunovarSection, RecentKey(i)));
    }
    return RecentFilesFrom(stored);
}

bool AppSettings::SetRecentFiles(const QStringList& files) {
    QStringList kept = RecentFilesFrom(files);
    // A path for which ini::HoldsExactly is false is left out of what is written.
    kept.removeIf([](const QString& path) { return !ini::HoldsExactly(path); });
    QList<std::pair<QString, QString>> changes;
    bool differs = false;
    for (qsizetype i = 0; i < kMaxRecentFiles; ++i) {
        const QString key = RecentKey(i);
        // QStringList::value gives an empty string past the end, so the slots after the kept paths
        // are written empty.
        const QString value = kept.value(i);
        const QString stored = file_.ReadSetting(kZunovarSection, key);
        // Keys that hold nothing and are to hold nothing stay out of the file.
        if (i < kept.size() || !stored.isEmpty()) {
            // With 2 kept paths and Recent3 stored, Recent1 and Recent2 get the paths, Recent3 is
            // written empty, and the empty slots after it are left out.
            changes.append({key, value});
        }
        differs = differs || stored != value;
    }
    // Nothing is written when every slot already matches; otherwise all changes go in one
    // WriteSettings call.
    if (!differs) {
        return true;
    }
    return Stored(file_.WriteSettings(kZunovarSection, changes));
}

QString AppSettings::FileFolder() const {
    return file_.ReadSetting(kZunovarSection, kFolderKey);
}

bool AppSettings::SetFileFolder(const QString& folder) {
    // The write is skipped only for a folder that the file holds exactly and already stores.
    if (ini::HoldsExactly(folder) && FileFolder() == folder) {
        return true;
    }
    return Stored(file_.WriteSetting(kZunovarSection, kFolderKey, folder));
}

bool AppSettings::Stored(int written) const {
    // Zero written is a failure: the sink runs then, if one is set, and the return value says
    // whether anything was written.
    if (written == 0 && failed_) {
        // A copy: the sink may replace itself.
        const std::function<void()> failed = failed_;
        failed();
    }
    return written != 0;
}

QString AppSettings::WriteFailureReason() const {
    // Translated text for the user, with the path in native separators.
    return QCoreApplication::translate("settings::AppSettings",
                                       "設定を %1 に保存できません。選んだことはプログラムを"
                                       "終えるまで有効です")
        .arg(QDir::toNativeSeparators(FilePath()));
}

QString AppSettings::WriteFailureText() const {
    // Untranslated counterpart of WriteFailureReason, with the path as FilePath gives it.
    return QStringLiteral("cannot write the settings file %1; the choice holds until the "
                          "program ends")
        .arg(FilePath());
}

} // namespace settings
