/*
 * Turns user text into the XG display letter message at address 06 00 00. Places are counted the
 * same way DisplayLength counts them: a '\n' becomes 0D 0A and takes two places, a printable ASCII
 * character takes one, and anything else is skipped. The first character that would pass the 32nd
 * place ends the text. The data is padded with 00 to exactly 32 bytes before XgParameterChange
 * wraps it.
 */
#include "midi/display_letters.h"

#include "midi/sysex.h"

#include <QCoreApplication>

namespace xg {

namespace {
// Address 06 00 00: the display letters.
constexpr XgAddress kDisplayLettersAddress{0x06, 0x00, 0x00};
constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr int kLineBreakPlaces = 2;
} // namespace

Bytes DisplayLetters(QStringView text) {
    Bytes bytes;
    bytes.reserve(kDisplayPlaces);
    int used = 0;
    for (const QChar c : text) {
        if (c == u'\n') {
            // A break that does not fit ends the whole text, even when one place is left. For
            // example, with used at 31 a '\n' would reach 33, so the loop stops and padding adds a
            // single 00.
            if (used + kLineBreakPlaces > kDisplayPlaces) {
                break;
            }
            bytes.push_back(kCarriageReturn);
            bytes.push_back(kLineFeed);
            used += kLineBreakPlaces;
        } else if (IsDisplayCharacter(c)) {
            if (used + 1 > kDisplayPlaces) {
                break;
            }
            bytes.push_back(static_cast<std::uint8_t>(c.unicode()));
            ++used;
        }
    }
    // used stays between 0 and 32 here, so the count is never negative: "AB" leaves 30 places,
    // filled with 00.
    bytes.insert(bytes.end(), static_cast<std::size_t>(kDisplayPlaces - used), 0x00);
    return XgParameterChange(kDisplayLettersAddress, bytes);
}

Bytes EmptyDisplayLetters() {
    return XgParameterChange(kDisplayLettersAddress, {});
}

QString DisplayLettersGuide() {
    // Only the heading and the word for the space are translated; the character list itself goes
    // out unchanged in every language.
    return QCoreApplication::translate("xg::DisplayLettersGuide", "次の文字しか使えません。") +
           QStringLiteral("\r\n\r\n") +
           QCoreApplication::translate("xg::DisplayLettersGuide", "スペース") +
           QStringLiteral("  ! ") + QStringLiteral("\"") +
           QStringLiteral(" # $ % & ' ( ) * + , - . /  0 1 2 3 4 5 6 7 8 9 : ; < = > ? @"
                          " A B C D E F G H I J K L M N O P Q R S T U V W X Y Z [ ^ _ `"
                          " a b c d e f g h i j k l m n o p q r s t u v w x y z { | } ~ ");
}

bool IsDisplayCharacter(QChar c) {
    return c.unicode() >= 0x20 && c.unicode() <= 0x7E;
}

int DisplayLength(QStringView text) {
    int places = 0;
    for (const QChar c : text) {
        if (c == u'\n') {
            places += kLineBreakPlaces;
        } else if (IsDisplayCharacter(c)) {
            ++places;
        }
    }
    return places;
}

} // namespace xg
