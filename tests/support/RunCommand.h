#pragma once

#include <string>

namespace testing_support {

struct RunResult {
    int exitCode = -1;   ///< -1 when the command could not run or was killed by a signal
    std::string output;  ///< stdout and stderr together
};

/// Runs a shell command line and collects what it prints.
RunResult runCommand(const std::string& commandLine);

/// Runs the velstrand binary of this build with the given arguments.
inline RunResult runVelstrand(const std::string& args, const std::string& environment = {}) {
    return runCommand(environment + (environment.empty() ? "" : " ") + VELSTRAND_BINARY + " " + args);
}

}  // namespace testing_support
