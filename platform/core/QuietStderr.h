#pragma once

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

/// Silences the process's stderr while it lives (on every thread). Opening a sound device or a
/// display makes ALSA, OpenAL Soft and the display libraries print lines of their own on machines
/// without one; the engine's one-line message says what matters. Keep the scope to that one call.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_saved >= 0 && devNull >= 0) ::dup2(devNull, STDERR_FILENO);
        if (devNull >= 0) ::close(devNull);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_saved = -1;
};

}  // namespace engine
