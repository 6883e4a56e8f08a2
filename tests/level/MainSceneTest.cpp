// The game scene as shipped: every level record starts, the briefing's OK button confirms it, the
// switch buttons change the form, and the punches of the robot sound.

#include "level/LevelFixture.h"
#include "platform/audio/Audio.h"
#include "platform/render/Material.h"
#include "platform/packages/character/CharacterController.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace level_test {
namespace {

TEST_F(LevelTest, EveryLevelOfTheGameSceneStarts) {
    struct Case {
        int level;
        const char* form;
        bool briefing;
    };
    // Robots on foot first, the vehicles in the car, the jets in the air; every level has a briefing.
    const Case cases[] = {{1, "PlayerRobot", true}, {2, "PlayerRobot", true}, {3, "PlayerCar", true}, {4, "PlayerCar", true},
                          {5, "PlayerCar", true},   {6, "PlayerRobot", true}, {7, "PlayerCar", true}, {8, "PlayerJet", true},
                          {9, "PlayerJet", true},   {10, "PlayerCar", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        tw->prefs().setInt(game::keys::kCurrentLevel, c.level);
        tw->loadSceneNow("MainScene");
        tw.step(2);
        EXPECT_EQ(game::GameManager::levelNo, c.level - 1);
        EXPECT_TRUE(tw->findByPath(c.form)->activeSelf());
        EXPECT_EQ(shown("InstructionPnl"), c.briefing);
        EXPECT_EQ(shown("MainPnl"), !c.briefing);
        EXPECT_EQ(gm().MainCamera.get(), tw->findByPath(std::string(c.form) + "/Camera"));
        const std::string content = "Level" + std::to_string(c.level) + "Content";
        EXPECT_TRUE(object(content + "/Stage").activeSelf()) << "the level start brings up its stage";
        EXPECT_FALSE(object(content + "/Enemies").activeSelf()) << "the enemies wait for the briefing's OK";
    }
}

TEST_F(LevelTest, BriefingButtonAndSwitchButtonsWork) {
    tw->prefs().setInt(game::keys::kCurrentLevel, 1);
    tw->loadSceneNow("MainScene");
    tw.step(2);
    auto* ok = panel("InstructionPnl/OkButton").getComponent<engine::ui::Button>();
    auto* uiSystem = engine::ui::UiSystem::of(tw.world());
    ASSERT_TRUE(uiSystem->click(*ok));
    EXPECT_TRUE(object("Level1Content/Enemies").activeSelf());
    EXPECT_FALSE(object("Level2Content/Enemies").activeSelf()) << "only the running level's enemies come up";
    EXPECT_TRUE(shown("MainPnl"));
    EXPECT_TRUE(object("HUD/MainControls/RobotControls").activeSelf());

    auto* toCar = object("HUD/MainControls/SwitchButtons/SwitchCar").getComponent<engine::ui::Button>();
    ASSERT_TRUE(uiSystem->click(*toCar));
    tw.advance(8.0);  // the transformation sequence ends in ActivePlayer
    EXPECT_EQ(gm().C_Player, 1);
    EXPECT_TRUE(object("PlayerCar").activeSelf());
    EXPECT_FALSE(object("PlayerRobot").activeSelf());
    EXPECT_FALSE(uiSystem->click(*toCar)) << "the active form's switch button is not interactable";
}

TEST_F(LevelTest, RobotPunchesSoundThroughItsHitSounds) {
    tw->prefs().setInt(game::keys::kCurrentLevel, 2);
    tw->loadSceneNow("MainScene");
    tw.step(2);
    gm().ActivePlayer(0);
    tw.step(1);
    auto* audio = tw->service<engine::audio::Audio>();
    const int before = audio->activeVoices();
    object("PlayerRobot").getComponent<engine::character::CharacterController>()->punch();
    EXPECT_EQ(audio->activeVoices(), before + 1);
    EXPECT_FALSE(tw.log().containsSubstring("no sfx found"));
}

// The transformation rig shows the next form's model, which shares that form's skin materials, before
// the form itself is activated: every form wears the chosen skin from the level's start.
TEST_F(LevelTest, EveryFormWearsTheChosenSkinFromTheStart) {
    tw->prefs().setInt(game::keys::kSetTexture, 1);
    tw->prefs().setInt(game::keys::kCurrentLevel, 1);  // starts on foot
    tw->loadSceneNow("MainScene");
    tw.step(2);
    int checked = 0;
    for (std::size_t form = 0; form < gm().Players.size(); ++form) {
        for (const game::PlayerModifications& m : gm().Players[form].PlayerData) {
            if (!m.MaterialVal || m.TextureVal.size() < 2) continue;
            SCOPED_TRACE(form);
            EXPECT_EQ(m.MaterialVal->mainTexture, m.TextureVal[1]) << "not the material's default before its first switch";
            ++checked;
        }
    }
    EXPECT_GE(checked, 3) << "the robot, the car and the jet have skins";
}

}  // namespace
}  // namespace level_test
