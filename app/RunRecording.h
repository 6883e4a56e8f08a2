#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/input/InputTape.h"

namespace app {

/// The file `--record` writes and `--replay` reads: a run's options (seed, scene, run length, ...), its
/// play script, and its input tape. With these a replay takes the same steps as the recorded run.
///
///   {"velstrand_recording": 1, "options": {...}, "script": [...] | null, "input": {...}}
///
/// The data folder is not part of it: a replay starts from the data folder it is given.
struct RunRecording {
    static constexpr int kVersion = 1;

    nlohmann::json options = nlohmann::json::object();
    nlohmann::json script;  ///< the play script's entries; null for a run without one
    engine::input::InputTape tape;

    /// Throws engine::LoadError naming the file and what is wrong with it.
    static RunRecording load(const std::filesystem::path& file);
    /// Writes the file atomically; false (logged) when it cannot be written.
    bool save(const std::filesystem::path& file) const;

    /// The JSON of a play-script file as the script reader reads it (comments allowed); throws
    /// engine::LoadError when it cannot be read.
    static nlohmann::json readScript(const std::filesystem::path& file);
};

}  // namespace app
