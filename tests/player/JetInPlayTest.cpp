// The flying form in the shipped game scene: the switch buttons from its first frame, its cluster
// bomb fired from the key, and a destroyed form that takes no input.

#include <string>

#include <gtest/gtest.h>

#include "game/level/GameManager.h"
#include "game/level/PrefKeys.h"
#include "game/menus/UIManager.h"
#include "game/player/FlyControllerC.h"
#include "game/player/PlayerTransformation.h"
#include "game/player/Projectile.h"
#include "game/player/ProjectileController.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/packages/character/Health.h"
#include "support/TestWorld.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using game::GameManager;
using testing_support::TestWorld;

// Runs the shipped MainScene and checks the jet and the robot inside the full game rather than on
// bare objects. play() stores the level, loads the scene, steps until the GameManager instance can
// be read, and can dismiss the briefing; flyInLevelOne() builds on it and swaps to the jet. A test
// has to call one of them first, since they fill the pointers it uses. Input goes in mostly
// through virtual keys and axes, and results are read from the switch buttons, the forms and the
// spawned clones.
class JetInPlayTest : public ::testing::Test {
protected:
    /// Loads the game scene at `level` (1-based) and runs its first frames; `confirm` presses OK on
    /// the briefing.
    void play(int level, bool confirm = true) {
        // The level has to be stored before the load, because the scene takes its starting form
        // from it: level 8 begins in the jet.
        tw->prefs().setInt(game::keys::kCurrentLevel, level);
        tw->loadSceneNow("MainScene");
        tw.step(3);
        gm = GameManager::ins.get();
        ASSERT_NE(gm, nullptr);
        if (confirm && game::UIManager::ins) {
            game::UIManager::ins->Ok();
            tw.step(2);
        }
        input = tw->service<engine::input::Input>();
    }
    /// Level 1, with the jet taken at once over the plaza.
    void flyInLevelOne() {
        play(1);
        gm->ActivePlayer(game::kJetForm);
        tw.step(2);
        jet = gm->Players[2].player.get();
        fc = jet->getComponent<game::FlyControllerC>();
        ASSERT_NE(fc, nullptr);
    }
    int switchButtonsShown() {
        int shown = 0;
        // A form without a switch button counts as not shown; the null check comes first so that
        // activeSelf() is not called on a missing button.
        for (const auto& form : gm->Players) shown += form.SwitchBtn && form.SwitchBtn->activeSelf() ? 1 : 0;
        return shown;
    }
    int clones(const std::string& name) {
        int n = 0;
        // Copies carry their template's name with "(Clone)" added. Only root objects are looked
        // at, so a copy parented to something else is not counted.
        for (const SceneObject* root : tw->roots()) n += root->name() == name + "(Clone)" ? 1 : 0;
        return n;
    }
    void key(const char* k, bool down) { input->setVirtualKey("test", k, down); }

    TestWorld tw{TestWorld::Options::game()};
    GameManager* gm = nullptr;
    engine::input::Input* input = nullptr;
    SceneObject* jet = nullptr;
    game::FlyControllerC* fc = nullptr;
};

TEST_F(JetInPlayTest, ALevelStartingHighInTheJetHidesTheSwitchButtonsFromItsFirstFrame) {
    play(8, false);
    ASSERT_EQ(gm->C_Player, game::kJetForm);
    auto* flight = gm->Players[2].player->getComponent<game::FlyControllerC>();
    EXPECT_GT(flight->groundDistance, 5.f);
    EXPECT_FALSE(flight->canChange);
    EXPECT_EQ(switchButtonsShown(), 0) << "before the briefing is confirmed";
    game::UIManager::ins->Ok();
    tw.step(2);
    EXPECT_EQ(switchButtonsShown(), 0) << "the HUD shows, the buttons stay hidden high up";

    engine::Transform& body = gm->Players[2].player->transform();
    // Lowers the jet to 3 units above the ground whatever its height: from a distance of 40 it
    // drops 37. The frames that follow measure again and find it within the limit of 5.
    body.setPosition(body.position() - Vec3{0.f, flight->groundDistance - 3.f, 0.f});
    tw.step(2);
    EXPECT_LE(flight->groundDistance, 5.f);
    EXPECT_EQ(switchButtonsShown(), 3) << "low enough: offered";
}

TEST_F(JetInPlayTest, TheBombFromTheKeyBurstsIntoItsClusters) {
    flyInLevelOne();
    SceneObject* bombTemplate = tw->templateObject("templates/JetBomb");
    ASSERT_NE(bombTemplate, nullptr);
    key("K", true);
    tw.step();
    key("K", false);
    ASSERT_EQ(clones("JetBomb"), 1) << "the key fired the bomb slot";
    EXPECT_EQ(bombTemplate->getComponent<game::Projectile>()->projectileType, game::ProjectileType::ClusterBomb)
        << "aiming the shot keeps the template a cluster bomb";
    // Waits 360 frames at most and stops in the frame the bomb disappears, so the clusters are
    // counted as soon as they have spawned.
    for (int frame = 0; frame < 6 * 60 && clones("JetBomb") > 0; ++frame) tw.step();
    EXPECT_EQ(clones("JetBomb"), 0) << "it hit the ground or its lifetime ended";
    EXPECT_EQ(clones("SmallExplosion"), 7) << "clusterBombNum 6: seven clusters";
}

TEST_F(JetInPlayTest, ADestroyedJetNeitherFliesNorFires) {
    flyInLevelOne();
    auto* health = jet->getComponent<engine::character::Health>();
    health->takeDamage(1000.f);
    ASSERT_TRUE(health->isDead());
    tw.step();
    // Read one frame after the death, so only movement during the following second counts.
    const Vec3 wreck = jet->transform().position();
    input->setVirtualAxis("test", "Vertical", 1.f);
    input->setVirtualAxis("test", "Horizontal", 1.f);
    // Boost, climb, bomb and guns are all held together: a jet that still listened would give
    // itself away in its position, in inBoost or in the clone counts.
    key("L", true);
    key("U", true);
    key("K", true);
    key("H", true);
    tw.advance(1.0);
    EXPECT_LT(glm::distance(jet->transform().position(), wreck), 1e-3f);
    EXPECT_FALSE(fc->inBoost);
    EXPECT_EQ(clones("JetBomb"), 0);
    EXPECT_EQ(clones("JetBullet"), 0);
    EXPECT_EQ(switchButtonsShown(), 0);
}

TEST_F(JetInPlayTest, ADestroyedGroundFormNeitherFiresNorChangesForm) {
    play(1);
    SceneObject* robot = gm->Players[0].player.get();
    auto* launcher = robot->getComponent<game::ProjectileController>();
    ASSERT_NE(launcher, nullptr);
    robot->getComponent<engine::character::Health>()->takeDamage(1000.f);
    // Both calls go past the key handling, so the refusal has to come from Shoot and
    // TransformPlayer themselves.
    launcher->Shoot(0);                                   // the HUD's rocket button calls this
    game::PlayerTransformation::ins->TransformPlayer(2);  // and a switch button this
    tw.step();
    EXPECT_EQ(clones("Rocket"), 0);
    EXPECT_FALSE(game::PlayerTransformation::ins->inSequence());
    EXPECT_TRUE(robot->activeSelf());
}

}  // namespace
