// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/app_settings.h"
#include "settings/ini.h"
#include "settings/language.h"
#include "settings/location.h"

#include <QCoreApplication>

namespace program {

// The settings of this copy of the program, for the window and the command
// line alike: Data.ini beside the program when the user may write there,
// else in the user's configuration folder (settings/location.h), with the
// help document `helpFileName`. Needs the application object.
inline settings::AppSettings ProgramSettings(
    const QString& helpFileName = settings::HelpFileName(settings::Language::Japanese)) {
    const QString folder = ini::AppFolderFrom(QCoreApplication::applicationDirPath());
    return settings::AppSettings(folder,
                                 settings::ChooseLocation(settings::FindLocationFacts(folder)),
                                 settings::FindHelpFile(folder, helpFileName));
}

} // namespace program
