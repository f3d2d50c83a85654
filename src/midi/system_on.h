// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"

namespace xg {

// F0 43 10 4C 00 00 7E 00 F7: XG parameter change, address 00 00 7E.
Bytes XgSystemOn();

// F0 7E 7F 09 01 F7: universal non-real-time, General MIDI System On.
Bytes GmSystemOn();
// F0 41 10 42 12 40 00 7F 00 41 F7: GS Data Set of 00 to address 40 00 7F,
// the GS Reset.
Bytes GsReset();

} // namespace xg
