// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace settings {

// Where the program keeps Data.ini. Beside the program, as it always was,
// when the user may write there (a build folder, a portable copy);
// otherwise (an installed program) in the user's configuration folder,
// read from the installed default until the first write.

// What the choice depends on, as found on the machine.
struct LocationFacts {
    QString programFolder; // ends with a separator
    bool programFolderWritable = false;
    bool programIniWritable = false; // Data.ini beside the program exists and may be written
    QString userFolder;              // $XDG_CONFIG_HOME/zunovar/ or ~/.config/zunovar/
    bool userIniExists = false;
    QString installedIni; // the installed default Data.ini; empty when there is none
};

struct Location {
    QString readFile;  // read until writeFile exists
    QString writeFile; // every write goes here
};

Location ChooseLocation(const LocationFacts& facts);

// The facts for a program in `programFolder` (ending with a separator),
// from the file system and the environment.
LocationFacts FindLocationFacts(const QString& programFolder);

// The help document `fileName`: beside the program, else where an
// installed program keeps it (share/zunovar); when neither has it, the
// path beside the program, so that a message can name it.
QString FindHelpFile(const QString& programFolder, const QString& fileName);

} // namespace settings
