/*
 * Runs shell commands through a pipe, gathering their output until it closes, and keeps one cache
 * folder per test process.
 */
#include "support/RunCommand.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

RunResult runCommand(const std::string& commandLine) {
    RunResult r;
    FILE* p = ::popen((commandLine + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), p)) r.output += buf.data();
    const int status = ::pclose(p);
    // pclose gives a wait status, not an exit code: on Linux an exit with 3 arrives as 768.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string testCacheDir() {
    // Removed when the test program ends.
    struct Folder {
        // The process id keeps test programs that run side by side out of each other's cache.
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("velstrand-test-cache-" + std::to_string(::getpid()));
        Folder() { std::filesystem::create_directories(path); }
        ~Folder() {
            // With an error code the removal does not throw out of the destructor.
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path.string();
}

}  // namespace testing_support
