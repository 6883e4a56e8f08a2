/*
 * Saves and loads the file that lets a run be repeated: its options, script and input tape under a
 * version number. Loading checks the outer shape and leaves the tape to its own reader and the
 * options to the caller.
 */
#include "app/RunRecording.h"

#include <fstream>

#include "platform/core/LoadError.h"
#include "platform/core/Paths.h"

namespace app {

RunRecording RunRecording::load(const std::filesystem::path& file) {
    const std::optional<std::string> text = engine::Paths::readFile(file);
    if (!text) throw engine::LoadError(file.string() + ": recording not found");
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& e) {
        throw engine::LoadError(file.string() + ": malformed JSON: " + e.what());
    }
    if (!j.is_object() || !j.contains("velstrand_recording")) {
        throw engine::LoadError(file.string() + ": not a recording (written by velstrand --record)");
    }
    // Compared before the other parts are read, so a file of another version is reported as that
    // and not as a missing part.
    if (j["velstrand_recording"] != kVersion) {
        throw engine::LoadError(file.string() + ": a recording of another version (" + j["velstrand_recording"].dump() +
                                "; this build reads " + std::to_string(kVersion) + ")");
    }
    if (!j.contains("options") || !j["options"].is_object()) throw engine::LoadError(file.string() + ": \"options\" must be an object");
    if (!j.contains("input")) throw engine::LoadError(file.string() + ": \"input\" is missing");
    RunRecording r;
    r.options = j["options"];
    // A file without "script" gives null, the same as a run that had none.
    r.script = j.value("script", nlohmann::json());
    r.tape = engine::input::InputTape::fromJson(j["input"], file.string());
    return r;
}

bool RunRecording::save(const std::filesystem::path& file) const {
    const nlohmann::json j{{"velstrand_recording", kVersion}, {"options", options}, {"script", script}, {"input", tape.toJson()}};
    return engine::Paths::writeFileAtomically(file, j.dump(1) + "\n");
}

// Returns the raw JSON instead of a PlayScript, so that the same entries can be run now and stored
// in a recording for the replay.
nlohmann::json RunRecording::readScript(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw engine::LoadError(file.string() + ": script file not found");
    try {
        return nlohmann::json::parse(in, nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        throw engine::LoadError(file.string() + ": malformed JSON: " + e.what());
    }
}

}  // namespace app
