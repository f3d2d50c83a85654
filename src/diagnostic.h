// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program_info.h"

#include <QString>

#include <cstdio>

namespace program {

// Writes one line to standard error, after the program's name: how the
// program tells of a failure that has no place in its windows.
inline void WriteDiagnostic(const QString& what) {
    const QByteArray line = (QLatin1String(kName) + QStringLiteral(": ") + what).toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
}

} // namespace program
