// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "display/display_format.h"
#include "display/picture.h"
#include "display/xg_display.h"
#include "midi/bytes.h"

#include <optional>

namespace display {

// The display messages found in other people's files, in either format and
// for any device number, told apart from the damaged ones.

// Why a message that starts as a display message cannot be shown.
enum class DisplayMessageFault {
    // Cut short, without its F7, or longer than its kind is: not the length
    // of a complete message of its kind.
    Cut,
    // A GS message whose checksum does not match its address and data.
    BadChecksum,
    // A byte of 80 or more among the data.
    DataByteTooLarge,
};

// What a display message does, or why it cannot.
struct DisplayMessageReading {
    DisplayFormat format = DisplayFormat::Xg;
    // The picture of a bitmap (XG) or dot (GS) message.
    std::optional<Picture> picture;
    // The letters of a letter message.
    std::optional<DecodedLetters> letters;
    // Set when the message is damaged; it then carries neither.
    std::optional<DisplayMessageFault> fault;
};

// The message read as a display message, when it starts as one:
// - XG bitmap F0 43 1n 4C 07 00 00 + 48 bytes + F7 and letters
//   F0 43 1n 4C 06 00 00 + 0 to 32 bytes + F7, n any device number;
// - GS dots F0 41 dd 45 12 10 01 00 + 64 bytes + checksum + F7 and letters
//   F0 41 dd 45 12 10 00 00 + 1 to 32 bytes + checksum + F7, dd any device.
// `message` is the bytes as a module would get them, from F0 on. One that
// starts with such a header but is not complete as its kind (its first F7
// not its last byte, or missing, or a wrong number of data bytes) is Cut;
// a byte of 80 or more before the first F7 makes it DataByteTooLarge
// rather than Cut; a GS message of the right length with a wrong checksum is
// BadChecksum. Nothing for any message that does not start as a display
// message.
std::optional<DisplayMessageReading> ReadDisplayMessage(xg::ByteView message);

// The message that puts the picture, or the letters, on a module's display
// in the format given: XgBitmapMessage or GsDotMessage, XgLettersMessage or
// GsLettersMessage.
xg::Bytes PictureMessage(DisplayFormat format, const Picture& picture);
xg::Bytes LettersMessage(DisplayFormat format, const Letters& letters);
// The message that clears the letters: XgEmptyLettersMessage, or GS letters
// of one space.
xg::Bytes EmptyLettersMessage(DisplayFormat format);

// Whether the message is a whole display message of either format that a
// module would show.
bool IsDisplayMessage(xg::ByteView message);

} // namespace display
