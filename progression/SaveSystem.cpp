/*
 * Connects the profile record to its file: each save or load works out the path, then goes through
 * PlayerData for the format and the save file helpers for the disk.
 */
#include "progression/SaveSystem.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "progression/PlayerData.h"
#include "progression/SaveFiles.h"

namespace game {

std::string SaveSystem::path;

void SaveSystem::setPath() {
    engine::World* w = engine::World::current();
    // Without a current world the path is relative to the working directory.
    path = w ? (w->dataDir() / "player.dat").string() : std::string("player.dat");
}

bool SaveSystem::SavePlayer(const Player& player) {
    setPath();
    return writeSaveFile(path, PlayerData(player).serialize());
}

std::optional<PlayerData> SaveSystem::LoadPlayer() {
    setPath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        engine::log("Save file not found in " + path);
        return std::nullopt;
    }
    const std::optional<std::string> bytes = readSaveFile(path);
    if (!bytes) return std::nullopt;
    return PlayerData::deserialize(*bytes);
}

}  // namespace game
