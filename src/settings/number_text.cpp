// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/number_text.h"

#include <algorithm>
#include <limits>

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Only ASCII digits; QChar::isDigit() would also take other scripts' digits.
bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

int DigitValue(QChar c) {
    return c.unicode() - u'0';
}

} // namespace

std::optional<std::int32_t> WholeNumberFromText(QStringView text, std::int32_t lowest,
                                                std::int32_t highest) {
    qsizetype pos = 0;
    qsizetype end = text.size();
    while (pos < end && IsBlank(text[pos]))
        ++pos;
    while (end > pos && IsBlank(text[end - 1]))
        --end;

    bool negative = false;
    if (pos < end && (text[pos] == u'+' || text[pos] == u'-')) {
        negative = text[pos] == u'-';
        ++pos;
    }

    // Any magnitude beyond the cap is outside every 32-bit range, so the whole
    // part stops growing there instead of overflowing on long digit strings.
    constexpr std::int64_t kCap = std::int64_t{1} << 40;
    std::int64_t magnitude = 0;
    qsizetype digitCount = 0;
    for (; pos < end && IsDigit(text[pos]); ++pos, ++digitCount)
        magnitude = std::min(kCap, magnitude * 10 + DigitValue(text[pos]));

    // Rounding needs only the first fraction digit and whether any later one
    // is nonzero.
    int firstFractionDigit = 0;
    bool laterFractionDigits = false;
    if (pos < end && text[pos] == u'.') {
        const qsizetype fractionStart = ++pos;
        for (; pos < end && IsDigit(text[pos]); ++pos, ++digitCount) {
            if (pos == fractionStart)
                firstFractionDigit = DigitValue(text[pos]);
            else if (text[pos] != u'0')
                laterFractionDigits = true;
        }
    }
    if (digitCount == 0 || pos != end)
        return std::nullopt;

    // Above a half rounds up; an exact half rounds to the even neighbour.
    if (firstFractionDigit > 5 ||
        (firstFractionDigit == 5 && (laterFractionDigits || magnitude % 2 == 1)))
        ++magnitude;

    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < lowest || value > highest)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<std::int16_t> ToInt16(QStringView text) {
    const auto value = WholeNumberFromText(text, std::numeric_limits<std::int16_t>::min(),
                                           std::numeric_limits<std::int16_t>::max());
    if (!value)
        return std::nullopt;
    return static_cast<std::int16_t>(*value);
}

std::optional<std::int32_t> ToInt32(QStringView text) {
    return WholeNumberFromText(text, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max());
}
