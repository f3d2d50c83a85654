#include "midi/echo_text.h"

namespace xg {

QString EchoText(ByteView bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size() * 3 + 16));
    for (const std::uint8_t b : bytes) {
        text += QLatin1Char(kDigits[b >> 4]);
        text += QLatin1Char(kDigits[b & 0x0F]);
        text += QLatin1Char(' ');
    }
    text += QStringLiteral("  (");
    text += QString::number(bytes.size());
    text += QStringLiteral("バイト)");
    return text;
}

} // namespace xg
