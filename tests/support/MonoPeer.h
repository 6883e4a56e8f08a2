#pragma once

#include <filesystem>
#include <string>

#include "support/RunCommand.h"

namespace testing_support {

/// Mono's binary formatter as a reference peer for the save files (NrbfPeer.cs, compiled with mcs
/// once per test program and run with mono). Tests skip with `skipReason()` where Mono is absent.
class MonoPeer {
public:
    /// True once the peer is compiled; compiles it at the first call.
    static bool available();
    /// Why the peer is not available (Mono missing, or the compile failed with its output).
    static const std::string& skipReason();

    /// Runs the peer: "write-level FILE STARS HIGHSCORE LEVELS FIRST", "write-player FILE L H XP S",
    /// "write-foreign FILE" or "read FILE" (prints one line describing the object).
    static RunResult run(const std::string& args);
    /// The line `read FILE` prints, without the line break.
    static std::string read(const std::filesystem::path& file);
};

}  // namespace testing_support
