// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/echo_text.h"

#include <QCoreApplication>

namespace xg {

QString EchoText(ByteView bytes) {
    // For F0 F7 this gives "F0 F7", then a space and two more, then "(2バイト)". Empty input gives
    // just "  (0バイト)".
    QString text = HexText(bytes);
    if (!text.isEmpty()) {
        text += QLatin1Char(' ');
    }
    const int count = static_cast<int>(bytes.size());
    text += QStringLiteral("  ");
    text += QCoreApplication::translate("xg::EchoText", "(%nバイト)", nullptr, count);
    return text;
}

QString HexText(ByteView bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size() * 3));
    for (const std::uint8_t b : bytes) {
        if (!text.isEmpty()) {
            text += QLatin1Char(' ');
        }
        // The high nibble comes first, so 4C becomes '4' then 'C'.
        text += QLatin1Char(kDigits[b >> 4]);
        text += QLatin1Char(kDigits[b & 0x0F]);
    }
    return text;
}

} // namespace xg
