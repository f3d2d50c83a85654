// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace xg {

// How the value of a controller is entered and shown. These are the values
// the control change panel keeps in CcKind; there is no kind 4.
enum class ValueKind : std::int16_t {
    Plain = 0,   // 0 to 127
    Centred = 1, // -64 to 63, sent as value + 64
    Note = 2,    // a note name and octave
    None = 3,    // nothing to choose; 0 is sent
    Switch = 5,  // on or off
};

inline constexpr int kControllerCount = 128;

// The highest position of the value bar; the value is this minus the
// position, so the top of the bar is the largest value.
inline constexpr int kValueBarMaximum = 127;

// One entry of the controller list: its text, and the kind that choosing it
// sets. Numbers without a name have no kind: choosing them keeps the kind
// in force.
struct ControllerEntry {
    QString text;
    std::optional<ValueKind> kind;
};

// Entry 0 to 127. A named entry is the number left-aligned in four columns
// followed by the name ("0   バンク セレクト MSB", "10  パン ポット",
// "100 RPN LSB"; in English the MIDI standard's names, "0   Bank Select
// MSB"); any other entry is the number alone ("3").
ControllerEntry Controller(int number);

// Which value controls a kind works with: the value box and its bar, or
// the on and off buttons.
struct ValueControls {
    bool valueBar;
    bool onOff;
};
ValueControls EnabledValueControls(ValueKind kind);

// Where choosing a controller of the kind puts the value bar: 127 (value 0)
// for plain and no-value controllers, 63 (value 64) for centred ones, 67
// (note 60) for notes; a switch leaves the bar where it is.
std::optional<int> ResetPosition(ValueKind kind);

// "C 　3": the note's name (letter, a space, then an ideographic space, a
// sharp or a flat; in English "C", "C♯", "E♭") followed at once by its
// octave, note 60 being in octave 3 and note 0 in octave -2.
QString NoteText(int note);

// What the value box shows for the bar at the position: the plain value,
// the centred value or the note; none for the kinds whose box keeps its text.
std::optional<QString> ValueText(ValueKind kind, int position);

// The value that goes out: 127 minus the position, except for a switch,
// which sends 7F when on and 00 when off.
std::uint8_t ValueByte(ValueKind kind, int position, bool on);

// Bn cc vv: the control change for channel 0 to 15, controller and value
// 0 to 127.
Bytes ControlChange(int channel, int controller, int value);

} // namespace xg
