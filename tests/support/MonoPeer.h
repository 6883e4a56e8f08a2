#pragma once

#include <filesystem>
#include <string>

#include "support/RunCommand.h"

namespace testing_support {

/// Mono's binary formatter as a reference peer for the save files (NrbfPeer.cs, compiled with mcs
/// once per test program and run with mono). Tests use VELSTRAND_REQUIRE_MONO_PEER().
class MonoPeer {
public:
    /// True once the peer is compiled; compiles it at the first call.
    static bool available();
    /// True under CI=true, where scripts/setup has installed Mono: a missing peer is then a broken
    /// set-up, not a reason to skip (a skipped test would count as passed).
    static bool required();
    /// Why the peer is not available (Mono missing, or the compile failed with its output).
    static const std::string& skipReason();

    /// Runs the peer: "write-level FILE STARS HIGHSCORE LEVELS FIRST", "write-player FILE L H XP S",
    /// "write-foreign FILE" or "read FILE" (prints one line describing the object).
    static RunResult run(const std::string& args);
    /// The line `read FILE` prints, without the line break.
    static std::string read(const std::filesystem::path& file);
};

}  // namespace testing_support

/// Skips the rest of the test where the Mono peer is missing; fails it instead under CI=true.
#define VELSTRAND_REQUIRE_MONO_PEER()                                                                   \
    do {                                                                                                \
        if (!::testing_support::MonoPeer::available()) {                                                \
            if (::testing_support::MonoPeer::required()) {                                              \
                FAIL() << "CI=true needs the Mono peer: " << ::testing_support::MonoPeer::skipReason(); \
            }                                                                                           \
            GTEST_SKIP() << ::testing_support::MonoPeer::skipReason();                                  \
        }                                                                                               \
    } while (false)
