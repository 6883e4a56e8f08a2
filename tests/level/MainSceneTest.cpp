// The game scene as shipped: every level record starts, the briefing's OK button confirms it, the
// switch buttons change the form, and the punches of the robot sound.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "level/LevelFixture.h"
#include "platform/audio/Audio.h"
#include "platform/input/Input.h"
#include "platform/packages/character/CharacterController.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace level_test {
namespace {

// Each pass loads the real scene anew with a stored level number, which counts from 1, and checks
// the form, the panels, the camera and the level's own content two frames later.
TEST_F(LevelTest, EveryLevelOfTheGameSceneStarts) {
    struct Case {
        int level;
        const char* form;
        bool briefing;
    };
    // Robots on foot first, the vehicles in the car, the jets in the air; every level has a briefing.
    const Case cases[] = {{1, "PlayerRobot", true}, {2, "PlayerRobot", true}, {3, "PlayerCar", true},
                          {4, "PlayerCar", true},   {5, "PlayerCar", true},   {6, "PlayerRobot", true},
                          {7, "PlayerCar", true},   {8, "PlayerJet", true},   {9, "PlayerJet", true},
                          {10, "PlayerCar", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The number has to be in the store before the scene loads, since the level is chosen from
        // it at the start.
        tw->prefs().setInt(game::keys::kCurrentLevel, c.level);
        tw->loadSceneNow("MainScene");
        tw.step(2);
        EXPECT_EQ(game::GameManager::levelNo, c.level - 1);
        EXPECT_TRUE(tw->findByPath(c.form)->activeSelf());
        EXPECT_EQ(shown("InstructionPnl"), c.briefing);
        // The gameplay panel is the counterpart of the briefing: while the briefing is up, MainPnl
        // stays hidden.
        EXPECT_EQ(shown("MainPnl"), !c.briefing);
        EXPECT_EQ(gm().MainCamera.get(), tw->findByPath(std::string(c.form) + "/Camera"));
        // The content objects carry the stored number, not levelNo: stored level 3 has levelNo 2
        // and uses "Level3Content".
        const std::string content = "Level" + std::to_string(c.level) + "Content";
        EXPECT_TRUE(object(content + "/Stage").activeSelf()) << "the level start brings up its stage";
        EXPECT_FALSE(object(content + "/Enemies").activeSelf()) << "the enemies wait for the briefing's OK";
    }
}

// The presses go through the UI system instead of calling the handlers, so the scene's wiring from
// button to action is tested as well. The briefing is confirmed first, since that brings up the
// controls with the switch buttons.
TEST_F(LevelTest, BriefingButtonAndSwitchButtonsWork) {
    tw->prefs().setInt(game::keys::kCurrentLevel, 1);
    tw->loadSceneNow("MainScene");
    tw.step(2);
    auto* ok = panel("InstructionPnl/OkButton").getComponent<engine::ui::Button>();
    auto* uiSystem = engine::ui::UiSystem::of(tw.world());
    // click reports whether the button took the press. An assertion is used because the checks
    // after it mean nothing if the briefing is still open.
    ASSERT_TRUE(uiSystem->click(*ok));
    EXPECT_TRUE(object("Level1Content/Enemies").activeSelf());
    EXPECT_FALSE(object("Level2Content/Enemies").activeSelf()) << "only the running level's enemies come up";
    EXPECT_TRUE(shown("MainPnl"));
    EXPECT_TRUE(object("HUD/MainControls/RobotControls").activeSelf());

    auto* toCar = object("HUD/MainControls/SwitchButtons/SwitchCar").getComponent<engine::ui::Button>();
    ASSERT_TRUE(uiSystem->click(*toCar));
    // A press of the switch button does not change the form at once, unlike a direct call of
    // ActivePlayer, so the test waits until the sequence is over.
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
    // ActivePlayer is called directly, which makes the robot the active form without the
    // briefing's OK or the transformation sequence.
    gm().ActivePlayer(0);
    tw.step(1);
    auto* audio = tw->service<engine::audio::Audio>();
    // Voices already sounding are counted first, so the check below measures what the punch adds
    // and does not depend on the sounds of the scene.
    const int before = audio->activeVoices();
    object("PlayerRobot").getComponent<engine::character::CharacterController>()->punch();
    // The sound belongs to a point in the clip, not to the call of punch, so some frames have to
    // pass. The count then has to be exactly one higher.
    tw.advance(0.15);  // the punch's clip sounds the blow as the fist lands
    EXPECT_EQ(audio->activeVoices(), before + 1);
    // A sound looked up under a name that does not exist leaves this line in the log.
    EXPECT_FALSE(tw.log().containsSubstring("no sfx found"));
}

TEST_F(LevelTest, TheFormSwitchKeysPressTheSwitchButtonsWhichShowTheirKeys) {
    tw->prefs().setInt(game::keys::kCurrentLevel, 1);
    tw->loadSceneNow("MainScene");
    tw.step(2);
    auto* uiSystem = engine::ui::UiSystem::of(tw.world());
    ASSERT_TRUE(uiSystem->click(*panel("InstructionPnl/OkButton").getComponent<engine::ui::Button>()));
    tw.step(2);
    const std::string switches = "HUD/MainControls/SwitchButtons/";
    // The label is read from the scene on each call, so the same helper shows the text before and
    // after the key is rebound.
    auto keyShown = [&](const char* button) {
        return object(switches + button + "/Key").getComponent<engine::ui::Text>()->text;
    };
    EXPECT_EQ(keyShown("SwitchRobot"), "1");
    EXPECT_EQ(keyShown("SwitchCar"), "2");
    EXPECT_EQ(keyShown("SwitchJet"), "3");

    auto* in = tw->service<engine::input::Input>();
    // The binding is changed while the level runs. One frame later the label has to show "C" in
    // place of "2", without a reload.
    in->bindKey(tw->prefs(), "SwitchCar", "C");
    tw.step(1);
    EXPECT_EQ(keyShown("SwitchCar"), "C") << "a rebound key shows on the button at once";

    // The virtual key is named after the action, not after a physical key. It is held for one
    // frame and then released, so the action sees one short press.
    in->setVirtualKey("test", "SwitchCar", true);
    tw.step(1);
    in->setVirtualKey("test", "SwitchCar", false);
    tw.advance(8.0);  // the transformation sequence ends in ActivePlayer
    EXPECT_EQ(gm().C_Player, 1);
    EXPECT_TRUE(object("PlayerCar").activeSelf());
}

// The expected rows come from the level table: a kind is shown if its target count is above zero.
// The rows found in the scene are then put in order by their position and compared with that list.
TEST_F(LevelTest, TheTargetCountersShowOnlyTheKindsTheLevelHasClosedUpFromTheTop) {
    struct Case {
        int level;
        // An empty list means that the case names no kinds, not that no row may show. The
        // comparison with the table below still applies.
        std::vector<std::string> rows;  // shown, top down
    };
    const std::string hud = "MainPnl/";
    const std::vector<std::string> kinds{"Robots", "Cars", "Tanks", "Jets"};
    for (const Case& c : {Case{1, {"Robots"}}, Case{3, {"Robots", "Cars"}}, Case{5, {}}, Case{8, {}}, Case{10, {}}}) {
        SCOPED_TRACE(c.level);
        tw->prefs().setInt(game::keys::kCurrentLevel, c.level);
        tw->loadSceneNow("MainScene");
        tw.step(2);
        // The stored number counts from 1 and the table from 0, hence the subtraction.
        const game::Levels& record = gm().levels[static_cast<std::size_t>(c.level - 1)];
        std::vector<std::string> expected;
        const int counts[] = {record.RoboTargets, record.CarTargets, record.TankTargets, record.JetTargets};
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            if (counts[i] > 0) expected.push_back(kinds[i]);
        }
        // The named kinds guard the level table itself. Without them a changed table would alter
        // the expectation and the scene together, and the test would no longer cover the mixes it
        // was written for.
        if (!c.rows.empty()) {
            EXPECT_EQ(expected, c.rows) << "the level table changed; the case names its kinds";
        }
        // The position comes first in the pair so that sorting orders by it. It is stored negated,
        // because y falls towards the bottom: rows at -30 and below sort as 30 and up, which is
        // top down.
        std::vector<std::pair<float, std::string>> shownRows;
        for (const std::string& k : kinds) {
            engine::SceneObject& row = panel(hud + k);
            if (row.activeSelf())
                shownRows.emplace_back(-row.getComponent<engine::ui::RectTransform>()->anchoredPosition.y, k);
        }
        std::sort(shownRows.begin(), shownRows.end());
        std::vector<std::string> order;
        for (const auto& r : shownRows) order.push_back(r.second);
        EXPECT_EQ(order, expected);
        // A level without targets shows no row, and front() on an empty vector is undefined.
        if (!shownRows.empty()) {
            EXPECT_FLOAT_EQ(shownRows.front().first, 30.f) << "the first row shown sits at the top";
        }
        for (const auto& r : shownRows) {
            const std::string text = panel(hud + r.second + "/Count").getComponent<engine::ui::Text>()->text;
            // A row that is shown must also have been filled with a real target count; "0 / 0" is
            // the text of a kind without targets.
            EXPECT_NE(text, "0 / 0");
        }
    }
}

// The transformation rig shows the next form's model, which shares that form's skin materials, before
// the form itself is activated: every form wears the chosen skin from the level's start.
TEST_F(LevelTest, EveryFormWearsTheChosenSkinFromTheStart) {
    tw->prefs().setInt(game::keys::kSetTexture, 1);
    tw->prefs().setInt(game::keys::kCurrentLevel, 1);  // starts on foot
    tw->loadSceneNow("MainScene");
    tw.step(2);
    // The loop skips entries, so it could pass without comparing anything. Counting the
    // comparisons makes the test fail if the skins are missing.
    int checked = 0;
    for (std::size_t form = 0; form < gm().Players.size(); ++form) {
        for (const game::PlayerModifications& m : gm().Players[form].PlayerData) {
            // Entries without a material have nothing to wear a skin, and with fewer than two
            // textures TextureVal[1] would be out of range.
            if (!m.MaterialVal || m.TextureVal.size() < 2) continue;
            SCOPED_TRACE(form);
            EXPECT_EQ(m.MaterialVal->mainTexture, m.TextureVal[1])
                << "not the material's default before its first switch";
            ++checked;
        }
    }
    EXPECT_GE(checked, 3) << "the robot, the car and the jet have skins";
}

TEST_F(LevelTest, EnterClicksTheDefaultButtonOfEachPanelOfALevelWithNothingFocused) {
    // A keyboard player meets each of these panels with no button focused (the arrows drive the form
    // until then): Enter must still answer it, as it does on the main menu.
    struct Case {
        const char* panel;
        const char* pressed;                                            // the panel's default button
        // A pointer to member, since the menu manager is looked up when the case runs:
        // ui().*(c.event) reads the event from the instance in use at that time.
        std::shared_ptr<game::GameEventAsset> game::UIManager::*event;  // null: the level's briefing
    };
    const Case cases[] = {{"InstructionPnl", "OkButton", nullptr},
                          {"SuccessPnl", "NextButton", &game::UIManager::EventLevelUp},
                          {"FailPnl", "RestartButton", &game::UIManager::EventGameOver},
                          {"RatingPnl", "LaterButton", &game::UIManager::EventLevelUpRate}};
    auto* in = tw->service<engine::input::Input>();
    auto* uiSystem = engine::ui::UiSystem::of(tw.world());
    // The menu manager outlives the scene loads, and so do the listeners added to its buttons.
    std::vector<std::string> presses;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        tw->prefs().setInt(game::keys::kCurrentLevel, 3);
        tw->loadSceneNow("MainScene");
        tw.step(2);
        // The three outcome panels belong to a running level, so the briefing is confirmed before
        // their event is raised. The briefing case skips this, as its panel is already open after
        // the load.
        if (c.event) {
            ASSERT_TRUE(uiSystem->click(*panel("InstructionPnl/OkButton").getComponent<engine::ui::Button>()));
            tw.step(1);
            game::UIManager::raise(ui().*(c.event));
            tw.step(1);
        }
        ASSERT_TRUE(shown(c.panel));
        // Each button directly under the panel reports its name, not just the expected one, so
        // Enter reaching the wrong button or two buttons shows up in the list.
        for (engine::Transform* child : panel(c.panel).transform().children()) {
            auto* b = child->object().getComponent<engine::ui::Button>();
            // The name is captured by value because child is gone after the loop, while presses is
            // captured by reference so that the test sees what is added.
            if (b) b->onClick.addListener([&presses, name = child->object().name()] { presses.push_back(name); });
        }
        presses.clear();
        // A real key event is passed in, not a virtual key, so the way from the scancode to the
        // default button is covered too. Down and up fall in separate frames, as with a player's
        // key press.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = SDL_SCANCODE_RETURN;
        in->handleEvent(&e);
        tw.step(1);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        in->handleEvent(&e);
        tw.step(1);
        // The whole list is compared: one press of the default button and nothing else, so a
        // second click on the key's release would fail as well.
        EXPECT_EQ(presses, std::vector<std::string>{c.pressed});
    }
}

