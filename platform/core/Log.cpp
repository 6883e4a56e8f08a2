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

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool toStderr = true;
    bool terminalShowsEverything = true;
    std::size_t count = 0;
    std::vector<LogCapture*> captures;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

enum class Kind { Detail, ForTheTerminal };

struct LogWriter {
    static void write(std::string_view line, Kind kind);
};

void LogWriter::write(std::string_view line, Kind kind) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    ++s.count;
    if (s.toStderr && (s.terminalShowsEverything || kind == Kind::ForTheTerminal)) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
    if (s.file.is_open()) {
        s.file << line << '\n';
        s.file.flush();
    }
    for (LogCapture* c : s.captures) c->append(line);
}

void log(std::string_view line) { LogWriter::write(line, Kind::Detail); }
void warn(std::string_view line) { LogWriter::write(line, Kind::ForTheTerminal); }
void tell(std::string_view line) { LogWriter::write(line, Kind::ForTheTerminal); }

void setLogFile(const std::filesystem::path& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::app);
}

bool startRunLog(const std::filesystem::path& file, int keepRuns) {
    namespace fs = std::filesystem;
    auto numbered = [&](int n) {
        fs::path p = file;
        p += "." + std::to_string(n);
        return p;
    };
    fs::path lockFile = file;
    lockFile += ".lock";
    const int lockFd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd >= 0) {
        while (::flock(lockFd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    std::error_code ec;
    fs::remove(numbered(std::max(1, keepRuns - 1)), ec);
    for (int n = std::max(1, keepRuns - 1) - 1; n >= 1; --n) fs::rename(numbered(n), numbered(n + 1), ec);
    if (keepRuns > 1) {
        fs::rename(file, numbered(1), ec);
    } else {
        fs::remove(file, ec);
    }
    bool ok = false;
    {
        LogState& s = state();
        std::lock_guard lock(s.mutex);
        if (s.file.is_open()) s.file.close();
        s.file.clear();
        s.file.open(file, std::ios::out | std::ios::trunc);
        ok = s.file.is_open();
    }
    if (lockFd >= 0) ::close(lockFd);  // closing releases the lock
    if (!ok) warnf("Log: cannot write {}; the log goes to stderr only", file.string());
    return ok;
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

void LogCapture::append(std::string_view line) { m_lines.emplace_back(line); }

}  // namespace engine
