// SPDX-License-Identifier: GPL-3.0-or-later
// The .syx reader on any bytes: an error, or messages that are the file's
// bytes exactly, each a whole system exclusive message; and what they hold
// for the display.

#include "files/syx_file.h"
#include "fuzz_check.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const xg::ByteView bytes(data, size);
    const files::Result<std::vector<xg::Bytes>> split = files::SplitSysEx(bytes);
    if (!split.ok()) {
        FUZZ_CHECK(split.error().offset < static_cast<qint64>(size));
        FUZZ_CHECK(!files::ErrorText(split.error(), settings::Language::Japanese).isEmpty());
        return 0;
    }
    const std::vector<xg::Bytes>& messages = split.value();
    for (const xg::Bytes& message : messages) {
        FUZZ_CHECK(message.size() >= 2 && message.front() == 0xF0 && message.back() == 0xF7);
        FUZZ_CHECK(std::all_of(message.begin() + 1, message.end() - 1,
                               [](std::uint8_t byte) { return byte < 0x80; }));
    }
    // Written back, the messages are the file.
    const xg::Bytes again = files::SyxFileBytes(messages);
    FUZZ_CHECK(std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()));

    const files::Result<files::DisplayContent> content = files::DisplayContentOf(messages);
    if (content.ok()) {
        FUZZ_CHECK(content.value().picture || content.value().letters);
        FUZZ_CHECK(content.value().otherMessages < static_cast<int>(messages.size()));
    }
    return 0;
}
