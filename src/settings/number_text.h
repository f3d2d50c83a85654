// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

// Whole numbers from stored text. Accepted: optional blanks (space, tab) around
// an optional sign and decimal digits with an optional fraction ("2", "-1",
// "1.5", ".5", "5."). The number is rounded to the nearest whole number, an
// exact half to the even one, working on the digits themselves so that long
// texts round exactly. Anything else is not a number.

// Nothing when the text is not a number or rounds to a value outside
// [lowest, highest].
std::optional<std::int32_t> WholeNumberFromText(QStringView text, std::int32_t lowest,
                                                std::int32_t highest);

std::optional<std::int16_t> ToInt16(QStringView text);
std::optional<std::int32_t> ToInt32(QStringView text);
