#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

/// Writes one line to the debug log: stderr, `velstrand.log` in the data folder when one is open,
/// and every active `LogCapture`. Safe from any thread.
void log(std::string_view line);

template <class... Args>
void logf(fmt::format_string<Args...> format, Args&&... args) {
    log(fmt::format(format, std::forward<Args>(args)...));
}

/// Opens (appends to) the log file; an empty path closes it.
void setLogFile(const std::filesystem::path& path);
/// Starts a run's own log file: `file` is renamed to `file.1` (`file.1` to `file.2` ..., keeping
/// `keepRuns` files in all, the oldest dropped) and a new `file` is opened for this run alone. The
/// rotation holds a lock (`file.lock`), so instances starting together on one folder each get a file
/// of their own; a run still writing when a later one starts goes on in its renamed file. Answers false
/// (and logs why) when the file cannot be opened; the log then goes to stderr only.
bool startRunLog(const std::filesystem::path& file, int keepRuns = 5);
/// Turns the stderr copy of the log on or off (tests keep their output quiet).
void setLogToStderr(bool enabled);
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
    friend void log(std::string_view line);
    void append(std::string_view line);
    std::vector<std::string> m_lines;
};

}  // namespace engine
