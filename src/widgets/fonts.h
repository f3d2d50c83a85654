// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace ui {

// "ＭＳ ゴシック" at the given size, or the nearest installed Japanese
// monospaced face when that family is not on the machine.
QFont JapaneseGothicFont(int pointSize);

// "ＭＳ Ｐゴシック" (the proportional face), with the same kind of fallback.
QFont JapaneseProportionalGothicFont(int pointSize);

} // namespace ui
