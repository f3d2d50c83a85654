// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/control_change.h"

#include <QCoreApplication>
#include <QStringView>

#include <algorithm>
#include <array>

namespace xg {

namespace {

// One row of kNamedControllers: the controller number, its name before translation, and the value
// kind that choosing it sets.
struct NamedController {
    int number;
    const char* name; // to be translated in the context kControllerContext
    ValueKind kind;
};

// These must equal the context strings written in the QT_TRANSLATE_NOOP calls, or translate()
// finds no translation and shows the name as written.
constexpr char kControllerContext[] = "xg::Controller";
constexpr char kNoteContext[] = "xg::NoteText";

// The controllers that have a name, in number order.
constexpr std::array<NamedController, 44> kNamedControllers{{
    {0, QT_TRANSLATE_NOOP("xg::Controller", "バンク セレクト MSB"), ValueKind::Plain},
    {1, QT_TRANSLATE_NOOP("xg::Controller", "モジュレーション"), ValueKind::Plain},
    {2, QT_TRANSLATE_NOOP("xg::Controller", "ブレス コントロール"), ValueKind::Plain},
    {4, QT_TRANSLATE_NOOP("xg::Controller", "フット コントローラー"), ValueKind::Plain},
    {5, QT_TRANSLATE_NOOP("xg::Controller", "ポルタメント タイム"), ValueKind::Plain},
    {6, QT_TRANSLATE_NOOP("xg::Controller", "データ エントリー MSB"), ValueKind::Plain},
    {7, QT_TRANSLATE_NOOP("xg::Controller", "メイン ボリューム"), ValueKind::Plain},
    {8, QT_TRANSLATE_NOOP("xg::Controller", "バランス コントロール"), ValueKind::Centred},
    {10, QT_TRANSLATE_NOOP("xg::Controller", "パン ポット"), ValueKind::Centred},
    {11, QT_TRANSLATE_NOOP("xg::Controller", "エクスプレッション"), ValueKind::Plain},
    {32, QT_TRANSLATE_NOOP("xg::Controller", "バンク セレクト LSB"), ValueKind::Plain},
    {38, QT_TRANSLATE_NOOP("xg::Controller", "データ エントリー LSB"), ValueKind::Plain},
    {64, QT_TRANSLATE_NOOP("xg::Controller", "ホールド 1"), ValueKind::Switch},
    {65, QT_TRANSLATE_NOOP("xg::Controller", "ポルタメント"), ValueKind::Switch},
    {66, QT_TRANSLATE_NOOP("xg::Controller", "ソステヌート ペダル"), ValueKind::Switch},
    {67, QT_TRANSLATE_NOOP("xg::Controller", "ソフト ペダル"), ValueKind::Switch},
    {69, QT_TRANSLATE_NOOP("xg::Controller", "ホールド 2"), ValueKind::Switch},
    {71, QT_TRANSLATE_NOOP("xg::Controller", "ハーモニック コンテント"), ValueKind::Centred},
    {72, QT_TRANSLATE_NOOP("xg::Controller", "リリース タイム"), ValueKind::Centred},
    {73, QT_TRANSLATE_NOOP("xg::Controller", "アタック タイム"), ValueKind::Centred},
    {74, QT_TRANSLATE_NOOP("xg::Controller", "ブライトネス"), ValueKind::Centred},
    {75, QT_TRANSLATE_NOOP("xg::Controller", "ディケイ タイム"), ValueKind::Centred},
    {76, QT_TRANSLATE_NOOP("xg::Controller", "ビブラート レイト"), ValueKind::Plain},
    {77, QT_TRANSLATE_NOOP("xg::Controller", "ビブラート デプス"), ValueKind::Plain},
    {78, QT_TRANSLATE_NOOP("xg::Controller", "ビブラート ディレイ"), ValueKind::Plain},
    {84, QT_TRANSLATE_NOOP("xg::Controller", "ポルタメント コントロール"), ValueKind::Note},
    {91, QT_TRANSLATE_NOOP("xg::Controller", "リバーブ デプス"), ValueKind::Plain},
    {92, QT_TRANSLATE_NOOP("xg::Controller", "トレモロ デプス"), ValueKind::Plain},
    {93, QT_TRANSLATE_NOOP("xg::Controller", "コーラス デプス"), ValueKind::Plain},
    {94, QT_TRANSLATE_NOOP("xg::Controller", "バリエーション デプス"), ValueKind::Plain},
    {95, QT_TRANSLATE_NOOP("xg::Controller", "フェイザー デプス"), ValueKind::Plain},
    {96, QT_TRANSLATE_NOOP("xg::Controller", "RPN インクリメント"), ValueKind::Plain},
    {97, QT_TRANSLATE_NOOP("xg::Controller", "RPN デクリメント"), ValueKind::Plain},
    {98, QT_TRANSLATE_NOOP("xg::Controller", "NRPN LSB"), ValueKind::Plain},
    {99, QT_TRANSLATE_NOOP("xg::Controller", "NRPN MSB"), ValueKind::Plain},
    {100, QT_TRANSLATE_NOOP("xg::Controller", "RPN LSB"), ValueKind::Plain},
    {101, QT_TRANSLATE_NOOP("xg::Controller", "RPN MSB"), ValueKind::Plain},
    {120, QT_TRANSLATE_NOOP("xg::Controller", "オール サウンド オフ"), ValueKind::None},
    {121, QT_TRANSLATE_NOOP("xg::Controller", "リセット オール コントローラー"), ValueKind::None},
    {123, QT_TRANSLATE_NOOP("xg::Controller", "オール ノート オフ"), ValueKind::None},
    {124, QT_TRANSLATE_NOOP("xg::Controller", "OMNI OFF"), ValueKind::None},
    {125, QT_TRANSLATE_NOOP("xg::Controller", "OMNI ON"), ValueKind::None},
    {126, QT_TRANSLATE_NOOP("xg::Controller", "モノ"), ValueKind::None},
    {127, QT_TRANSLATE_NOOP("xg::Controller", "ポリ"), ValueKind::None},
}};

// The number takes the first four columns of a named entry.
constexpr int kNumberColumns = 4;

// Note names by note number mod 12: the letter, a space, then an
// ideographic space (U+3000) for a natural note, a sharp (C, F) or a flat
// (E, A, B). The English translation writes them as "C", "C♯", "E♭".
constexpr std::array<const char*, 12> kNoteNames{
    QT_TRANSLATE_NOOP("xg::NoteText", "C 　"), QT_TRANSLATE_NOOP("xg::NoteText", "C ♯"),
    QT_TRANSLATE_NOOP("xg::NoteText", "D 　"), QT_TRANSLATE_NOOP("xg::NoteText", "E ♭"),
    QT_TRANSLATE_NOOP("xg::NoteText", "E 　"), QT_TRANSLATE_NOOP("xg::NoteText", "F 　"),
    QT_TRANSLATE_NOOP("xg::NoteText", "F ♯"),  QT_TRANSLATE_NOOP("xg::NoteText", "G 　"),
    QT_TRANSLATE_NOOP("xg::NoteText", "A ♭"),  QT_TRANSLATE_NOOP("xg::NoteText", "A 　"),
    QT_TRANSLATE_NOOP("xg::NoteText", "B ♭"),  QT_TRANSLATE_NOOP("xg::NoteText", "B 　"),
};

// Octave numbers come from note / 12 + kLowestOctave, so notes 0 to 11 show octave -2 and 60 to 71
// octave 3.
constexpr int kNotesPerOctave = 12;
// Notes 0 to 11 are in octave -2.
constexpr int kLowestOctave = -2;
// The centred value is shown less 64: position 63 shows 0.
constexpr int kCentre = 64;
// A note controller starts at note 60, "C 　3".
constexpr int kStartNote = 60;

// Status byte for channel 0; ControlChange adds the channel number to it.
constexpr std::uint8_t kControlChangeStatus = 0xB0;
// The bytes ValueByte sends for a switch; the bar position plays no part.
constexpr std::uint8_t kSwitchOn = 0x7F;
constexpr std::uint8_t kSwitchOff = 0x00;

} // namespace

// Searches the 44 named entries one by one. A number without a name gets only its digits and no
// kind, so the caller keeps the kind already in force; 10 gives "10  " followed by its translated
// name and the kind Centred.
ControllerEntry Controller(int number) {
    const QString digits = QString::number(number);
    const auto named =
        std::find_if(kNamedControllers.begin(), kNamedControllers.end(),
                     [number](const NamedController& c) { return c.number == number; });
    if (named == kNamedControllers.end()) {
        return {digits, std::nullopt};
    }
    // leftJustified pads to four columns and does not cut: "7" becomes "7   " and "100" becomes
    // "100 ", so one blank always comes before the name.
    return {digits.leftJustified(kNumberColumns, QLatin1Char(' ')) +
                QCoreApplication::translate(kControllerContext, named->name),
            named->kind};
}

// Plain, centred and note kinds use the value bar. A switch uses only the on and off buttons.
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
    // Reached for None, and for any number the enum does not name, such as 4: neither control is
    // enabled.
    return {false, false};
}

