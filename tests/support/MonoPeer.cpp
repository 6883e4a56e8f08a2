/*
 * Compiles a small C# program with Mono on first use and runs it through the shell to read and
 * write files. Every query goes through state(), which does the set-up once and keeps either the
 * path of the program or the reason it could not be built. Callers check available() first, since
 * run() does not check it.
 */
#include "support/MonoPeer.h"

#include <cstdlib>
#include <mutex>
#include <string_view>

#include "support/TestWorld.h"

namespace testing_support {
namespace {

struct PeerState {
    bool ready = false;
    std::string reason;
    std::filesystem::path exe;
};

std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// At namespace scope because an atexit handler takes no arguments.
std::filesystem::path g_peerDir;

void removePeerDir() {
    std::error_code ec;
    std::filesystem::remove_all(g_peerDir, ec);
}

PeerState& state() {
    static PeerState s;
    static std::once_flag once;
    std::call_once(once, [] {
        if (runCommand("command -v mcs && command -v mono").exitCode != 0) {
            s.reason =
                "Mono is not installed (mcs and mono from mono-mcs and mono-runtime; scripts/setup installs them): "
                "skipping the interop test against Mono's binary formatter";
            // A normal return completes the call_once, so a failed set-up is remembered and not
            // tried again by later tests.
            return;
        }
        const std::filesystem::path source =
            std::filesystem::path(VELSTRAND_FIXTURES_DIR).parent_path() / "support" / "NrbfPeer.cs";
        g_peerDir = TestWorld::makeTempDir("velstrand-monopeer");
        // Registered before the compile, so the folder goes away at exit even if mcs fails.
        std::atexit(removePeerDir);
        s.exe = g_peerDir / "NrbfPeer.exe";
        const RunResult r = runCommand("mcs -nologo -out:" + quoted(s.exe) + " " + quoted(source));
        if (r.exitCode != 0) {
            s.reason = "the Mono peer did not compile: " + r.output;
            return;
        }
        s.ready = true;
    });
    return s;
}

}  // namespace

bool MonoPeer::available() { return state().ready; }

bool MonoPeer::required() {
    const char* ci = std::getenv("CI");
    // Only the exact text counts: CI=1 does not make the peer required.
    return ci && std::string_view(ci) == "true";
}

const std::string& MonoPeer::skipReason() { return state().reason; }

RunResult MonoPeer::run(const std::string& args) { return runCommand("mono " + quoted(state().exe) + " " + args); }

std::string MonoPeer::read(const std::filesystem::path& file) {
    // The exit code is dropped here, so a failed read shows only in the returned text.
    std::string out = run("read " + quoted(file)).output;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

}  // namespace testing_support
