// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/letters.h"

#include <QCoreApplication>

namespace display {

namespace {
// A line break goes out as this 0D 0A pair in Places(), which is why it counts as kLineBreakPlaces
// places.
constexpr std::uint8_t kCarriageReturn = 0x0D;
constexpr std::uint8_t kLineFeed = 0x0A;
constexpr int kLineBreakPlaces = 2;

// The places one character takes: 0 for one that is left out.
int PlacesOf(QChar c) {
    // This is checked before IsDisplayCharacter because 0A lies below 20 and would otherwise be
    // left out.
    if (c == u'\n') {
        return kLineBreakPlaces;
    }
    return IsDisplayCharacter(c) ? 1 : 0;
}
} // namespace

bool IsDisplayCharacter(QChar c) {
    return c.unicode() >= 0x20 && c.unicode() <= 0x7E;
}

int PlacesTaken(QStringView text) {
    int places = 0;
    // For example, "AB\nC" takes 1 + 1 + 2 + 1 = 5 places.
    for (const QChar c : text) {
        places += PlacesOf(c);
    }
    return places;
}

QString FitLetters(QStringView text, int room) {
    QString kept;
    for (const QChar c : text) {
        const int places = PlacesOf(c);
        // Left-out characters use no room, so they never stop the text.
        if (places == 0) {
            continue;
        }
        // The loop stops here rather than skipping, so nothing after a character that does not fit
        // is kept. With room 1, "\nA" gives an empty text even though 'A' alone would fit. A room
        // of zero or less also gives an empty text.
        if (places > room) {
            break;
        }
        kept += c;
        room -= places;
    }
    return kept;
}

QString LettersGuide() {
    return QCoreApplication::translate("display::LettersGuide", "次の文字しか使えません。") +
           QStringLiteral("\r\n\r\n") +
           QCoreApplication::translate("display::LettersGuide", "スペース") +
           QStringLiteral("  ! ") + QStringLiteral("\"") +
           QStringLiteral(" # $ % & ' ( ) * + , - . /  0 1 2 3 4 5 6 7 8 9 : ; < = > ? @"
                          " A B C D E F G H I J K L M N O P Q R S T U V W X Y Z [ ^ _ `"
                          " a b c d e f g h i j k l m n o p q r s t u v w x y z { | } ~ ");
}

// The default room of kLetterPlaces keeps text_ within 32 places, which Places() needs so that
// `next` never runs past the array.
Letters::Letters(QStringView text) : text_(FitLetters(text)) {}

std::array<std::uint8_t, kLetterPlaces> Letters::Places() const {
    // The array is value-initialised, so every place after the text stays 00.
    std::array<std::uint8_t, kLetterPlaces> places{};
    std::size_t next = 0;
    for (const QChar c : text_) {
        if (c == u'\n') {
            places[next++] = kCarriageReturn;
            places[next++] = kLineFeed;
        } else {
            // A display character is 20-7E, so its code fits one byte unchanged.
            places[next++] = static_cast<std::uint8_t>(c.unicode());
        }
    }
    return places;
}

} // namespace display
