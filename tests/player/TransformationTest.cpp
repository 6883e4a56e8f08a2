// The transformation sequence in the shipped game scene: its timeline from the swap point, the
// rig's placement for each form, a pause stretching it, and the form that takes over.

#include <algorithm>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/effects/Mirel_CameraShake.h"
#include "game/level/GameManager.h"
#include "game/menus/UIManager.h"
#include "game/player/FlyControllerC.h"
#include "game/player/PlayerTransformation.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using game::GameManager;
using game::PlayerTransformation;
using testing_support::TestWorld;

// Plays the change of form in the shipped scene and checks what shows at which moment.
// TransformPlayer hides the active body at once and shows the Switcher rig with the old form's
// model; at the swap point the new form's model becomes active too; kSwapToTakeOver later the rig
// goes away, the new body shows and C_Player changes. The tests wait for these marks with until(),
// which steps the world, and measure between them. body() gives a form's playable object and
// model() the rig's model of it.
class TransformationTest : public ::testing::Test {
protected:
    TransformationTest() {
        tw->loadSceneNow("MainScene");
        tw.step(3);
        gm = GameManager::ins.get();
        rig = PlayerTransformation::ins;
    }
    SceneObject* body(int form) { return gm->Players.at(static_cast<std::size_t>(form)).player.get(); }
    SceneObject* model(int form) { return rig->PlayersObj.at(static_cast<std::size_t>(form)).get(); }
    /// Steps until `done` holds (at most `limit` seconds); answers the seconds it took.
    template <class Pred>
    double until(Pred done, double limit = 10.0) {
        // Real time is measured, so a changed timeScale does not distort the answer. A condition
        // that never holds just ends the wait at about `limit` without failing, so the caller has
        // to check the outcome itself.
        const double start = tw->time().realtimeSinceStartup;
        while (!done() && tw->time().realtimeSinceStartup - start < limit) tw.step();
        return tw->time().realtimeSinceStartup - start;
    }

    TestWorld tw{TestWorld::Options::game()};
    GameManager* gm = nullptr;
    PlayerTransformation* rig = nullptr;
};

TEST_F(TransformationTest, TheNewFormTakesOverThreePointOneSecondsAfterTheSwapPoint) {
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(rig, nullptr);
    ASSERT_EQ(gm->C_Player, 0);
    const Vec3 groundAt = body(0)->transform().position();
    rig->TransformPlayer(2);
    EXPECT_FALSE(body(0)->activeSelf());
    EXPECT_TRUE(rig->Switcher->activeSelf());
    EXPECT_EQ(rig->Switcher->transform().position(), groundAt);  // a ground form: exactly at the body

    const double toSwap = until([&] { return model(2)->activeSelf(); });
    EXPECT_GT(toSwap, 0.9);  // the old model's animation up to its swap event
    EXPECT_LT(toSwap, 1.3);
    EXPECT_TRUE(model(0)->activeSelf());
    // Both ends are noticed only after a whole step, hence a tolerance counted in frames.
    const double toTakeOver = until([&] { return gm->C_Player == game::kJetForm; });
    EXPECT_NEAR(toTakeOver, PlayerTransformation::kSwapToTakeOver, 1.5 * TestWorld::kFrame);
    EXPECT_FALSE(rig->Switcher->activeSelf());
    EXPECT_TRUE(body(2)->activeSelf());
    EXPECT_NEAR(body(2)->transform().position().y, groundAt.y + PlayerTransformation::kFlightHeight, 1e-3f);
    EXPECT_EQ(rig->CamShaker->Cam->transform().localRotation(), engine::kIdentity);
}

/// The widest distance between two parts of a model: how far it is spread out.
float span(SceneObject& model) {
    std::vector<engine::render::Drawable*> parts;
    model.getComponentsInChildren(parts, true);
    float widest = 0.f;
    // Every pair is measured by the parts' origins, so parts that merely shrink in place do not
    // change the result, and a model of one part or none gives 0.
    for (const auto* a : parts) {
        for (const auto* b : parts) {
            widest = std::max(widest, glm::length(a->transform().position() - b->transform().position()));
        }
    }
    return widest;
}

