// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/master_messages.h"

#include "midi/sysex.h"

#include <QtGlobal>

#include <array>
#include <charconv>
#include <cmath>

namespace xg {

namespace {

constexpr std::uint8_t kUniversalRealTime = 0x7F;
constexpr std::uint8_t kDeviceControl = 0x04;
constexpr std::uint8_t kMasterVolume = 0x01;
// The low seven bits of the volume; the module only looks at the high ones.
constexpr std::uint8_t kVolumeLow = 0x11;

constexpr int kTuneWordAtTop = 2048;

constexpr double kNoDetuneSteps = 102.5;
constexpr double kCentsOffset = 102.4;
constexpr double kBasePitch = 440.0;
// The pitch factor of one step of the hertz display, by definition this
// figure and not the twelve-hundredth root of two (1.0005777895).
constexpr double kStepFactor = 1.000564244;

// To the nearest whole number, an exact half to the even one.
double RoundHalfEven(double value) {
    const double below = std::floor(value);
    const double rest = value - below;
    if (rest < 0.5) {
        return below;
    }
    if (rest > 0.5) {
        return below + 1.0;
    }
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

// A number rounded to a fixed count of decimals, as a sign and a count of
// the last decimal's units.
struct Rounded {
    bool negative;
    std::uint64_t units;
};

// Rounds the decimal number that a double stands for, not its binary
// expansion: the value is first taken to 15 significant digits (so that
// 1023 / 10 - 102.4 = -0.10000000000000853 counts as -0.1) and then rounded
// to `decimals` places, halves away from zero, as number patterns round.
Rounded RoundToDecimals(double value, int decimals) {
    constexpr int kSignificant = 15;
    std::array<char, 32> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value,
                                            std::chars_format::scientific, kSignificant - 1);
    Q_ASSERT(error == std::errc{});

    // d.dddddddddddddde[+-]x
    const char* p = text.data();
    const bool negative = *p == '-';
    if (negative) {
        ++p;
    }
    std::uint64_t mantissa = 0;
    for (; *p != 'e'; ++p) {
        if (*p != '.') {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
        }
    }
    int exponent = 0;
    std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, end, exponent);

    // value = mantissa x 10^(exponent - 14); in units of 10^-decimals the
    // mantissa moves by `shift` places.
    const int shift = exponent - (kSignificant - 1) + decimals;
    std::uint64_t units = mantissa;
    if (shift >= 0) {
        for (int i = 0; i < shift; ++i) {
            units *= 10;
        }
    } else if (-shift > kSignificant) {
        units = 0;
    } else {
        std::uint64_t divisor = 1;
        for (int i = 0; i < -shift; ++i) {
            divisor *= 10;
        }
        units = mantissa / divisor;
        if (2 * (mantissa % divisor) >= divisor) {
            ++units;
        }
    }
    return {negative && units != 0, units};
}

// "0...0.0..0": at least `integerDigits` integer digits, then the decimals.
QString FixedDigits(std::uint64_t units, int integerDigits, int decimals) {
    std::uint64_t scale = 1;
    for (int i = 0; i < decimals; ++i) {
        scale *= 10;
    }
    const QChar zero(u'0');
    return QStringLiteral("%1.%2")
        .arg(units / scale, integerDigits, 10, zero)
        .arg(units % scale, decimals, 10, zero);
}

} // namespace

int VolumeFromPosition(int position) {
    Q_ASSERT(position >= 0 && position <= kVolumeBarMaximum);
    return kVolumeBarMaximum - position;
}

Bytes MasterVolume(int position) {
    const auto volume = static_cast<std::uint8_t>(VolumeFromPosition(position));
    return {kSysEx,        kUniversalRealTime, kAllDevices, kDeviceControl,
            kMasterVolume, kVolumeLow,         volume,      kEndOfSysEx};
}

std::int16_t TuneWordFromPosition(int position) {
    Q_ASSERT(position >= 0 && position <= kTuneBarMaximum);
    return static_cast<std::int16_t>(kTuneWordAtTop - position);
}

Bytes MasterTune(std::int16_t tuneWord) {
    Q_ASSERT(tuneWord >= 1 && tuneWord <= kTuneWordAtTop);
    const auto nibble = [tuneWord](int shift) {
        return static_cast<std::uint8_t>((tuneWord >> shift) & 0x0F);
    };
    // Address 00 00 00: master tune, four data bytes of which the last
    // three carry the tune word a nibble each.
    const std::uint8_t data[] = {0x00, nibble(8), nibble(4), nibble(0)};
    return XgParameterChange({0x00, 0x00, 0x00}, data);
}

int TuningSteps(int position) {
    Q_ASSERT(position >= 0 && position <= kTuneBarMaximum);
    return static_cast<int>(RoundHalfEven(kNoDetuneSteps - position / 10.0));
}

QString CentsText(std::int16_t tuneWord) {
    const Rounded cents = RoundToDecimals(tuneWord / 10.0 - kCentsOffset, 1);
    return (cents.negative ? QStringLiteral("-") : QStringLiteral("+")) +
           FixedDigits(cents.units, 3, 1);
}

QString HertzText(int steps) {
    const Rounded hertz = RoundToDecimals(kBasePitch * std::pow(kStepFactor, steps), 3);
    return FixedDigits(hertz.units, 1, 3);
}

} // namespace xg
