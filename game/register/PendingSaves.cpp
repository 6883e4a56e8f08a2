/*
 * Remembers every player profile as a scene load leaves it, and on entering the background decides
 * what still needs writing. Level progress is compared with its file as serialized bytes. A
 * profile is compared by value, first with its snapshot and then with its file, and is written
 * only when it differs from both.
 */
#include "game/register/PendingSaves.h"

#include <optional>
#include <string>

#include "game/progression/LevelData.h"
#include "game/progression/LevelManager.h"
#include "game/progression/Player.h"
#include "game/progression/PlayerData.h"
#include "game/progression/SaveFiles.h"
#include "game/progression/SaveSystem.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace game {
namespace {

void profilesOf(engine::World& world, std::vector<Player*>& out) {
    for (engine::SceneObject* root : world.roots()) root->getComponentsInChildren<Player>(out, true);
}

// Stamina is compared exactly, so even the smallest change counts as a difference.
bool sameValues(const Player& p, int level, int health, int xp, float stamina) {
    return p.level == level && p.health == health && p.xp == xp && p.stamina == stamina;
}

}  // namespace

void PendingSaves::onSceneLoaded(engine::World& world) {
    // Snapshots of the previous load are dropped, so later comparisons start from the values found
    // now.
    m_shown.clear();
    std::vector<Player*> players;
    profilesOf(world, players);
    for (Player* p : players) m_shown.push_back({engine::Ref<Player>(p), p->level, p->health, p->xp, p->stamina});
}

void PendingSaves::onEnterBackground(engine::World& world) {
    if (LevelManager::ins) {
        LevelManager& m = *LevelManager::ins;
        // The record is filled from the live manager only to get the bytes a save would hold. A
        // file that cannot be read counts as different and leads to a save.
        LevelData now;
        now.Stars = m.Stars;
        now.highScore = m.highScore;
        now.Levels = m.Levels;
        now.IsGameStartedFirstTime = m.IsGameStartedFirstTime;
        const std::optional<std::string> stored = readSaveFile(world.dataDir() / "LevelData.dat");
        if (!stored || *stored != now.serialize()) m.Save();
    }
    for (const Shown& s : m_shown) {
        // The reference is empty once its player is gone, and then there are no values left to
        // save.
        if (!s.player) continue;
        const Player& p = *s.player;
        if (sameValues(p, s.level, s.health, s.xp, s.stamina)) continue;  // untouched since its scene loaded
        // Read again for each changed profile, because an earlier turn of this loop may have
        // replaced the file. If xp was 10 at load and is 25 now, a file with 25 is left alone and
        // one with 10 is rewritten, as is a file that holds no record.
        const std::optional<std::string> stored = readSaveFile(world.dataDir() / "player.dat");
        const std::optional<PlayerData> saved = stored ? PlayerData::deserialize(*stored) : std::nullopt;
        if (saved && sameValues(p, saved->level, saved->health, saved->xp, saved->stamina)) continue;  // saved already
        SaveSystem::SavePlayer(p);
    }
}

}  // namespace game
