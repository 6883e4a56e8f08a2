#pragma once

#include <string>

namespace testing_support {

struct RunResult {
    int exitCode = -1;   ///< -1 when the command could not run or was killed by a signal
    std::string output;  ///< stdout and stderr together
};

/// Runs a shell command line and collects what it prints.
RunResult runCommand(const std::string& commandLine);

/// A cache folder for the binary's runs under the temporary folder, so tests never write the user's
/// ~/.cache (created on first use, shared by the runs of one test program).
std::string testCacheDir();

/// Runs the velstrand binary of this build with the given arguments (and `environment`, a prefix
/// such as "SDL_VIDEODRIVER=offscreen" or "env -u DISPLAY"). Its cache goes to testCacheDir(), also with
/// --data-dir, so the runs of a test program build each navigation mesh once. The tests read what a run
/// logs from its output, so it runs with --verbose; `runVelstrandQuietly` runs it as a player does.
inline RunResult runVelstrand(const std::string& args, const std::string& environment = {}) {
    return runCommand("XDG_CACHE_HOME=" + testCacheDir() + " " + environment + (environment.empty() ? "" : " ") +
                      VELSTRAND_BINARY + " --verbose --cache-dir '" + testCacheDir() + "/velstrand' " + args);
}
inline RunResult runVelstrandQuietly(const std::string& args) {
    return runCommand("XDG_CACHE_HOME=" + testCacheDir() + " " + VELSTRAND_BINARY + " --cache-dir '" + testCacheDir() +
                      "/velstrand' " + args);
}

}  // namespace testing_support
