#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "soak/SoakCheck.h"

namespace soak {

struct SoakOptions {
    double seconds = 3600.0;  ///< simulated seconds of play
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;  ///< the run's persistent data folder; it should start empty
    std::string startScene = "MainMenu";
    double memoryEvery = 10.0;   ///< simulated seconds between resident-memory samples
    bool offline = false;        ///< the network counts as not reachable (no ads)
    bool printLevels = true;     ///< a line on stdout as each level ends
    int restartEvery = 3;        ///< every so many level starts, one is restarted from the pause menu (0: never)
    double restartAfter = 10.0;  ///< simulated seconds into that level
};

struct SoakResult {
    SoakFigures figures;
    nlohmann::json bot;  ///< the bot's action counts
    std::string error;   ///< designer data that failed during the run; empty when none
};

/// Plays `seconds` of simulated time headless from `startScene`: the autoplay bot starts the game in
/// the main menu, plays each level and takes the next level after a success (restart after a failure);
/// in the level selection the harness presses the button of the level after the last one (round the
/// table, so every level comes again), and every `restartEvery`
/// levels it restarts one from the pause menu `restartAfter` seconds in. At every scene load it takes
/// the world's census, and it samples the resident memory every `memoryEvery` seconds and at every
/// level start. The world is gone when this returns, so a leak check may follow.
SoakResult runSoak(const SoakOptions& options);

}  // namespace soak
