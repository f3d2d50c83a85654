// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

namespace display {

// The display holds 32 letter places, two lines of 16.
inline constexpr int kLetterPlaces = 32;
inline constexpr int kLineLength = 16;

// The bytes of the 32 places as the module shows them, one a place.
using Cells = std::array<std::uint8_t, kLetterPlaces>;

// A character that can go to the display: printable ASCII, 20 to 7E. A byte
// of 80 or more would end the system exclusive message, so half-width
// katakana and everything beyond ASCII stay out.
bool IsDisplayCharacter(QChar c);

// The places the text takes on the display: two for a '\n', one for a
// display character, none for anything else.
int PlacesTaken(QStringView text);

// The fitting rule, for everything that puts letters on the display: the
// text fills the places from the first on, a line break ('\n') taking two;
// characters that are not display characters take no place and are left
// out; at the first character that does not fit in `room` places the rest
// is left out (a line break is never split).
QString FitLetters(QStringView text, int room = kLetterPlaces);

// What the user is told about the characters the display takes.
QString LettersGuide();

// The letters for the display: a text that fits its places.
class Letters {
public:
    Letters() = default;
    // The text as FitLetters leaves it.
    explicit Letters(QStringView text);

    const QString& Text() const { return text_; }
    bool IsEmpty() const { return text_.isEmpty(); }

    // The 32 places as they go out: the display characters, 0D 0A for each
    // line break, 00 in the places after the text.
    std::array<std::uint8_t, kLetterPlaces> Places() const;

    bool operator==(const Letters& other) const = default;

private:
    QString text_;
};

} // namespace display
