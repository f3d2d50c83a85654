#include "midi/control_change.h"

#include <QStringView>

#include <algorithm>
#include <array>

namespace xg {

namespace {

struct NamedController {
    int number;
    const char16_t* name;
    ValueKind kind;
};

// The controllers that have a name, in number order.
constexpr std::array<NamedController, 44> kNamedControllers{{
    {0, u"バンク セレクト MSB", ValueKind::Plain},
    {1, u"モジュレーション", ValueKind::Plain},
    {2, u"ブレス コントロール", ValueKind::Plain},
    {4, u"フット コントローラー", ValueKind::Plain},
    {5, u"ポルタメント タイム", ValueKind::Plain},
    {6, u"データ エントリー MSB", ValueKind::Plain},
    {7, u"メイン ボリューム", ValueKind::Plain},
    {8, u"バランス コントロール", ValueKind::Centred},
    {10, u"パン ポット", ValueKind::Centred},
    {11, u"エクスプレッション", ValueKind::Plain},
    {32, u"バンク セレクト LSB", ValueKind::Plain},
    {38, u"データ エントリー LSB", ValueKind::Plain},
    {64, u"ホールド 1", ValueKind::Switch},
    {65, u"ポルタメント", ValueKind::Switch},
    {66, u"ソステヌート ペダル", ValueKind::Switch},
    {67, u"ソフト ペダル", ValueKind::Switch},
    {69, u"ホールド 2", ValueKind::Switch},
    {71, u"ハーモニック コンテント", ValueKind::Centred},
    {72, u"リリース タイム", ValueKind::Centred},
    {73, u"アタック タイム", ValueKind::Centred},
    {74, u"ブライトネス", ValueKind::Centred},
    {75, u"ディケイ タイム", ValueKind::Centred},
    {76, u"ビブラート レイト", ValueKind::Plain},
    {77, u"ビブラート デプス", ValueKind::Plain},
    {78, u"ビブラート ディレイ", ValueKind::Plain},
    {84, u"ポルタメント コントロール", ValueKind::Note},
    {91, u"リバーブ デプス", ValueKind::Plain},
    {92, u"トレモロ デプス", ValueKind::Plain},
    {93, u"コーラス デプス", ValueKind::Plain},
    {94, u"バリエーション デプス", ValueKind::Plain},
    {95, u"フェイザー デプス", ValueKind::Plain},
    {96, u"RPN インクリメント", ValueKind::Plain},
    {97, u"RPN デクリメント", ValueKind::Plain},
    {98, u"NRPN LSB", ValueKind::Plain},
    {99, u"NRPN MSB", ValueKind::Plain},
    {100, u"RPN LSB", ValueKind::Plain},
    {101, u"RPN MSB", ValueKind::Plain},
    {120, u"オール サウンド オフ", ValueKind::None},
    {121, u"リセット オール コントローラー", ValueKind::None},
    {123, u"オール ノート オフ", ValueKind::None},
    {124, u"OMNI OFF", ValueKind::None},
    {125, u"OMNI ON", ValueKind::None},
    {126, u"モノ", ValueKind::None},
    {127, u"ポリ", ValueKind::None},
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

ValueControls EnabledValueControls(ValueKind kind) {
    switch (kind) {
    case ValueKind::Plain:
    case ValueKind::Centred:
    case ValueKind::Note:
        return {true, false};
    case ValueKind::Switch:
        return {false, true};
    case ValueKind::None:
        break;
    }
    return {false, false};
}

std::optional<int> ResetPosition(ValueKind kind) {
    switch (kind) {
    case ValueKind::Plain:
    case ValueKind::None:
        return kValueBarMaximum;
    case ValueKind::Centred:
        return kValueBarMaximum - kCentre;
    case ValueKind::Note:
        return kValueBarMaximum - kStartNote;
    case ValueKind::Switch:
        break;
    }
    return std::nullopt;
}

QString NoteText(int note) {
    const std::size_t name = static_cast<std::size_t>(note % kNotesPerOctave);
    return QStringView(kNoteNames.at(name)).toString() +
           QString::number(note / kNotesPerOctave + kLowestOctave);
}

std::optional<QString> ValueText(ValueKind kind, int position) {
    const int value = kValueBarMaximum - position;
    switch (kind) {
    case ValueKind::Plain:
        return QString::number(value);
    case ValueKind::Centred:
        return QString::number(value - kCentre);
    case ValueKind::Note:
        return NoteText(value);
    case ValueKind::None:
    case ValueKind::Switch:
        break;
    }
    return std::nullopt;
}

std::uint8_t ValueByte(ValueKind kind, int position, bool on) {
    if (kind == ValueKind::Switch) {
        return on ? kSwitchOn : kSwitchOff;
    }
    return static_cast<std::uint8_t>(kValueBarMaximum - position);
}

Bytes ControlChange(int channel, int controller, int value) {
    return {static_cast<std::uint8_t>(kControlChangeStatus + channel),
            static_cast<std::uint8_t>(controller), static_cast<std::uint8_t>(value)};
}

} // namespace xg
