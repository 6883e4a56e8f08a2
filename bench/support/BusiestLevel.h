#pragma once

// The heaviest level of the game scene at its busiest moment, for the level-frame and frame-budget
// benchmarks. The level is chosen from GameManager's level table as it stands in assets/, so the
// benchmarks follow the levels designers add: the one whose content holds the most enemies (enemies
// placed in it, prepared for its activators, and those its spawners create), ties going to the later
// level. Its busiest moment: the briefing confirmed, every activator's enemies switched on, every
// spawner fired once, every sleeping sentry woken, and every enemy told where the player is, then a
// few seconds of play so that the chase and the first attacks are under way. The player cannot die,
// so the fight goes on for as long as a benchmark runs.

#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/enemies/AIController.h"
#include "game/enemies/ActiveEnemyAfterTime.h"
#include "game/enemies/EnemyShipAttack.h"
#include "game/enemies/EnemySpawn.h"
#include "game/enemies/NPC_Enabler.h"
#include "game/enemies/Spawner.h"
#include "game/level/GameManager.h"
#include "game/level/PrefKeys.h"
#include "game/menus/UIManager.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/packages/character/Health.h"
#include "platform/web/Web.h"

namespace bench_support {

struct LevelChoice {
    int level = 0;         ///< 1-based, as in "CurrentLevel"; 0 when the scene has no level table
    int enemies = 0;       ///< enemies its content holds or spawns
    std::string describe;  ///< "level 7 (42 enemies)"
};

namespace detail {

inline bool isEnemy(const engine::SceneObject& o) {
    return o.getComponent<game::AIController>() || o.getComponent<game::EnemyShipAttack>();
}

/// Enemies in `root`'s hierarchy, inactive ones included, plus one creation of each spawner's template.
inline int enemiesUnder(const engine::SceneObject& root) {
    int n = isEnemy(root) ? 1 : 0;
    if (auto* s = root.getComponent<game::Spawner>(); s && s->prefabToSpawn) n += enemiesUnder(*s->prefabToSpawn);
    if (auto* s = root.getComponent<game::EnemySpawn>(); s && s->prefabToSpawn) n += enemiesUnder(*s->prefabToSpawn);
    for (const engine::Transform* child : root.transform().children()) n += enemiesUnder(child->object());
    return n;
}

template <class T, class Fn>
void forEachUnder(engine::SceneObject& root, Fn&& fn) {
    std::vector<T*> found;
    root.getComponentsInChildren<T>(found, true);
    for (T* c : found) fn(*c);
}

}  // namespace detail

/// Loads "MainScene" into `world` and picks the level with the most enemies from its level table.
/// The network is reported unreachable from here on: frames time the game, not downloads.
inline LevelChoice heaviestLevel(engine::World& world) {
    if (auto* web = world.service<engine::web::Web>()) web->setOffline(true);
    world.prefs().setInt(game::keys::kCurrentLevel, 1);
    world.loadSceneNow("MainScene");
    LevelChoice best;
    game::GameManager* gm = game::GameManager::ins.get();
    if (!gm) return best;
    for (std::size_t i = 0; i < gm->levels.size(); ++i) {
        const game::Levels& l = gm->levels[i];
        std::vector<const engine::SceneObject*> content;
        if (l.item) content.push_back(l.item.get());
        if (l.hasEvent) {
            for (const engine::BoundEvent::Call& call : l.EventLevelStart.calls()) {
                if (call.builtin == engine::BoundEvent::Builtin::SetActive && call.object)
                    content.push_back(call.object.get());
            }
        }
        int enemies = 0;
        for (const engine::SceneObject* root : content) enemies += detail::enemiesUnder(*root);
        if (enemies >= best.enemies) {
            best.level = static_cast<int>(i) + 1;
            best.enemies = enemies;
        }
    }
    best.describe = fmt::format("level {} ({} enemies)", best.level, best.enemies);
    return best;
}

/// Starts `level` of "MainScene" and brings it to its busiest moment (see the top of this file).
/// Answers the live enemies then; `warmUpFrames` frames of 1/60 s are played after the set-up.
inline int startBusiestMoment(engine::World& world, int level, int warmUpFrames = 180) {
    constexpr float kFrame = 1.f / 60.f;
    world.prefs().setInt(game::keys::kCurrentLevel, level);
    world.loadSceneNow("MainScene");
    world.tick(kFrame);
    world.tick(kFrame);
    game::GameManager* gm = game::GameManager::ins.get();
    if (!gm) return 0;
    if (game::UIManager::ins) game::UIManager::ins->Ok();  // the briefing's OK button, where there is one
    world.tick(kFrame);

    engine::SceneObject* player = nullptr;
    if (gm->C_Player >= 0 && gm->C_Player < static_cast<int>(gm->Players.size())) {
        player = gm->Players[static_cast<std::size_t>(gm->C_Player)].player.get();
    }
    if (player) {
        if (auto* health = engine::character::findHealth(*player)) {
            health->maxHealth = 1e9f;
            health->currentHealth = 1e9f;
        }
    }
    for (engine::SceneObject* root : world.roots()) {
        if (!root->activeInHierarchy()) continue;
        detail::forEachUnder<game::ActiveEnemyAfterTime>(*root, [](game::ActiveEnemyAfterTime& a) {
            if (!a.object().activeInHierarchy()) return;
            while (!a.StopEnemies) a.Spawn();
        });
        detail::forEachUnder<game::Spawner>(*root, [](game::Spawner& s) {
            if (s.object().activeInHierarchy()) s.Spawn();
        });
        detail::forEachUnder<game::NPC_Enabler>(*root, [](game::NPC_Enabler& e) {
            if (e.object().activeInHierarchy()) e.HideNPC(true);
        });
    }
    world.tick(kFrame);  // the switched-on enemies and the spawned ones are created
    int live = 0;
    for (engine::SceneObject* root : world.roots()) {
        if (!root->activeInHierarchy()) continue;
        detail::forEachUnder<game::AIController>(*root, [&](game::AIController& ai) {
            if (!ai.isActiveAndEnabled()) return;
            ++live;
            if (player) ai.PassTransform(player->transform());
        });
        detail::forEachUnder<game::EnemyShipAttack>(*root, [&](game::EnemyShipAttack& v) {
            if (!v.isActiveAndEnabled()) return;
            ++live;
            if (player) v.PassTransform(player->transform());
        });
    }
    for (int i = 0; i < warmUpFrames; ++i) world.tick(kFrame);
    return live;
}

}  // namespace bench_support
