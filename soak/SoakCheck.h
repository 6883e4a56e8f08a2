#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"

namespace soak {

/// One level as the soak run saw it: from the game scene's load to the load that replaced it.
struct LevelRecord {
    int level = 0;           ///< 1-based level number
    double startedAt = 0.0;  ///< simulated seconds at the game scene's load
    double seconds = 0.0;    ///< simulated seconds until the next scene load (0 while it runs)
    std::string
        outcome;  ///< "success", "failure", "restart" (from the pause menu), or empty when the run ended inside it
    engine::WorldCensus atStart;      ///< right after the game scene's objects were created
    std::size_t residentAtStart = 0;  ///< bytes
};

/// The census at one arrival in a scene between levels (the level selection).
struct SceneVisit {
    std::string scene;
    double at = 0.0;
    engine::WorldCensus census;
};

struct MemorySample {
    double at = 0.0;           ///< simulated seconds
    std::size_t resident = 0;  ///< bytes
};

/// Everything a soak run measured.
struct SoakFigures {
    std::vector<LevelRecord> levels;
    std::vector<SceneVisit> between;  ///< arrivals in the level selection
    std::vector<MemorySample> memory;
    double simulatedSeconds = 0.0;
};

struct SoakLimits {
    double warmUpSeconds = 300.0;  ///< memory samples before this are warm-up
    double memoryGrowth = 0.10;    ///< largest resident growth over the first sample after warm-up
    bool checkMemory = true;       ///< off under AddressSanitizer, whose quarantine holds freed memory
};

/// The faults the figures show, one line each; empty when the run is sound. From the second level on
/// (the first brings the objects kept across loads to life), the live objects, their components and
/// the event subscriptions must be the same at every level start and at every arrival in the level
/// selection, and the timed routines, delayed calls and what the services hold (bodies, ignored pairs,
/// voices, agents; not their work in flight) may not exceed the second's; the resident
/// memory may not grow by more than the limit over the first sample after warm-up. A run too short to
/// compare (fewer than three level starts, no memory sample after warm-up) is a fault too: it proves
/// nothing.
std::vector<std::string> findFaults(const SoakFigures& figures, const SoakLimits& limits);

/// The first memory sample at or after the warm-up, or null when the run never got there.
const MemorySample* memoryBaseline(const SoakFigures& figures, const SoakLimits& limits);

/// The figures as the soak report writes them (`levels`, `between_levels`, `memory`).
nlohmann::json figuresReport(const SoakFigures& figures, const SoakLimits& limits);

}  // namespace soak
