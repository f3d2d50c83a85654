// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/resources.h"

#include <QtGlobal>

// The pictures are compiled into a static library, so they have to be
// registered by hand; the macro must be used outside any namespace.
static void RegisterResources() {
    Q_INIT_RESOURCE(resources);
}

namespace ui {

void LoadPictures() {
    RegisterResources();
}

} // namespace ui
