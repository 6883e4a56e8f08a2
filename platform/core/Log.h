#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

struct LogWriter;

/// Writes one line to the debug log: `velstrand.log` in the data folder when one is open, every active
/// `LogCapture`, and stderr while the terminal shows everything (see setTerminalShowsEverything).
/// Safe from any thread. Lines logged before the first log file opens (while the data folder and the
/// preference store are set up) are kept, up to kEarlyLogLines, and written at the top of that file.
void log(std::string_view line);
/// A line about something that went wrong and that the person running the game should see (a file
/// that cannot be written, designer data that does not load): logged, and always on stderr.
void warn(std::string_view line);
/// A line written for the person at the terminal (progress of a headless run, its result): logged,
/// and always on stderr.
void tell(std::string_view line);

/// Largest size of one run's log file; a file also stays under an eighth of the space its folder had
/// free when it was opened, so that rotated logs never crowd out the saves.
inline constexpr std::uintmax_t kLogFileCapBytes = std::uintmax_t{1024} * 1024;
inline constexpr std::size_t kEarlyLogLines = 200;

template <class... Args>
void logf(fmt::format_string<Args...> format, Args&&... args) {
    log(fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void warnf(fmt::format_string<Args...> format, Args&&... args) {
    warn(fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void tellf(fmt::format_string<Args...> format, Args&&... args) {
    tell(fmt::format(format, std::forward<Args>(args)...));
}

/// Opens (appends to) the log file; an empty path closes it. The file takes at most `capBytes` more.
void setLogFile(const std::filesystem::path& path, std::uintmax_t capBytes = kLogFileCapBytes);
/// Starts a run's own log file: `file` is renamed to `file.1` (`file.1` to `file.2` ..., keeping
/// `keepRuns` files in all, the oldest dropped) and a new `file` is opened for this run alone. The
/// rotation holds a lock (`file.lock`), so instances starting together on one folder each get a file
/// of their own; a run still writing when a later one starts goes on in its renamed file. Answers false
/// (and logs why) when the file cannot be opened; the log then goes to stderr only. Once the file holds
/// `capBytes` (or the free-space share above) one line says so and later lines go to stderr only.
bool startRunLog(const std::filesystem::path& file, int keepRuns = 5, std::uintmax_t capBytes = kLogFileCapBytes);
/// One log line standing for a text that came from outside (a downloaded document): its size and its
/// first `lines` lines (each cut at 160 characters, control characters written as \xNN), so a large or
/// hostile body never lands in the log whole.
std::string textSummary(std::string_view text, std::size_t lines = 3);
/// Turns the stderr copy of the log on or off (tests keep their output quiet).
void setLogToStderr(bool enabled);
/// Whether stderr gets every line (the default, and `velstrand --verbose`) or only warnings and the
/// lines told to the terminal (a plain run of the game: its log file keeps the rest).
void setTerminalShowsEverything(bool everything);
/// Number of lines logged since the process started.
std::size_t logLineCount();

/// Collects every log line written while it lives, for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view exactLine) const;
    bool containsSubstring(std::string_view text) const;
    void clear();

private:
    friend struct LogWriter;
    void append(std::string_view line);
    std::vector<std::string> m_lines;
};

}  // namespace engine
