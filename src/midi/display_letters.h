#pragma once

#include "midi/bytes.h"

#include <QChar>
#include <QString>
#include <QStringView>

namespace xg {

// The sound module's display holds 32 letter places.
inline constexpr int kDisplayPlaces = 32;

// F0 43 10 4C 06 00 00, the 32 places, F7: the XG display letter message.
// The text fills the places from the first on; a line break ('\n') goes out
// as 0D 0A and takes two places. Characters that are not display characters
// take no place and are left out, as is whatever does not fit (a line break
// is never split); the places after the text hold 00.
Bytes DisplayLetters(QStringView text);

// F0 43 10 4C 06 00 00 F7: the display letter message with no letters.
Bytes EmptyDisplayLetters();

// What the user is told about the characters the display takes.
QString DisplayLettersGuide();

// A character that can go to the display: printable ASCII, 20 to 7E. A byte
// of 80 or more would end the system exclusive message, so half-width
// katakana and everything beyond ASCII stay out.
bool IsDisplayCharacter(QChar c);

// The places the text takes on the display: two for a '\n', one for a
// display character, none for anything else.
int DisplayLength(QStringView text);

} // namespace xg