// The failure count is static and survives the scene loads, so the three cases depend on their
// order: each pass adds one failure to those before it.
TEST_F(LevelTest, TheFailurePanelsButtonsStandCentredWithAndWithoutTheSkipButton) {
    // The skip button shows from the second failure on; before that Restart and Level selection
    // stand as a pair in the middle, not beside the skip button's empty place.
    struct Case {
        int failures;
        std::vector<std::string> shown;  // left to right
        std::vector<float> x;
    };
    // Neighbours stand 290 apart in both layouts: two buttons at -145 and 145, three at -290, 0
    // and 290. Either way the positions sum to zero, which is what centred means here.
    const Case cases[] = {{1, {"RestartButton", "LevelsButton"}, {-145.f, 145.f}},
                          {2, {"BtnSkipLevel", "RestartButton", "LevelsButton"}, {-290.f, 0.f, 290.f}},
                          {3, {"BtnSkipLevel", "RestartButton", "LevelsButton"}, {-290.f, 0.f, 290.f}}};
    // Earlier tests may have left failures in the static count, and the first case needs to be the
    // first failure.
    game::GameManager::countLevelFail = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failures);
        tw->prefs().setInt(game::keys::kCurrentLevel, 3);
        tw->loadSceneNow("MainScene");
        tw.step(2);
        gm().OnPlayerDead();
        // The failure panel comes 3.5 s after the death, so 4 s leave some room.
        tw.advance(4.0);
        ASSERT_TRUE(shown("FailPnl"));
        ASSERT_EQ(game::GameManager::countLevelFail, c.failures);
        std::vector<std::pair<float, std::string>> row;
        for (const char* name : {"BtnSkipLevel", "RestartButton", "LevelsButton"}) {
            engine::SceneObject& b = panel(std::string("FailPnl/") + name);
            // Hidden buttons are left out, and x goes first in the pair so that sorting gives the
            // order from left to right.
            if (b.activeSelf()) row.emplace_back(b.getComponent<engine::ui::RectTransform>()->anchoredPosition.x, name);
        }
        std::sort(row.begin(), row.end());
        std::vector<std::string> names;
        std::vector<float> xs;
        for (const auto& [x, name] : row) {
            names.push_back(name);
            xs.push_back(x);
        }
        EXPECT_EQ(names, c.shown);
        EXPECT_EQ(xs, c.x);
    }
}

}  // namespace
}  // namespace level_test
