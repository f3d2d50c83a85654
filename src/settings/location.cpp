// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/location.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace settings {

namespace {

const QString kIniName = QStringLiteral("Data.ini");
const QString kProgramFolder = QStringLiteral("zunovar");

// The program's own folder under share/, for a program installed in bin/
// under any prefix.
QString InstalledDataFolder(const QString& programFolder) {
    // `programFolder` ends with a separator, so "/usr/bin/" gives "/usr/bin/../share/zunovar",
    // cleaned to "/usr/share/zunovar/".
    return QDir::cleanPath(programFolder + QStringLiteral("../share/") + kProgramFolder) +
           QLatin1Char('/');
}

QString UserFolder() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is not used: the default folder is.
    if (config.isEmpty() || QDir::isRelativePath(config)) {
        // An empty XDG_CONFIG_HOME falls back here as well, giving the home folder's ".config".
        config = QDir::homePath() + QStringLiteral("/.config");
    }
    return QDir::cleanPath(config + QLatin1Char('/') + kProgramFolder) + QLatin1Char('/');
}

} // namespace

Location ChooseLocation(const LocationFacts& facts) {
    // Either fact is enough: a writable folder can take a new Data.ini, and a writable Data.ini in
    // a read-only folder is written in place by the settings file's save.
    if (facts.programFolderWritable || facts.programIniWritable) {
        const QString beside = facts.programFolder + kIniName;
        return {beside, beside};
    }
    const QString user = facts.userFolder + kIniName;
    // Without an installed default the user's file is read even before it exists, which reads as
    // empty settings; e.g. a new user with "/usr/share/zunovar/Data.ini" reads that and writes
    // "~/.config/zunovar/Data.ini".
    if (facts.userIniExists || facts.installedIni.isEmpty()) {
        return {user, user};
    }
    return {facts.installedIni, user};
}

LocationFacts FindLocationFacts(const QString& programFolder) {
    LocationFacts facts;
    facts.programFolder = programFolder;
    facts.programFolderWritable = QFileInfo(programFolder).isWritable();
    const QFileInfo programIni(programFolder + kIniName);
    // A Data.ini that is missing or is a folder gives false here.
    facts.programIniWritable = programIni.isFile() && programIni.isWritable();
    facts.userFolder = UserFolder();
    facts.userIniExists = QFileInfo(facts.userFolder + kIniName).isFile();
    const QString installed = InstalledDataFolder(programFolder) + kIniName;
    if (QFileInfo(installed).isFile()) {
        facts.installedIni = installed;
    } else {
        // Searches the standard data folders when the share folder beside bin has none; an empty
        // result means no installed default.
        facts.installedIni = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                    kProgramFolder + QLatin1Char('/') + kIniName);
    }
    return facts;
}

QString FindHelpFile(const QString& programFolder, const QString& fileName) {
    const QString beside = programFolder + fileName;
    if (QFileInfo(beside).isFile()) {
        return beside;
    }
    const QString installed = InstalledDataFolder(programFolder) + fileName;
    if (QFileInfo(installed).isFile()) {
        return installed;
    }
    const QString located = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                   kProgramFolder + QLatin1Char('/') + fileName);
    // When no copy is found anywhere, the path beside the program is given even though no file is
    // there.
    return located.isEmpty() ? beside : located;
}

} // namespace settings
