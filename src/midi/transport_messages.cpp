// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/transport_messages.h"

namespace xg {

Bytes ToStartOfSong(bool playing) {
    return playing ? Bytes{kStop, kStart} : Bytes{kStart, kStop};
}

Bytes StopSong() {
    return {kStop};
}

// Continue, not Start: playing resumes where it stopped rather than from the top.
Bytes PlaySong() {
    return {kContinue};
}

} // namespace xg
