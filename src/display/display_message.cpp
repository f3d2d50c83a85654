// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/display_message.h"

#include "display/gs_display.h"
#include "midi/display_protocol.h"
#include "midi/sysex.h"

#include <algorithm>

namespace display {

namespace {

using xg::DisplayKind;

// The display module's own lengths are the protocol table's.
static_assert(xg::kXgBitmapBytes == static_cast<std::size_t>(kXgBitmapDataLength));
static_assert(xg::kXgLettersMostBytes == static_cast<std::size_t>(kLetterPlaces));
static_assert(xg::kGsDotBytes == static_cast<std::size_t>(kGsDotDataLength));
static_assert(xg::kGsLettersMostBytes == static_cast<std::size_t>(kGsLettersMaxLength));

} // namespace

// Any header not of a display kind gives nothing; the kind decides the format and where the data
// begins.
std::optional<DisplayMessageReading> ReadDisplayMessage(xg::ByteView message) {
    const DisplayKind kind = xg::DisplayHead(message);
    if (kind == DisplayKind::None) {
        return std::nullopt;
    }
    const bool gs = xg::IsGsDisplay(kind);
    DisplayMessageReading reading;
    reading.format = gs ? DisplayFormat::Gs : DisplayFormat::Xg;

    const xg::ByteView body = message.subspan(xg::DisplayHeadLength(kind));
    // The data runs up to the first F7, or to the end when there is none.
    const auto end = std::find(body.begin(), body.end(), xg::kEndOfSysEx);
    const xg::ByteView data(body.begin(), end);
    // Checked before the length, so a message both cut and holding a high byte reads as
    // DataByteTooLarge.
    if (std::any_of(data.begin(), data.end(), [](std::uint8_t byte) { return byte >= 0x80; })) {
        reading.fault = DisplayMessageFault::DataByteTooLarge;
        return reading;
    }
    // Complete only when the first F7 is the last byte and the data count is one the kind allows.
    if (end == body.end() || end + 1 != body.end() || !xg::DisplayLengthFits(kind, data.size())) {
        reading.fault = DisplayMessageFault::Cut;
        return reading;
    }
    // For GS the last data byte is the checksum; the sum covers the address bytes and the data
    // without it.
    if (gs) {
        // The address and data, without the checksum that ends them.
        const xg::ByteView summed = message.subspan(
            xg::kGsAddressStart, xg::kGsDisplayHeadLength - xg::kGsAddressStart + data.size() - 1);
        if (GsChecksum(summed) != data.back()) {
            reading.fault = DisplayMessageFault::BadChecksum;
            return reading;
        }
    }

    switch (kind) {
    case DisplayKind::XgBitmap: {
        // The length was checked above, so the data fills the fixed bitmap array.
        XgBitmapData packed{};
        std::copy(data.begin(), data.end(), packed.begin());
        reading.picture = UnpackXgBitmap(packed);
        break;
    }
    case DisplayKind::XgLetters:
        reading.letters = DecodeXgLetters(data);
        break;
    case DisplayKind::GsDots: {
        GsDotData packed{};
        // The last byte, the checksum, is left out of the dots.
        std::copy(data.begin(), data.end() - 1, packed.begin());
        reading.picture = UnpackGsDots(packed);
        break;
    }
    case DisplayKind::GsLetters:
        reading.letters = DecodeGsLetters(data.first(data.size() - 1));
        break;
    // Unreachable, as None returned at the top; listed so that the switch names every kind.
    case DisplayKind::None:
        break;
    }
    return reading;
}

xg::Bytes PictureMessage(DisplayFormat format, const Picture& picture) {
    return format == DisplayFormat::Gs ? GsDotMessage(picture) : XgBitmapMessage(picture);
}

xg::Bytes LettersMessage(DisplayFormat format, const Letters& letters) {
    return format == DisplayFormat::Gs ? GsLettersMessage(letters) : XgLettersMessage(letters);
}

xg::Bytes EmptyLettersMessage(DisplayFormat format) {
    // GsLettersMessage turns the empty letters into one space.
    return format == DisplayFormat::Gs ? GsLettersMessage(Letters()) : XgEmptyLettersMessage();
}

bool IsDisplayMessage(xg::ByteView message) {
    const std::optional<DisplayMessageReading> reading = ReadDisplayMessage(message);
    // A message that starts as a display message but is damaged does not count as one.
    return reading && !reading->fault;
}

} // namespace display
