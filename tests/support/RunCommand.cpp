#include "support/RunCommand.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace testing_support {

RunResult runCommand(const std::string& commandLine) {
    RunResult r;
    FILE* p = ::popen((commandLine + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), p)) r.output += buf.data();
    const int status = ::pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace testing_support
