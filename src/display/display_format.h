// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace display {

// The messages that put the picture and letters on a module's display:
// those of XG modules, or those of GS modules.
enum class DisplayFormat { Xg, Gs };

} // namespace display
