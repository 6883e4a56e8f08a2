#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/level/GameManager.h"
#include "game/level/LevelEvents.h"
#include "game/level/PrefKeys.h"
#include "game/menus/GameEventAsset.h"
#include "game/menus/UIManager.h"
#include "game/player/FlyControllerC.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace level_test {

/// The game's assets and services, with the small game scene of tests/fixtures/level/LevelScene.json
/// loaded as "MainScene" at a chosen stored level. The class-wide counters start from zero.
class LevelTest : public ::testing::Test {
protected:
    LevelTest() : tw(testing_support::TestWorld::Options::game()) {
        game::GameManager::countLevelFail = 0;
        game::GameManager::levelScore = 0;
    }

    /// Stores "CurrentLevel" (unless `storedLevel` is 0: an empty store) and loads the scene; the level
    /// controller runs its first frame in the frame after.
    void start(int storedLevel, bool firstFrame = true) {
        if (storedLevel != 0) tw->prefs().setInt(game::keys::kCurrentLevel, storedLevel);
        const auto file = testing_support::fixture("level/LevelScene.json");
        tw->loadSceneFromJson(tw->assets().readJson(file), "MainScene", file.string());
        if (firstFrame) tw.step(1);
    }

    game::GameManager& gm() { return *game::GameManager::ins; }
    game::UIManager& ui() { return *game::UIManager::ins; }
    /// The flying form's flight controller as the level controller holds it; null while it has none.
    game::FlyControllerC* flight() { return dynamic_cast<game::FlyControllerC*>(gm().flightController.get()); }
    engine::SceneObject& object(const std::string& path) {
        engine::SceneObject* o = tw->findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    /// A panel of the menu manager's gameplay root ("MainPnl", "SuccessPnl", ...).
    engine::SceneObject& panel(const std::string& path) {
        engine::Transform* t = ui().rootGameplay->transform().find(path);
        EXPECT_NE(t, nullptr) << path;
        return t->object();
    }
    bool shown(const std::string& path) { return panel(path).activeSelf(); }
    int score() { return tw->prefs().getInt(game::keys::kScore); }
    /// Reports the death of an enemy of `kind`, as a destroyed enemy does.
    void kill(game::EnemyKind kind) { game::LevelEvents::enemyKilled.raise(kind); }
    /// Records every raise of an event asset into `raised` under `name`.
    void record(const std::shared_ptr<game::GameEventAsset>& event, const std::string& name) {
        auto* l = tw.make("Recorder" + name)->addComponent<game::GameEventListener>();
        l->event = event;
        l->response.addListener([this, name] { raised.push_back(name); });
        l->setEnabled(false);
        l->setEnabled(true);
    }

    testing_support::TestWorld tw;
    std::vector<std::string> raised;
};

}  // namespace level_test
