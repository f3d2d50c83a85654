// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"

#include <QString>

namespace xg {

// The echo of a sent message: every byte as two upper-case hexadecimal
// digits and a space, then "  (", the byte count and "バイト)" (in English
// " byte)" or " bytes)").
QString EchoText(ByteView bytes);

// The bytes as upper-case hexadecimal pairs separated by single spaces.
QString HexText(ByteView bytes);

} // namespace xg
