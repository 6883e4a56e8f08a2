#pragma once

// The records the crash-safety writer saves and the test checks: each one names its write number and
// can tell a whole record from a cut or mixed one.

#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace save_records {

inline constexpr const char* kPrefsFile = "prefs.sqlite";
inline constexpr const char* kProgressFile = "progress.dat";
inline constexpr const char* kPrefsKey = "writes";
inline constexpr const char* kPrefsTextKey = "last_write";
// Large enough that a kill often lands while the bytes are being written.
inline constexpr std::size_t kProgressFiller = 48 * 1024;

inline std::string prefsText(long number) { return "write " + std::to_string(number); }

/// "progress N\n", a filler that depends on N, "\nend N\n".
inline std::string progressContent(long number) {
    std::string s = "progress " + std::to_string(number) + "\n";
    s.reserve(s.size() + kProgressFiller + 32);
    for (std::size_t i = 0; i < kProgressFiller; ++i)
        s += static_cast<char>('a' + (i + static_cast<std::size_t>(number)) % 26);
    s += "\nend " + std::to_string(number) + "\n";
    return s;
}

/// The write number of a whole progress record; none for anything else.
inline std::optional<long> progressNumber(std::string_view content) {
    constexpr std::string_view kHead = "progress ";
    if (content.substr(0, kHead.size()) != kHead) return std::nullopt;
    long number = 0;
    const char* first = content.data() + kHead.size();
    if (std::from_chars(first, content.data() + content.size(), number).ec != std::errc{} || number <= 0) {
        return std::nullopt;
    }
    if (content != progressContent(number)) return std::nullopt;
    return number;
}

}  // namespace save_records