TEST_F(TransformationTest, TheOldFormFoldsIntoACoreAtTheSwapPointAndTheNewOneUnfoldsOutOfIt) {
    // The three changes form a ring, each starting from the form the one before ended in, so the
    // wait for the take-over at the end of the loop is needed before the next round.
    for (const auto& [from, to] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 0}}) {
        SCOPED_TRACE(testing::Message() << from << " to " << to);
        ASSERT_EQ(gm->C_Player, from);
        rig->TransformPlayer(to);
        tw.step(1);
        const float oldStanding = span(*model(from));
        until([&] { return model(to)->activeSelf(); });
        const float oldFolded = span(*model(from));
        tw.advance(0.12);  // the new model shows from 0.1 s after the swap point
        const float newFolded = span(*model(to));
        // With the 0.12 s already passed this comes to 0.18 s before the take-over, when the new
        // model has unfolded but the rig still shows it.
        tw.advance(PlayerTransformation::kSwapToTakeOver - 0.3);
        const float newStanding = span(*model(to));
        EXPECT_LT(oldFolded, 0.75f * oldStanding);
        EXPECT_LT(newFolded, 0.75f * newStanding);
        until([&] { return gm->C_Player == to; });
        tw.step(2);
    }
}

TEST_F(TransformationTest, LeavingTheJetPlacesTheRigFiveUnitsBelowIt) {
    rig->TransformPlayer(2);
    until([&] { return gm->C_Player == game::kJetForm; });
    tw.step(5);
    const Vec3 jetAt = body(2)->transform().position();
    rig->TransformPlayer(1);
    EXPECT_NEAR(rig->Switcher->transform().position().y, jetAt.y - 5.f, 1e-3f);
    until([&] { return gm->C_Player == 1; });
    EXPECT_NEAR(body(1)->transform().position().y, jetAt.y - 5.f, 0.05f);
}

// The jet takes over 5 units up and is lowered by 3, to 2. The usual drop of 5 on leaving it would
// put the form at -3, so the placement has to stop at the ground, 0.
TEST_F(TransformationTest, LandingFromALowJetStandsTheFormOnTheGround) {
    rig->TransformPlayer(2);
    until([&] { return gm->C_Player == game::kJetForm; });
    engine::Transform& jet = body(2)->transform();
    jet.setPosition(jet.position() - Vec3{0.f, 3.f, 0.f});  // 2 units up: switching is offered
    tw.step(2);
    rig->TransformPlayer(0);
    until([&] { return gm->C_Player == 0; });
    EXPECT_NEAR(body(0)->transform().position().y, 0.f, 0.05f) << "not 3 units under the ground";
}

TEST_F(TransformationTest, TheJetOffersTheSwitchButtonsNearTheGroundAndLosesThemWhenDestroyed) {
    rig->TransformPlayer(2);
    until([&] { return gm->C_Player == game::kJetForm; });
    auto* fc = body(2)->getComponent<game::FlyControllerC>();
    const auto buttonsShown = [&] {
        int shown = 0;
        for (auto& form : gm->Players) shown += form.SwitchBtn->activeSelf() ? 1 : 0;
        return shown;
    };
    engine::Transform& jet = body(2)->transform();
    // The jet goes from about 5 units up to 3, then to 15, then back to 3, so the buttons are seen
    // to come, go and come back. They must be showing again before DestroyShip, or the final count
    // of 0 would prove nothing.
    jet.setPosition(jet.position() - Vec3{0.f, 2.f, 0.f});
    tw.step(2);
    EXPECT_TRUE(fc->canChange);
    EXPECT_EQ(buttonsShown(), 3);
    jet.setPosition(jet.position() + Vec3{0.f, 12.f, 0.f});
    tw.step(2);
    EXPECT_FALSE(fc->canChange);
    EXPECT_EQ(buttonsShown(), 0);
    jet.setPosition(jet.position() - Vec3{0.f, 12.f, 0.f});
    tw.step(2);
    EXPECT_EQ(buttonsShown(), 3);

    fc->DestroyShip();
    EXPECT_TRUE(fc->BlastEffect->activeSelf());
    EXPECT_FALSE(gm->Players[2].PlayerControls->activeSelf());
    EXPECT_EQ(buttonsShown(), 0);
}

TEST_F(TransformationTest, APauseStretchesTheSequence) {
    rig->TransformPlayer(2);
    until([&] { return model(2)->activeSelf(); });
    // At this scale 2 real seconds advance the sequence by 2.0 * 0.00099 = 0.00198 s, so nearly
    // the whole wait is still ahead when the scale returns to 1.
    tw->time().timeScale = 0.00099f;  // the game's pause
    tw.advance(2.0);
    EXPECT_EQ(gm->C_Player, 0);
    tw->time().timeScale = 1.f;
    const double rest = until([&] { return gm->C_Player == game::kJetForm; });
    EXPECT_NEAR(rest, PlayerTransformation::kSwapToTakeOver - 2.0 * 0.00099, 2.0 * TestWorld::kFrame);
}

