// The first level played headless as the binary runs it: the player is put next to the robot camp and
// the car depot, the enemies engage and fight, then every enemy is killed through its health.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/enemies/AIController.h"
#include "game/level/GameManager.h"
#include "game/level/PrefKeys.h"
#include "game/menus/UIManager.h"
#include "game/player/TransformGameObject.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneObject.h"
#include "platform/packages/character/Health.h"
#include "support/TestWorld.h"

namespace {

using game::AIController;
using testing_support::TestWorld;

// The health of every active object tagged "Enemy", as the play script's "tag:Enemy" reaches them.
std::vector<engine::character::Health*> enemyHealth(TestWorld& tw) {
    std::vector<engine::character::Health*> all, enemies;
    for (engine::SceneObject* root : tw->roots()) root->getComponentsInChildren(all);
    for (engine::character::Health* h : all) {
        if (h->object().compareTag("Enemy")) enemies.push_back(h);
    }
    return enemies;
}

TEST(LevelAssault, EnemiesEngageFightAndDieAndTheLevelSucceeds) {
    TestWorld tw{TestWorld::Options::game()};
    tw->prefs().setInt(game::keys::kCurrentLevel, 1);
    tw->loadSceneNow("MainScene");
    tw.advance(3.5);
    ASSERT_TRUE(game::UIManager::ins);
    game::UIManager::ins->Ok();
    tw.advance(0.5);
    tw->find("PlayerRobot")->getComponent<game::TransformGameObject>()->ChangePosition();

    // What each robot did while the player stood among them, frame by frame.
    std::set<const AIController*> detected, chased, attacked, died;
    auto watch = [&](double seconds) {
        for (double t = 0; t < seconds; t += TestWorld::kFrame) {
            tw.step(1);
            std::vector<AIController*> robots;
            for (engine::SceneObject* root : tw->roots()) root->getComponentsInChildren(robots);
            for (const AIController* ai : robots) {
                if (ai->isDead) {
                    died.insert(ai);
                    continue;
                }
                if (ai->isEnemyDetected) detected.insert(ai);
                if (ai->state == game::AIController::State::Engaged) chased.insert(ai);
                if (ai->isAttacking) attacked.insert(ai);
            }
        }
    };
    watch(7.0);
    game::GameManager& gm = *game::GameManager::ins;
    EXPECT_GE(detected.size(), 3u) << "the robots saw the player";
    EXPECT_GE(chased.size(), 3u) << "every robot gave chase";
    EXPECT_GE(attacked.size(), 1u) << "the robots released attacks";

    auto killAll = [&] {
        for (engine::character::Health* h : enemyHealth(tw)) h->takeDamage(1000);
    };
    killAll();
    watch(14.0);
    killAll();  // the two robots that came later
    watch(1.0);
    EXPECT_EQ(died.size(), 5u) << "the three robots of the plaza and the two that came later";
    tw.advance(4.0);
    EXPECT_LE(gm.RoboTargetsLeft, 0);
    EXPECT_LE(gm.CarTargetsLeft, 0);
    EXPECT_LE(gm.TankTargetsLeft, 0);
    EXPECT_LE(gm.JetTargetsLeft, 0);
    EXPECT_GT(game::GameManager::levelScore, 0) << "the level succeeded and paid";
    const auto* playerHealth = tw->find("PlayerRobot")->getComponent<engine::character::Health>();
    ASSERT_NE(playerHealth, nullptr);
    EXPECT_LT(playerHealth->currentHealth, playerHealth->maxHealth) << "the player was hit";
}

}  // namespace
