#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool toStderr = true;
    std::size_t count = 0;
    std::vector<LogCapture*> captures;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void log(std::string_view line) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    ++s.count;
    if (s.toStderr) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
    if (s.file.is_open()) {
        s.file << line << '\n';
        s.file.flush();
    }
    for (LogCapture* c : s.captures) c->append(line);
}

void setLogFile(const std::filesystem::path& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (!path.empty()) s.file.open(path, std::ios::app);
}

void setLogToStderr(bool enabled) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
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
