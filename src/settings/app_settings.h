// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/display_format.h"
#include "settings/ini.h"
#include "settings/location.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace settings {

// The program's settings, as typed values over Data.ini. Every read goes
// to the file, so a value another copy of the program wrote is seen; every
// write replaces the file as a whole and says whether it worked: a setter
// that returns true has stored exactly its value and changed no other.
class AppSettings {
public:
    // Data.ini and the help document in `appFolder`, which ends with a
    // separator (see ini::AppFolderFrom()).
    explicit AppSettings(QString appFolder);
    // Data.ini where `location` says, the help document `helpFile`.
    AppSettings(QString appFolder, const Location& location, QString helpFile);

    QString AppFolder() const { return file_.AppFolder(); }
    // The file that writes go to.
    QString FilePath() const { return file_.FilePath(); }
    // The help document.
    QString HelpFile() const { return helpFile_; }

    // The output device as stored: -1 the MIDI Mapper, 0 and up a numbered
    // device. Nothing when the value is missing or not a number in range;
    // the program then sends to the MIDI Mapper (xg::DeviceChoice::Stored).
    std::optional<std::int16_t> OutputDevice() const;
    [[nodiscard]] bool SetOutputDevice(std::int16_t device);

    // The chosen output device's name, without the numbers the MIDI system
    // gives it, so that the device is found again when the numbering has
    // changed; empty for the MIDI Mapper and in a file that has none.
    QString OutputDeviceName() const;
    // Stores the name beside "Devs". A name the file cannot give back as it
    // is (a line break, a blank at either end, more than 254 bytes, see
    // ini::HoldsExactly()) is refused: false, and the file, the old name
    // included, stays as it was, so that no cut name ever stands for a device.
    [[nodiscard]] bool SetOutputDeviceName(const QString& name);

    // How master tuning is shown: 0 in cents, anything else in hertz. A
    // value that is missing or not a number in range reads as 0.
    std::int16_t TuningUnit() const;
    // Whether the stored unit is exactly hertz (1), as the tuning unit
    // dialog shows it; anything else shows cents there.
    bool TuningUnitStoredAsHertz() const;
    [[nodiscard]] bool SetTuningUnit(std::int16_t unit);

    // The "表示" menu's two items, section "Zunovar": whether the display
    // preview is shown ("Preview") and whether the last display message is
    // kept up on the module ("Keep"). Stored as 0 or 1; only a value that
    // reads as 1 is on, anything else (missing, not a number, 2) is off.
    bool PreviewShown() const;
    [[nodiscard]] bool SetPreviewShown(bool shown);
    bool KeepDisplay() const;
    [[nodiscard]] bool SetKeepDisplay(bool keep);

    // The pacing of sends, section "Zunovar". "Interval": milliseconds
    // between one system exclusive message and the next, 0 to
    // kMaxSysExIntervalMs; a value that is missing, not a number or out of
    // range reads as 0. "Pacing": whether messages are paced to a MIDI
    // cable's speed; only a value that reads as 0 is off, anything else
    // (missing, not a number) is on.
    static constexpr std::int32_t kMaxSysExIntervalMs = 60'000;
    std::int32_t SysExIntervalMs() const;
    [[nodiscard]] bool SetSysExIntervalMs(std::int32_t milliseconds);
    bool CablePacing() const;
    [[nodiscard]] bool SetCablePacing(bool on);

    // Whether the status bar is shown, section "Zunovar", "StatusBar":
    // only a value that reads as 0 hides it; anything else (missing, not a
    // number) shows it.
    bool StatusBarShown() const;
    [[nodiscard]] bool SetStatusBarShown(bool shown);

    // The format of the display messages, section "Zunovar",
    // "DisplayFormat": "XG" or "GS" (case does not matter); missing or any
    // other text reads as XG.
    settings::DisplayFormat ChosenDisplayFormat() const;
    [[nodiscard]] bool SetChosenDisplayFormat(settings::DisplayFormat format);

    // Where the windows of their own that open beside the main window were
    // last put: the top left corner of the frame, in the screen's
    // coordinates, section "Zunovar", "SendLogPlace" and "AnimationPlace",
    // as "x,y" (whole numbers, either may be negative). Nothing when the
    // key is missing or holds anything else.
    enum class SideWindow { SendLog, Animation };
    std::optional<QPoint> SideWindowPlace(SideWindow window) const;
    // Nothing is written when the file holds the place already.
    [[nodiscard]] bool SetSideWindowPlace(SideWindow window, QPoint place);

    // The File menu's recent files, section "Zunovar", keys "Recent1" (the
    // newest) to "Recent8", read as settings::RecentFilesFrom takes them.
    QStringList RecentFiles() const;
    // Stores RecentFilesFrom(files) in one write, leaving out a path the
    // file cannot hold exactly (see ini::HoldsExactly()); a key past the
    // list's end that holds a file is emptied. Nothing is written when the
    // file holds the list already.
    [[nodiscard]] bool SetRecentFiles(const QStringList& files);

    // The folder the file dialogs start in, section "Zunovar", key
    // "Folder"; empty when none is stored.
    QString FileFolder() const;
    // Nothing is written when the file holds the folder already. A folder
    // the file cannot hold exactly is refused as SetOutputDeviceName()
    // refuses a name.
    [[nodiscard]] bool SetFileFolder(const QString& folder);

    // One line for standard error after a write failed.
    QString WriteFailureText() const;
    // The same for the window, in the language the program speaks.
    QString WriteFailureReason() const;
    // Called whenever a setter returns false, after the file was left as
    // it was.
    void SetWriteFailureSink(std::function<void()> sink) { failed_ = std::move(sink); }

private:
    bool Stored(int written) const;

    ini::Settings file_;
    QString helpFile_;
    std::function<void()> failed_;
};

} // namespace settings