TEST_F(TransformationTest, TheNewModelIsWhollyHiddenForItsFirstTenthOfASecond) {
    rig->TransformPlayer(2);
    until([&] { return model(2)->activeSelf(); });
    std::vector<engine::render::Drawable*> parts;
    model(2)->getComponentsInChildren(parts);
    // With no parts, the last check below would hold as 0 == 0, so the model has to have several
    // for it to mean anything.
    ASSERT_GT(parts.size(), 1u) << "a model of several parts";
    const auto visible = [&] {
        int n = 0;
        for (const auto* p : parts) n += p->enabled() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(visible(), 0) << "at the swap point";
    // 0.08 s and then 0.12 s after the swap point bracket the 0.1 s mark.
    tw.advance(0.08);
    EXPECT_EQ(visible(), 0);
    tw.advance(0.04);
    EXPECT_EQ(visible(), static_cast<int>(parts.size())) << "every part shows after 0.1 s";
}

TEST_F(TransformationTest, AChangeOfFormEndingAfterTheLevelEndedLeavesTheOutcomePanelAlone) {
    game::UIManager& ui = *game::UIManager::ins;
    ui.Ok();  // the briefing: the HUD shows
    tw.step(2);
    ASSERT_TRUE(ui.MainPnl->activeSelf());
    rig->TransformPlayer(2);
    // Half a second is before the swap point, which comes no sooner than 0.9 s, so the form dies
    // in mid-sequence and the take-over still runs to its end afterwards.
    tw.advance(0.5);
    gm->OnPlayerDead();  // the form dies from a shell that was on its way
    engine::SceneObject& failPanel = ui.rootGameplay->transform().find("FailPnl")->object();
    until([&] { return gm->C_Player == game::kJetForm; });
    ASSERT_FALSE(rig->inSequence());
    tw.step(2);
    EXPECT_TRUE(failPanel.activeInHierarchy()) << "the outcome panel shows";
    EXPECT_FALSE(ui.MainPnl->activeSelf());
    EXPECT_FALSE(gm->CanvasHUD->enabled());
    EXPECT_FALSE(gm->MainControls->activeSelf());
    game::UIManager::resume.raise();  // nor does a resume bring it back
    EXPECT_FALSE(ui.MainPnl->activeSelf());
    EXPECT_FALSE(gm->MainControls->activeSelf());
}

TEST_F(TransformationTest, ASecondChangeDuringTheSequenceIsIgnored) {
    rig->TransformPlayer(2);
    tw.step(10);
    rig->TransformPlayer(1);
    EXPECT_EQ(rig->NewPlayer, 2);
    // Waits for any change of form, not for the jet, so that a wrongly accepted second request
    // would end the wait and fail the next line.
    until([&] { return gm->C_Player != 0; });
    EXPECT_EQ(gm->C_Player, game::kJetForm);
}

}  // namespace

namespace {

TEST(OnScreenControlsTest, TappingTheRocketButtonFiresAndStartsItsGauge) {
    // Set before the world is built, so the HUD is laid out for a known size.
    engine::Screen::setSize(1280, 720);
    TestWorld tw{TestWorld::Options::game()};
    tw->loadSceneNow("MainScene");
    tw.step(3);
    game::UIManager::ins->Ok();
    tw.step(2);
    auto* input = tw->service<engine::input::Input>();
    // The middle of the rocket button, wherever the HUD places it.
    const engine::Vec2 rocketButton = tw->findByPath("HUD/MainControls/RobotControls/Rocket")
                                          ->getComponent<engine::ui::RectTransform>()
                                          ->rect()
                                          .center();
    input->scriptPointer(7, rocketButton, true);
    tw.step(2);
    // The release uses the same pointer id 7 as the press, which makes the two one tap; the steps
    // between let the game see the button held.
    input->scriptPointer(7, rocketButton, false);
    tw.step();
    int rockets = 0;
    // Fired rockets are found as clones at the top level of the scene, so giving them a parent
    // would make this count 0.
    for (const auto* root : tw->roots()) rockets += root->name() == "Rocket(Clone)" ? 1 : 0;
    EXPECT_EQ(rockets, 2) << "one from each rocket pod";
    auto* gauge = tw->findByPath("HUD/MainControls/RobotControls/Rocket/Gauge")->getComponent<engine::ui::Image>();
    EXPECT_LT(gauge->fillAmount(), 0.1f);
}

}  // namespace
