// SPDX-License-Identifier: GPL-3.0-or-later
#include "display/display_message.h"

#include "display/gs_display.h"
#include "midi/sysex.h"

#include <algorithm>

namespace display {

namespace {

// XG: the maker's number, parameter change for device n (1n), model 4C,
// then the address high byte: 07 bitmap, 06 letters, then 00 00.
constexpr std::uint8_t kXgMaker = 0x43;
constexpr std::uint8_t kXgParameterChange = 0x10;
constexpr std::uint8_t kXgModel = 0x4C;
constexpr std::uint8_t kXgBitmap = 0x07;
constexpr std::uint8_t kXgLetters = 0x06;
constexpr std::size_t kXgHeaderLength = 7;

// GS: the maker's number, device dd, model 45, Data Set (12), then the
// address 10 01 00 (dots) or 10 00 00 (letters), which the checksum covers.
constexpr std::uint8_t kGsMaker = 0x41;
constexpr std::uint8_t kGsModel = 0x45;
constexpr std::uint8_t kGsDataSet = 0x12;
constexpr std::uint8_t kGsDisplayArea = 0x10;
constexpr std::uint8_t kGsDots = 0x01;
constexpr std::uint8_t kGsLetters = 0x00;
constexpr std::size_t kGsAddressStart = 5;
constexpr std::size_t kGsHeaderLength = 8;

enum class Kind { XgBitmap, XgLetters, GsDots, GsLetters };

std::optional<Kind> KindOf(xg::ByteView m) {
    if (m.size() >= kXgHeaderLength && m[0] == xg::kSysEx && m[1] == kXgMaker &&
        (m[2] & 0xF0) == kXgParameterChange && m[3] == kXgModel && m[5] == 0x00 && m[6] == 0x00) {
        if (m[4] == kXgBitmap) {
            return Kind::XgBitmap;
        }
        if (m[4] == kXgLetters) {
            return Kind::XgLetters;
        }
        return std::nullopt;
    }
    if (m.size() >= kGsHeaderLength && m[0] == xg::kSysEx && m[1] == kGsMaker && m[2] < 0x80 &&
        m[3] == kGsModel && m[4] == kGsDataSet && m[5] == kGsDisplayArea && m[7] == 0x00) {
        if (m[6] == kGsDots) {
            return Kind::GsDots;
        }
        if (m[6] == kGsLetters) {
            return Kind::GsLetters;
        }
    }
    return std::nullopt;
}

// Whether a kind's message may carry that many bytes between its header and
// its F7 (for GS the checksum among them).
bool LengthFits(Kind kind, std::size_t length) {
    switch (kind) {
    case Kind::XgBitmap:
        return length == static_cast<std::size_t>(kXgBitmapDataLength);
    case Kind::XgLetters:
        return length <= static_cast<std::size_t>(kLetterPlaces);
    case Kind::GsDots:
        return length == static_cast<std::size_t>(kGsDotDataLength) + 1;
    case Kind::GsLetters:
        return length >= 2 && length <= static_cast<std::size_t>(kGsLettersMaxLength) + 1;
    }
    return false;
}

} // namespace

std::optional<DisplayMessageReading> ReadDisplayMessage(xg::ByteView message) {
    const std::optional<Kind> kind = KindOf(message);
    if (!kind) {
        return std::nullopt;
    }
    const bool gs = *kind == Kind::GsDots || *kind == Kind::GsLetters;
    DisplayMessageReading reading;
    reading.format = gs ? DisplayFormat::Gs : DisplayFormat::Xg;

    const xg::ByteView body = message.subspan(gs ? kGsHeaderLength : kXgHeaderLength);
    const auto end = std::find(body.begin(), body.end(), xg::kEndOfSysEx);
    const xg::ByteView data(body.begin(), end);
    if (std::any_of(data.begin(), data.end(), [](std::uint8_t byte) { return byte >= 0x80; })) {
        reading.fault = DisplayMessageFault::DataByteTooLarge;
        return reading;
    }
    if (end == body.end() || end + 1 != body.end() || !LengthFits(*kind, data.size())) {
        reading.fault = DisplayMessageFault::Cut;
        return reading;
    }
    if (gs) {
        // The address and data, without the checksum that ends them.
        const xg::ByteView summed =
            message.subspan(kGsAddressStart, kGsHeaderLength - kGsAddressStart + data.size() - 1);
        if (GsChecksum(summed) != data.back()) {
            reading.fault = DisplayMessageFault::BadChecksum;
            return reading;
        }
    }

    switch (*kind) {
    case Kind::XgBitmap: {
        XgBitmapData packed{};
        std::copy(data.begin(), data.end(), packed.begin());
        reading.picture = UnpackXgBitmap(packed);
        break;
    }
    case Kind::XgLetters:
        reading.letters = DecodeXgLetters(data);
        break;
    case Kind::GsDots: {
        GsDotData packed{};
        std::copy(data.begin(), data.end() - 1, packed.begin());
        reading.picture = UnpackGsDots(packed);
        break;
    }
    case Kind::GsLetters:
        reading.letters = DecodeGsLetters(data.first(data.size() - 1));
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
    return format == DisplayFormat::Gs ? GsLettersMessage(Letters()) : XgEmptyLettersMessage();
}

bool IsDisplayMessage(xg::ByteView message) {
    const std::optional<DisplayMessageReading> reading = ReadDisplayMessage(message);
    return reading && !reading->fault;
}

} // namespace display
