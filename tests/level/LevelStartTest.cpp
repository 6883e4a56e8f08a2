// Level start: the level chosen from the store, the start form and its placement, the target texts,
// the typed briefing and its confirmation, and the switch between forms.

#include <cmath>

#include "game/player/FlyControllerC.h"
#include "level/LevelFixture.h"
#include "platform/data/Texture.h"
#include "platform/packages/character/CharacterController.h"
#include "platform/packages/character/Health.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace level_test {
namespace {

using engine::character::CharacterController;
using engine::character::Health;

// Stored level numbers count from 1 while levelNo counts from 0, so a stored 3 plays record 2. A
// value off either end plays the nearest record, -3 giving 0 and 99 giving 2, and the log names it
// as out of range. An empty store plays the first record without that line.
TEST_F(LevelTest, StoredLevelPicksTheRecordAndOutOfRangeValuesPlayTheNearest) {
    struct Case {
        int stored;  // 0: an empty store
        int levelNo;
        bool clamped;
    };
    const Case cases[] = {{0, 0, false}, {1, 0, false}, {3, 2, false}, {-3, 0, true}, {99, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Both resets keep the cases apart. Stored 3 and stored 99 log the same "Level : 2", so a
        // line left from an earlier case could satisfy the check of a later one, and a leftover
        // key would spoil an empty store.
        tw->prefs().deleteAll();
        tw.log().clear();
        start(c.stored);
        EXPECT_EQ(game::GameManager::levelNo, c.levelNo);
        EXPECT_TRUE(tw.log().contains("Level : " + std::to_string(c.levelNo)));
        // Comparing with the flag checks both ways: the line must be there for -3 and 99, and
        // absent for 0, 1 and 3.
        EXPECT_EQ(tw.log().containsSubstring("is outside the 3 levels of the table"), c.clamped);
        // No case stores -100, so reading it back as the default proves that the key is still
        // missing after a start from an empty store.
        EXPECT_EQ(tw->prefs().getInt(game::keys::kCurrentLevel, -100), c.stored == 0 ? -100 : c.stored)
            << "the store is not rewritten";
    }
}

TEST_F(LevelTest, StartFormIsActivatedPlacedAndSkinned) {
    // The choice is stored before the start because the start itself applies the skin. Index 2
    // selects the texture named "Skin2", which is checked below.
    tw->prefs().setInt(game::keys::kSetTexture, 2);
    start(1);
    engine::SceneObject& robot = object("Robot");
    EXPECT_TRUE(robot.activeSelf());
    EXPECT_FALSE(object("Car").activeSelf());
    EXPECT_FALSE(object("Jet").activeSelf());
    EXPECT_TRUE(object("HUD/Controls/RobotControls").activeSelf());
    // The button of the form in play is disabled while the others can be pressed, so a player
    // cannot switch to the form already active.
    EXPECT_FALSE(object("HUD/Controls/SwitchRobot").getComponent<engine::ui::Button>()->interactable);
    EXPECT_TRUE(object("HUD/Controls/SwitchJet").getComponent<engine::ui::Button>()->interactable);
    EXPECT_EQ(gm().MainCamera.get(), &object("Robot/Camera"));
    EXPECT_EQ(gm().groundController.get(), robot.getComponent<CharacterController>());
    EXPECT_NEAR(glm::distance(robot.transform().position(), engine::Vec3(3, 0, 4)), 0.f, 1e-4f);
    EXPECT_NEAR(robot.transform().eulerAngles().y, 90.f, 1e-3f);
    auto skin = tw->assets().load<engine::render::Material>("materials/PlayerRobotSkin");
    // An assertion, not an expectation: the next line reads through the pointer, so a missing
    // texture has to end the test here.
    ASSERT_TRUE(skin->mainTexture);
    EXPECT_EQ(skin->mainTexture->name, "Skin2");
    EXPECT_TRUE(tw.log().contains("Tex : 2"));
    EXPECT_TRUE(tw.log().contains("Skin2"));
    EXPECT_TRUE(tw.log().contains("Player : 1"));
    EXPECT_FALSE(object("HUD/Controls").activeSelf()) << "the gameplay controls wait for the game start";
}

// The second number is the level's target count and the first the kills so far. A kind without
// targets reads "0 / 0", and a kill of one kind moves that kind's text at once, without a frame in
// between.
TEST_F(LevelTest, TargetTextsShowDestroyedOfTotal) {
    start(1);
    EXPECT_EQ(ui().txtRoboTargets->text, "0 / 3");
    EXPECT_EQ(ui().txtCarsTargets->text, "0 / 2");
    EXPECT_EQ(ui().txtTanksTargets->text, "0 / 0");
    EXPECT_EQ(ui().txtJetsTargets->text, "0 / 0");
    kill(game::EnemyKind::Car);
    EXPECT_EQ(ui().txtCarsTargets->text, "1 / 2");
}

TEST_F(LevelTest, BriefingIsTypedAndTheGameWaitsForOk) {
    // With false the briefing is left to the test, which can attach its listeners before the first
    // frame and confirm the text itself.
    start(1, false);
    record(ui().EventGameStart, "EventGameStart");
    int gameStarts = 0;
    int token = 0;
    // The event is static and outlives the test, while the lambda refers to locals. The address of
    // token identifies the subscription, so the unsubscribe at the end has to pass the same
    // address.
    game::UIManager::gameStart.subscribe(&token, [&] {
        ++gameStarts;
        // The state is recorded at the moment of the event. The later comparison thus proves that
        // the controls and the level's item are already active when gameStart reaches its
        // subscribers, not merely afterwards.
        raised.push_back(std::string("gameStart, HUD ") + (object("HUD/Controls").activeSelf() ? "on" : "off") +
                         ", item " + (object("Level1Item").activeSelf() ? "on" : "off"));
    });
    tw.step(1);  // the first frame: the briefing starts
    const std::string full = "Enemy robots have taken the Central Plaza, and more are coming. Destroy five of them.";
    EXPECT_TRUE(shown("InstructionPnl"));
    EXPECT_EQ(gm().Message, full);
    // One character now, then one more after each wait of 0.08 s of game time (a wait ends in the
    // first frame at or past its end).
    EXPECT_EQ(ui().txtIns->text, "E");
    // The first character is already there, so its time opens the list and each later entry closes
    // one gap.
    std::vector<double> appended{tw->time().time};
    std::size_t length = 1;
    // The text has 85 characters, hence 84 waits. At under 0.1 s each they end after roughly 8 s,
    // so the limit of 20 s matters just when the typing stalls, and then it keeps the loop from
    // running forever.
    while (length < full.size() && tw->time().time < 20.0) {
        tw.step(1);
        if (ui().txtIns->text.size() != length) {
            // Growth by more than one character in a frame would mean that the typing catches up
            // in jumps.
            EXPECT_EQ(ui().txtIns->text.size(), length + 1);
            length = ui().txtIns->text.size();
            appended.push_back(tw->time().time);
        }
    }
    EXPECT_EQ(ui().txtIns->text, full);
    // A wait ends on a frame boundary, so a gap may exceed 0.08 s by less than one frame. The 1e-6
    // absorbs rounding in the summed time.
    for (std::size_t i = 1; i < appended.size(); ++i) {
        const double gap = appended[i] - appended[i - 1];
        EXPECT_GE(gap, 0.08 - 1e-6);
        EXPECT_LT(gap, 0.08 + testing_support::TestWorld::kFrame + 1e-6);
    }
    // A further second after the last character shows that the finished text does not start the
    // game by itself; that takes the call of Ok.
    tw.advance(1.0);
    EXPECT_EQ(gameStarts, 0);
    EXPECT_FALSE(tw.log().contains("onGameStart"));
    EXPECT_FALSE(object("Level1Item").activeSelf());

    ui().Ok();
    // Comparing the whole list fixes the order as well: EventGameStart comes first, then
    // gameStart, and each is raised once.
    EXPECT_EQ(raised, (std::vector<std::string>{"EventGameStart", "gameStart, HUD on, item on"}));
    EXPECT_FALSE(shown("InstructionPnl"));
    EXPECT_TRUE(shown("MainPnl"));
    EXPECT_TRUE(tw.log().contains("onGameStart"));
    game::UIManager::gameStart.unsubscribe(&token);
}

TEST_F(LevelTest, LevelWithoutBriefingStartsAtOnce) {
    start(2);
    EXPECT_TRUE(tw.log().contains("onGameStart"));
    EXPECT_TRUE(shown("MainPnl"));
    EXPECT_FALSE(shown("InstructionPnl"));
    EXPECT_TRUE(object("HUD/Controls").activeSelf());
    EXPECT_EQ(gm().C_Player, 1);
}

// A switch passes on the share of health and stamina, not the raw points, and the height depends
// on the direction: five units up when turning into the jet, five down when leaving it.
TEST_F(LevelTest, SwitchingCarriesHealthAndPlacesFiveUnitsApart) {
    start(1);
    auto* robot = object("Robot").getComponent<CharacterController>();
    auto* jet = object("Jet").getComponent<Health>();
    // Fractions are chosen to expose the rounding: 73.6 of 100 is a share of 0.736, which gives
    // 73.6 of the jet's 100 and is rounded down to 73.
    robot->currentHealth = 73.6f;
    robot->currentStamina = 41.7f;
    robot->transform().setPosition({10, 0, 20});

    gm().ActivePlayer(game::kJetForm);
    EXPECT_EQ(gm().C_Player, game::kJetForm);
    EXPECT_FALSE(object("Robot").activeSelf());
    EXPECT_TRUE(object("Jet").activeSelf());
    EXPECT_EQ(gm().vHC.get(), jet);
    EXPECT_FLOAT_EQ(jet->currentHealth, 73.f) << "rounded down";
    EXPECT_FLOAT_EQ(jet->maxHealth, 100.f) << "the jet keeps its own maximum";
    EXPECT_NEAR(glm::distance(jet->transform().position(), engine::Vec3(10, 5, 20)), 0.f, 1e-4f);
    EXPECT_TRUE(object("HUD/Controls/JetControls").activeSelf());
    EXPECT_FALSE(object("HUD/Controls/RobotControls").activeSelf());
    EXPECT_FALSE(object("HUD/Controls/SwitchJet").getComponent<engine::ui::Button>()->interactable);

    jet->transform().setPosition({-4, 30, 8});
    // changeHealth sets the health to the given value instead of adding to it: 55.9 arrives in the
    // car as 55.
    jet->changeHealth(55.9f);
    gm().ActivePlayer(1);
    auto* car = object("Car").getComponent<CharacterController>();
    EXPECT_EQ(gm().groundController.get(), car);
    EXPECT_NEAR(glm::distance(car->transform().position(), engine::Vec3(-4, 25, 8)), 0.f, 1e-4f);
    // The form being left is moved too, so the jet ends at height 25 together with the car and not
    // at its old 30.
    EXPECT_NEAR(glm::distance(jet->transform().position(), engine::Vec3(-4, 25, 8)), 0.f, 1e-4f);
    EXPECT_FLOAT_EQ(car->currentHealth, 55.f);
    EXPECT_FLOAT_EQ(car->maxHealth, 100.f);

    // Ground to ground: the old form's share of its stamina, not the sum of both.
    car->currentStamina = 20.f;
    // The robot's own 50 is there to be overwritten. A switch that added the values would give 70
    // instead of 20.
    robot->currentStamina = 50.f;
    gm().ActivePlayer(0);
    EXPECT_EQ(gm().previousGroundController.get(), car);
    EXPECT_FLOAT_EQ(robot->currentStamina, 20.f);
    EXPECT_FLOAT_EQ(robot->maxStamina, 100.f);
    EXPECT_FLOAT_EQ(robot->currentHealth, 55.f);
    EXPECT_TRUE(shown("MainPnl"));
}

TEST_F(LevelTest, RoundTripsKeepEachFormsMaximaAndCarryTheShare) {
    start(1);
    auto* robot = object("Robot").getComponent<CharacterController>();
    auto* jet = object("Jet").getComponent<Health>();
    robot->maxHealth = 200.f;  // forms of different size: the share is what crosses
    robot->currentHealth = 200.f;
    robot->maxStamina = 300.f;
    robot->currentStamina = 300.f;
    // One trip could hide a small loss. Repeating it shows that neither rounding nor a copied
    // maximum wears the values down: 200 of 200 becomes 100 of 100 and then 200 of 200 again.
    for (int trip = 0; trip < 5; ++trip) {
        SCOPED_TRACE(trip);
        gm().ActivePlayer(game::kJetForm);
        EXPECT_FLOAT_EQ(jet->maxHealth, 100.f);
        EXPECT_FLOAT_EQ(jet->currentHealth, 100.f) << "full health stays full";
        EXPECT_FLOAT_EQ(flight()->maxStamina, 100.f);
        EXPECT_FLOAT_EQ(flight()->Stamina, 100.f);
        gm().ActivePlayer(0);
        EXPECT_FLOAT_EQ(robot->maxHealth, 200.f);
        EXPECT_FLOAT_EQ(robot->currentHealth, 200.f);
        EXPECT_FLOAT_EQ(robot->maxStamina, 300.f);
        EXPECT_FLOAT_EQ(robot->currentStamina, 300.f);
    }
    // The bar closes 1.5 × frame time of its remaining distance per frame, so it needs time to
    // settle. After 5 s less than a thousandth of the distance is left, well within the tolerance
    // of 0.01.
    tw.advance(5.0);
    EXPECT_NEAR(ui().imgHealthBar->fillAmount(), 1.f, 0.01f) << "the bar reads full at full health";

    // Half of the robot's health is half of the jet's; a sliver of health arrives alive.
    robot->currentHealth = 100.f;
    gm().ActivePlayer(game::kJetForm);
    EXPECT_FLOAT_EQ(jet->currentHealth, 50.f);
    // 0.4 of 100 is a share of 0.004, or 0.8 of the robot's 200. Rounding down alone would give 0
    // and a dead robot, so a living form arrives with at least 1.
    jet->changeHealth(0.4f);
    gm().ActivePlayer(0);
    EXPECT_FLOAT_EQ(robot->currentHealth, 1.f);
    EXPECT_FALSE(robot->isDead());
}

TEST_F(LevelTest, CutSceneEndStartsTheLevel) {
    start(2);
    // The start of level 2 has already logged "onGameStart". Without clearing, the exact
    // comparison of the log below could not hold.
    tw.log().clear();
    gm().CutSceneEnded();
    EXPECT_EQ(tw.log().lines(), (std::vector<std::string>{"Cut Scene Ended", "onGameStart"}));
}

TEST_F(LevelTest, StaminaGoesIntoTheFlightControllerAndBack) {
    start(2);  // in the car
    auto* car = object("Car").getComponent<CharacterController>();
    car->currentStamina = 41.7f;
    // Regeneration is turned off so that the car's stamina stays at the value set here.
    car->staminaRegen = 0.f;
    gm().ActivePlayer(game::kJetForm);
    ASSERT_TRUE(flight());
    EXPECT_EQ(flight(), object("Jet").getComponent<game::FlyControllerC>());
    // Stamina crosses without the rounding that health gets: 41.7 of 100 stays 41.7.
    EXPECT_FLOAT_EQ(flight()->Stamina, 41.7f) << "the car's share of its stamina";
    EXPECT_FLOAT_EQ(flight()->maxStamina, 100.f);
    tw.step(1);
    flight()->Stamina = 30.6f;
    flight()->maxStamina = 120.f;
    tw.advance(5.0);
    // The bar is compared with the ratio read after the frames, because the jet's stamina may have
    // changed while they ran.
    EXPECT_NEAR(ui().imgStaminaBar->fillAmount(), flight()->Stamina / flight()->maxStamina, 0.02f);
    car->currentStamina = 10.f;
    // 30 of 120 is a share of 0.25, so the car gets 25 of its 100. Its own 10 is replaced; adding
    // would give 35.
    flight()->Stamina = 30.f;  // a quarter of 120
    gm().ActivePlayer(1);
    EXPECT_FLOAT_EQ(car->maxStamina, 100.f) << "the car keeps its own maximum";
    EXPECT_FLOAT_EQ(car->currentStamina, 25.f) << "the jet's share of its stamina, not added on";
}

TEST_F(LevelTest, SkinIsAppliedOnEverySwitch) {
    start(1);
    // The material is loaded once and read again after the switches, so the new skin has to be set
    // on this shared material and not on a copy.
    auto skin = tw->assets().load<engine::render::Material>("materials/PlayerRobotSkin");
    EXPECT_EQ(skin->mainTexture->name, "Skin0");
    tw->prefs().setInt(game::keys::kSetTexture, 1);
    // The robot is already active, so the test leaves it and comes back: the return to form 0 is
    // what applies the newly stored skin to the robot's material.
    gm().ActivePlayer(1);
    gm().ActivePlayer(0);
    EXPECT_EQ(skin->mainTexture->name, "Skin1");
}

}  // namespace
}  // namespace level_test
