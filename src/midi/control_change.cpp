#include "midi/control_change.h"

#include <QStringView>

#include <algorithm>
#include <array>

namespace xg {

namespace {

struct NamedController {
    int number;
    const char16_t* name;
    std::int16_t kind;
};

// The controllers that have a name, in number order.
constexpr std::array<NamedController, 44> kNamedControllers{{
    {0, u"バンク セレクト MSB", kPlainValue},
    {1, u"モジュレーション", kPlainValue},
    {2, u"ブレス コントロール", kPlainValue},
    {4, u"フット コントローラー", kPlainValue},
    {5, u"ポルタメント タイム", kPlainValue},
    {6, u"データ エントリー MSB", kPlainValue},
    {7, u"メイン ボリューム", kPlainValue},
    {8, u"バランス コントロール", kCentredValue},
    {10, u"パン ポット", kCentredValue},
    {11, u"エクスプレッション", kPlainValue},
    {32, u"バンク セレクト LSB", kPlainValue},
    {38, u"データ エントリー LSB", kPlainValue},
    {64, u"ホールド 1", kSwitchValue},
    {65, u"ポルタメント", kSwitchValue},
    {66, u"ソステヌート ペダル", kSwitchValue},
    {67, u"ソフト ペダル", kSwitchValue},
    {69, u"ホールド 2", kSwitchValue},
    {71, u"ハーモニック コンテント", kCentredValue},
    {72, u"リリース タイム", kCentredValue},
    {73, u"アタック タイム", kCentredValue},
    {74, u"ブライトネス", kCentredValue},
    {75, u"ディケイ タイム", kCentredValue},
    {76, u"ビブラート レイト", kPlainValue},
    {77, u"ビブラート デプス", kPlainValue},
    {78, u"ビブラート ディレイ", kPlainValue},
    {84, u"ポルタメント コントロール", kNoteValue},
    {91, u"リバーブ デプス", kPlainValue},
    {92, u"トレモロ デプス", kPlainValue},
    {93, u"コーラス デプス", kPlainValue},
    {94, u"バリエーション デプス", kPlainValue},
    {95, u"フェイザー デプス", kPlainValue},
    {96, u"RPN インクリメント", kPlainValue},
    {97, u"RPN デクリメント", kPlainValue},
    {98, u"NRPN LSB", kPlainValue},
    {99, u"NRPN MSB", kPlainValue},
    {100, u"RPN LSB", kPlainValue},
    {101, u"RPN MSB", kPlainValue},
    {120, u"オール サウンド オフ", kNoValue},
    {121, u"リセット オール コントローラー", kNoValue},
    {123, u"オール ノート オフ", kNoValue},
    {124, u"OMNI OFF", kNoValue},
    {125, u"OMNI ON", kNoValue},
    {126, u"モノ", kNoValue},
    {127, u"ポリ", kNoValue},
}};

// The number takes the first four columns of a named entry.
constexpr int kNumberColumns = 4;

// Note names by note number mod 12: the letter, a space, then an
// ideographic space for a natural note, a sharp (C, F) or a flat (E, A, B).
constexpr std::array<const char16_t*, 12> kNoteNames{
    u"C \u3000", u"C \u266F", u"D \u3000", u"E \u266D", u"E \u3000", u"F \u3000",
    u"F \u266F", u"G \u3000", u"A \u266D", u"A \u3000", u"B \u266D", u"B \u3000",
};

constexpr int kNotesPerOctave = 12;
// Notes 0 to 11 are in octave -2.
constexpr int kLowestOctave = -2;
// The centred value is shown less 64: position 63 shows 0.
constexpr int kCentre = 64;
// A note controller starts at note 60, "C 　3".
constexpr int kStartNote = 60;

constexpr std::uint8_t kControlChangeStatus = 0xB0;
constexpr std::uint8_t kSwitchOn = 0x7F;
constexpr std::uint8_t kSwitchOff = 0x00;

} // namespace

ControllerEntry Controller(int number) {
    const QString digits = QString::number(number);
    const auto named =
        std::find_if(kNamedControllers.begin(), kNamedControllers.end(),
                     [number](const NamedController& c) { return c.number == number; });
    if (named == kNamedControllers.end()) {
        return {digits, std::nullopt};
    }
    return {digits.leftJustified(kNumberColumns, QLatin1Char(' ')) +
                QStringView(named->name).toString(),
            named->kind};
}

ValueControls EnabledValueControls(std::int16_t kind) {
    switch (kind) {
    case kPlainValue:
    case kCentredValue:
    case kNoteValue:
        return {true, false};
    case kSwitchValue:
        return {false, true};
    default:
        return {false, false};
    }
}

std::optional<int> ResetPosition(std::int16_t kind) {
    switch (kind) {
    case kPlainValue:
    case kNoValue:
        return kValueBarMaximum;
    case kCentredValue:
        return kValueBarMaximum - kCentre;
    case kNoteValue:
        return kValueBarMaximum - kStartNote;
    default:
        return std::nullopt;
    }
}

QString NoteText(int note) {
    const std::size_t name = static_cast<std::size_t>(note % kNotesPerOctave);
    return QStringView(kNoteNames.at(name)).toString() +
           QString::number(note / kNotesPerOctave + kLowestOctave);
}

std::optional<QString> ValueText(std::int16_t kind, int position) {
    const int value = kValueBarMaximum - position;
    switch (kind) {
    case kPlainValue:
        return QString::number(value);
    case kCentredValue:
        return QString::number(value - kCentre);
    case kNoteValue:
        return NoteText(value);
    default:
        return std::nullopt;
    }
}

std::uint8_t ValueByte(std::int16_t kind, int position, bool on) {
    if (kind == kSwitchValue) {
        return on ? kSwitchOn : kSwitchOff;
    }
    return static_cast<std::uint8_t>(kValueBarMaximum - position);
}

Bytes ControlChange(int channel, int controller, int value) {
    return {static_cast<std::uint8_t>(kControlChangeStatus + channel),
            static_cast<std::uint8_t>(controller), static_cast<std::uint8_t>(value)};
}

} // namespace xg
