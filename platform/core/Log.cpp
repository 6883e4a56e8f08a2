/*
 * Passes each logged line to stderr, the log file and the active captures in one step under a
 * single mutex. `log`, `warn` and `tell` differ just in the kind they hand to `LogWriter::write`,
 * while `setLogFile` and `startRunLog` exchange the file beneath it. Lines that arrive before the
 * first file opens wait in memory and go through the same size check once it does. At the cap the
 * file is closed with a note, and the other outputs carry on.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/core/LogText.h"

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    // Built when a file opens, because each size check reserves room for it.
    std::string capNote;
    std::uintmax_t written = 0;
    std::uintmax_t cap = 0;
    bool toStderr = true;
    bool terminalShowsEverything = true;
    // Stays true once set, so lines logged after a file was closed are not buffered again.
    bool fileOpenedOnce = false;
    std::size_t count = 0;
    std::vector<std::string> early;
    // Not owned: a capture adds itself in its constructor and removes itself in its destructor.
    std::vector<LogCapture*> captures;
};

LogState& state() {
    // Created on first use, so logging also works during the static initialisation of other files.
    static LogState s;
    return s;
}

// The cap of a file opened in `folder`: the fixed cap, or an eighth of the folder's free space when
// that is less, so a small data folder keeps room for the preference store and the save files.
std::uintmax_t capFor(const std::filesystem::path& file, std::uintmax_t capBytes) {
    std::error_code ec;
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    // If the free space cannot be determined, the fixed cap applies. With 4 MiB free, an eighth is
    // 512 KiB, which wins over a cap of 1 MiB.
    const std::filesystem::space_info space = std::filesystem::space(folder, ec);
    if (ec || space.available == static_cast<std::uintmax_t>(-1)) return capBytes;
    return std::min(capBytes, space.available / 8);
}

// With the mutex held: one line into the open file, as long as it and the closing note fit under the cap.
void writeToFile(LogState& s, std::string_view line) {
    if (!s.file.is_open()) return;
    const std::uintmax_t size = line.size() + 1;
    // With a cap of 1000 and a note of 99 characters, a line of 50 characters still fits after 849
    // bytes: 849 + 51 + 100 = 1000. One byte later the note is written instead and the file
    // closes; if even the note does not fit, it is left out of the file.
    if (s.written + size + s.capNote.size() + 1 > s.cap) {
        if (s.written + s.capNote.size() + 1 <= s.cap) s.file << s.capNote << '\n';
        s.file.close();
        if (s.toStderr) std::fprintf(stderr, "%s\n", s.capNote.c_str());
        return;
    }
    s.file << line << '\n';
    // Flushed after each line, so what was logged before a crash of the process is not lost in the
    // stream's buffer.
    s.file.flush();
    s.written += size;
}

// With the mutex held: after a file opened, the lines logged before the first one.
void opened(LogState& s, const std::filesystem::path& path, std::uintmax_t cap, std::uintmax_t existing) {
    // The note, the cap and the count must be set before the early lines are written, since
    // `writeToFile` uses them. If the early lines reach the cap, the rest find the file closed and
    // are skipped.
    s.capNote =
        fmt::format("Log: {} reached its size limit of {} bytes; later lines go to stderr only", path.string(), cap);
    s.cap = cap;
    s.written = existing;
    if (!s.fileOpenedOnce) {
        s.fileOpenedOnce = true;
        for (const std::string& line : s.early) writeToFile(s, line);
        s.early.clear();
        s.early.shrink_to_fit();
    }
}

}  // namespace

enum class Kind { Detail, ForTheTerminal };

// `LogCapture` names this struct as a friend, which lets `write` reach its private `append`.
struct LogWriter {
    static void write(std::string_view line, Kind kind);
};

void LogWriter::write(std::string_view line, Kind kind) {
    LogState& s = state();
    // Held to the end of the function. The mutex is not recursive, so nothing called from here may
    // log.
    std::lock_guard lock(s.mutex);
    ++s.count;
    if (s.toStderr && (s.terminalShowsEverything || kind == Kind::ForTheTerminal)) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
    if (s.file.is_open()) {
        writeToFile(s, line);
    } else if (!s.fileOpenedOnce && s.early.size() < kEarlyLogLines) {
        s.early.emplace_back(line);
    }
    for (LogCapture* c : s.captures) c->append(line);
}

void log(std::string_view line) { LogWriter::write(line, Kind::Detail); }
void warn(std::string_view line) { LogWriter::write(line, Kind::ForTheTerminal); }
void tell(std::string_view line) { LogWriter::write(line, Kind::ForTheTerminal); }

void setLogFile(const std::filesystem::path& path, std::uintmax_t capBytes) {
    const std::uintmax_t cap = path.empty() ? 0 : capFor(path, capBytes);
    std::error_code ec;
    // A missing file sets `ec` and counts as empty. With 300 bytes already present and a cap of
    // 1000, the file may grow to 1300.
    const std::uintmax_t existing = path.empty() ? 0 : std::filesystem::file_size(path, ec);
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (path.empty()) return;
    s.file.clear();
    s.file.open(path, std::ios::app);
    // Appending to an older file: the cap bounds what this run adds to it.
    if (s.file.is_open()) opened(s, path, ec ? cap : existing + cap, ec ? 0 : existing);
}

bool startRunLog(const std::filesystem::path& file, int keepRuns, std::uintmax_t capBytes) {
    namespace fs = std::filesystem;
    auto numbered = [&](int n) {
        fs::path p = file;
        p += "." + std::to_string(n);
        return p;
    };
    // The lock has a file of its own because the log file is renamed during the rotation. If it
    // cannot be opened, the rotation goes ahead without a lock.
    fs::path lockFile = file;
    lockFile += ".lock";
    const int lockFd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd >= 0) {
        while (::flock(lockFd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    std::error_code ec;
    // For `keepRuns` 5, `.4` is removed, then `.3`, `.2` and `.1` move up by one, and the last run
    // becomes `.1`. Going from the highest number down keeps a rename from overwriting a file not
    // yet moved. Errors are ignored because early runs lack some of these files.
    fs::remove(numbered(std::max(1, keepRuns - 1)), ec);
    for (int n = std::max(1, keepRuns - 1) - 1; n >= 1; --n) fs::rename(numbered(n), numbered(n + 1), ec);
    if (keepRuns > 1) {
        fs::rename(file, numbered(1), ec);
    } else {
        fs::remove(file, ec);
    }
    bool ok = false;
    // Measured after the oldest log is gone, so its space already counts as free.
    const std::uintmax_t cap = capFor(file, capBytes);
    {
        LogState& s = state();
        std::lock_guard lock(s.mutex);
        if (s.file.is_open()) s.file.close();
        s.file.clear();
        s.file.open(file, std::ios::out | std::ios::trunc);
        ok = s.file.is_open();
        if (ok) opened(s, file, cap, 0);
    }
    // Kept until the new file exists, so a waiting instance renames that file instead of opening
    // the same name.
    if (lockFd >= 0) ::close(lockFd);  // closing releases the lock
    // Must come after the block above has released the mutex, because `warnf` locks it again.
    if (!ok) warnf("Log: cannot write {}; the log goes to stderr only", file.string());
    return ok;
}

// Blank lines are skipped and not counted: "a", an empty line and "b" give `4 bytes; first lines:
// a | b`. The cut at 160 applies before escaping, so the escaped form can be longer.
std::string textSummary(std::string_view text, std::size_t lines) {
    constexpr std::size_t kLineChars = 160;
    std::string out = fmt::format("{} bytes", text.size());
    std::size_t shown = 0, pos = 0;
    while (shown < lines && pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = end + 1;
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        out += shown == 0 ? "; first lines: " : " | ";
        out += escapeForLog(line.substr(0, kLineChars));  // remote text: no control character reaches a terminal
        if (line.size() > kLineChars) out += "...";
        ++shown;
    }
    // Tells the reader that text remains after the last line looked at.
    if (pos < text.size()) out += " ...";
    return out;
}

void setLogToStderr(bool enabled) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

void setTerminalShowsEverything(bool everything) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.terminalShowsEverything = everything;
}

std::size_t logLineCount() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.count;
}

LogCapture::LogCapture() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::erase(s.captures, this);
}

std::vector<std::string> LogCapture::lines() const {
    // Returns a copy made under the lock, as other threads may be appending.
    std::lock_guard lock(state().mutex);
    return m_lines;
}

bool LogCapture::contains(std::string_view exactLine) const {
    std::lock_guard lock(state().mutex);
    return std::find(m_lines.begin(), m_lines.end(), exactLine) != m_lines.end();
}

bool LogCapture::containsSubstring(std::string_view text) const {
    std::lock_guard lock(state().mutex);
    return std::any_of(m_lines.begin(), m_lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

void LogCapture::clear() {
    std::lock_guard lock(state().mutex);
    m_lines.clear();
}

// Takes no lock itself, because `LogWriter::write` calls it with the mutex held.
void LogCapture::append(std::string_view line) { m_lines.emplace_back(line); }

}  // namespace engine
