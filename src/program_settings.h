#pragma once

#include "settings/app_settings.h"
#include "settings/ini.h"

#include <QCoreApplication>

namespace program {

// The settings of this copy of the program, for the window and the command
// line alike: Data.ini beside the program. Needs the application object.
inline settings::AppSettings ProgramSettings() {
    return settings::AppSettings(ini::AppFolderFrom(QCoreApplication::applicationDirPath()));
}

} // namespace program
