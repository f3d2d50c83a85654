// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "midi/bytes.h"

#include <vector>

namespace xg {

// The MIDI messages in a buffer, each whole and on its own, for a MIDI
// system that carries one message an event and takes neither running
// status nor real-time bytes inside other messages (JACK):
// - a status byte and its data bytes (two for most channel messages, one
//   for program change, channel pressure, F1 and F3, none for F6); a
//   system exclusive message runs from F0 to its F7, or up to the next
//   status byte when it lacks one;
// - data bytes that go on after a whole channel message (running status)
//   make further messages of that status, which is written out for each;
// - a real-time byte (F8 to FF) is a message of its own; one inside a
//   message that is not yet whole comes before that message, as a receiver
//   reading the bytes one by one takes it.
// Data bytes with neither a status byte nor running status before them
// stay together as they came, and so does a message the buffer cuts off.
std::vector<Bytes> SplitMessages(ByteView bytes);

} // namespace xg
