// SPDX-License-Identifier: GPL-3.0-or-later
// The Data.ini reader and writer on any file content: reading never fails,
// a value read is at most 254 bytes, and writing one of the program's own
// settings with a value the file can hold gives exactly that value back
// and leaves another setting as it was.

#include "fuzz_check.h"
#include "settings/ini.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace {

// The sections and keys the program uses, in other cases and with blanks
// too, as a hand may write them, and two it does not.
constexpr std::array<std::pair<const char*, const char*>, 10> kNames{{
    {"MIDI", "Devs"},
    {"MIDI", "Mtun"},
    {"MIDI", "Device"},
    {"Zunovar", "Preview"},
    {"Zunovar", "Keep"},
    {"zunovar", "INTERVAL"},
    {" Zunovar ", "Pacing"},
    {"Zunovar", "StatusBar"},
    {"", ""},
    {"A=B", "[C]"},
}};

bool CanHold(const std::string& value) {
    return value.size() <= static_cast<std::size_t>(ini::kMaxValueBytes) &&
           value.find_first_of("\r\n") == std::string::npos &&
           (value.empty() || (value.front() != ' ' && value.front() != '\t' &&
                              value.back() != ' ' && value.back() != '\t'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto& [section, key] = kNames[input.ConsumeIntegralInRange<std::size_t>(0, 9)];
    const auto& [otherSection, otherKey] = kNames[input.ConsumeIntegralInRange<std::size_t>(0, 9)];
    const std::string value = input.ConsumeRandomLengthString(300);
    const std::string rest = input.ConsumeRemainingBytesAsString();
    const QByteArray content(rest.data(), static_cast<qsizetype>(rest.size()));

    const QByteArray before = ini::ReadProfileString(content, section, key);
    FUZZ_CHECK(before.size() <= ini::kMaxValueBytes);
    const QByteArray otherBefore = ini::ReadProfileString(content, otherSection, otherKey);

    const QByteArrayView written(value.data(), static_cast<qsizetype>(value.size()));
    const QByteArray updated = ini::WriteProfileString(content, section, key, written);
    // Names with brackets or "=" cannot be written back as names.
    const auto plain = [](const char* name) {
        return std::string_view(name).find_first_of("[]=") == std::string_view::npos;
    };
    if (!CanHold(value) || !plain(section) || !plain(key)) {
        return 0;
    }
    FUZZ_CHECK(ini::ReadProfileString(updated, section, key) == written);
    const bool same = ini::ReadProfileString("[" + QByteArray(section) + "]\n" + key + "=x",
                                             otherSection, otherKey) == "x";
    if (!same) {
        FUZZ_CHECK(ini::ReadProfileString(updated, otherSection, otherKey) == otherBefore);
    }
    return 0;
}