// The position is 127 minus the value wanted. Centred gives 127 - 64 = 63, which ValueText shows
// as 0. Note gives 127 - 60 = 67, shown as note 60.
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

// Note 60 gives 60 % 12 = 0, the letter C, and 60 / 12 - 2 = 3 as the octave. The note must be 0
// or more: a negative remainder is outside kNoteNames, and at() throws std::out_of_range.
QString NoteText(int note) {
    const std::size_t name = static_cast<std::size_t>(note % kNotesPerOctave);
    return QCoreApplication::translate(kNoteContext, kNoteNames.at(name)) +
           QString::number(note / kNotesPerOctave + kLowestOctave);
}

// With value = 127 - position, position 0 shows 127 for Plain. Position 63 shows 64 - 64 = 0 for
// Centred. Position 67 shows note 60 for Note. None and Switch return nothing, so the box keeps
// its text.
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

// Apart from switches, this gives the same value ValueText starts from. For None the reset
// position 127 sends 0.
std::uint8_t ValueByte(ValueKind kind, int position, bool on) {
    if (kind == ValueKind::Switch) {
        return on ? kSwitchOn : kSwitchOff;
    }
    return static_cast<std::uint8_t>(kValueBarMaximum - position);
}

// Channel 9 gives status 0xB9. Nothing checks the ranges: a channel above 15 or a value above 255
// is cut to a byte without notice.
Bytes ControlChange(int channel, int controller, int value) {
    return {static_cast<std::uint8_t>(kControlChangeStatus + channel),
            static_cast<std::uint8_t>(controller), static_cast<std::uint8_t>(value)};
}

} // namespace xg
