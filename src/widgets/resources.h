// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ui {

// Makes the program's pictures (":/...") available. The windows call it
// before they use one; calling it again does no harm.
void LoadPictures();

} // namespace ui
