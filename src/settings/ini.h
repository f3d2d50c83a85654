// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <utility>

// The settings file Data.ini beside the program: sections ("[MIDI]") holding
// key=value lines, read and written the way Windows profile strings are.
namespace ini {

// The most bytes a value holds: longer ones are read cut to this.
inline constexpr qsizetype kMaxValueBytes = 254;

// Value of `key` in `section` of the file `content`, or empty text when the
// section or key is missing. Names match ignoring ASCII case and surrounding
// blanks; the first matching section is used and in it the first matching key.
// The value is trimmed of blanks and cut to its first kMaxValueBytes bytes.
QByteArray ReadProfileString(const QByteArray& content, QByteArrayView section, QByteArrayView key);

// `content` with `key` in `section` set to `value`: an existing key gets the new
// value in place, a new key goes after the last non-blank line of its section,
// a new section goes at the end of the file. All other bytes stay as they were,
// every line end (LF, CR LF, a CR alone, none after the last line) included;
// added lines use the file's line ending (that of its first line that has one,
// LF when none has). `value` must hold no line break.
QByteArray WriteProfileString(const QByteArray& content, QByteArrayView section, QByteArrayView key,
                              QByteArrayView value);

// Whether `value`, written as a value, reads back exactly: no line break, no
// blank (space or tab) at either end, at most 254 bytes in UTF-8, and text
// that its UTF-8 gives back unchanged (no lone surrogate).
bool HoldsExactly(const QString& value);

// `folder` in native separators, ending with exactly one separator.
QString AppFolderFrom(const QString& folder);

// Data.ini in the program's folder. The file is read anew on every call, and a
// write replaces it as a whole, so an interrupted write never leaves it cut.
class Settings {
public:
    // `appFolder` ends with a separator, see AppFolderFrom(); Data.ini there
    // is read and written.
    explicit Settings(QString appFolder);
    // Reads `writeFile` once it exists, `readFile` until then (a default
    // that the first write copies); writes go to `writeFile`, whose folder
    // is made when missing.
    Settings(QString appFolder, QString readFile, QString writeFile);

    QString AppFolder() const;
    // The file that writes go to.
    QString FilePath() const;
    // The file that reads come from now.
    QString ReadFilePath() const;

    // Empty text when the file, section or key is missing.
    QString ReadSetting(const QString& section, const QString& key) const;
    // Nonzero on success, after which ReadSetting() gives `value` back. 0
    // when `value` cannot be held exactly (see HoldsExactly()) or the file
    // could not be read or written; the file on disk is then unchanged.
    [[nodiscard]] int WriteSetting(const QString& section, const QString& key,
                                   const QString& value);
    // Several keys of one section in one write, in order, as WriteSetting
    // sets each: all of them or, when one value cannot be held exactly or
    // the file could not be read or written, none (0).
    [[nodiscard]] int WriteSettings(const QString& section,
                                    const QList<std::pair<QString, QString>>& values);

private:
    QString appFolder_;
    QString readFile_;
    QString writeFile_;
    bool makeFolder_ = false;
};

} // namespace ini
