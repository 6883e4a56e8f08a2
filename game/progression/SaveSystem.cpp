/*
 * Turns a player into bytes and writes them to the profile file, and turns that file back into a
 * record. Both directions first recompute the shared path and then go through the save-file
 * helpers. A load that finds an unusable file sets it aside before it answers none.
 */
#include "game/progression/SaveSystem.h"

#include <filesystem>

#include "game/progression/PlayerData.h"
#include "game/progression/SaveFiles.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace game {

std::string SaveSystem::path;

void SaveSystem::setPath() {
    engine::World* w = engine::World::current();
    // With no current world the name is relative, so the file belongs to the process's working
    // directory.
    path = w ? (w->dataDir() / "player.dat").string() : std::string("player.dat");
}

bool SaveSystem::SavePlayer(const Player& player) {
    setPath();
    return writeSaveFile(path, PlayerData(player).serialize());
}

std::optional<PlayerData> SaveSystem::LoadPlayer() {
    setPath();
    // With an error code `exists` does not throw; a query that fails counts as a missing file.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        engine::log("Save file not found in " + path);
        return std::nullopt;
    }
    SaveFileRead file = inspectSaveFile(path);
    std::optional<PlayerData> data = file.bytes ? PlayerData::deserialize(*file.bytes) : std::nullopt;
    if (!data) {
        // Bytes without a record mean that the content is bad; no bytes mean that the read failed
        // and brought its own reason.
        const std::string problem =
            file.bytes ? "it does not hold a PlayerData record: damaged, cut short or another file" : file.problem;
        keepDamagedSave(path, problem, "the profile keeps the values it shows; Save writes a new file");
    }
    return data;
}

}  // namespace game
