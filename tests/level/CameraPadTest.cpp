// The camera's drag pad of the game scene's HUD: a finger swiping across it turns every form's camera
// (and a robot walking on settles in the new view), a weapon button drawn over it still takes its own
// taps, and it hides with the other touch controls.

#include <cmath>

#include "level/LevelFixture.h"
#include "platform/input/Input.h"
#include "platform/packages/touch/TouchButton.h"
#include "platform/packages/touch/TouchPad.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace level_test {
namespace {

using Phase = engine::input::Input::TouchPhase;
constexpr const char* kPad = "HUD/MainControls/CameraPad";

class CameraPadTest : public LevelTest {
protected:
    // The stored level started and its briefing confirmed, as a player taps OK.
    void play(int level) {
        tw->prefs().setInt(game::keys::kCurrentLevel, level);
        tw->loadSceneNow("MainScene");
        tw.step(2);
        ASSERT_TRUE(uiSystem()->click(*panel("InstructionPnl/OkButton").getComponent<engine::ui::Button>()));
        tw.step(10);
    }
    engine::ui::UiSystem* uiSystem() { return engine::ui::UiSystem::of(tw.world()); }
    engine::input::Input& input() { return *tw->service<engine::input::Input>(); }
    static engine::Vec2 centreOf(engine::SceneObject& o) {
        return o.getComponent<engine::ui::RectTransform>()->placement().screen().center();
    }
    float cameraYaw() { return gm().MainCamera->transform().eulerAngles().y; }
    // A finger down on the pad's centre, slid 120 pixels to the right over ten frames and lifted.
    void swipe() {
        const engine::Vec2 start = centreOf(object(kPad));
        input().injectTouch(Phase::Down, 1, start);
        tw.step();
        for (int i = 1; i <= 10; ++i) {
            input().injectTouch(Phase::Move, 1, start + engine::Vec2(12.f * float(i), 0.f));
            tw.step();
        }
        input().injectTouch(Phase::Up, 1, start + engine::Vec2(120.f, 0.f));
    }
    static float angleBetween(float from, float to) { return std::fmod(to - from + 540.f, 360.f) - 180.f; }
};

TEST_F(CameraPadTest, SwipeAcrossThePadTurnsEveryFormsCamera) {
    // The robot's and the car's follow cameras and the jet's steering camera all read the pad's axis.
    struct Case {
        int level;
        const char* form;
    };
    for (const Case& c : {Case{1, "PlayerRobot"}, Case{3, "PlayerCar"}, Case{8, "PlayerJet"}}) {
        SCOPED_TRACE(c.form);
        play(c.level);
        ASSERT_TRUE(object(c.form).activeSelf());
        engine::SceneObject& pad = object(kPad);
        const engine::Vec2 start = centreOf(pad);
        ASSERT_EQ(uiSystem()->hitTest(start).handler, pad.getComponent<engine::touch::TouchPad>())
            << "nothing covers the pad's centre";

        const float before = cameraYaw();
        swipe();
        tw.step(20);
        EXPECT_EQ(input().getAxis("Mouse X"), 0.f) << "a lifted finger turns nothing";
        const float turned = angleBetween(before, cameraYaw());
        EXPECT_GT(std::abs(turned), 5.f) << "the view turned " << turned << " degrees";
    }
}

TEST_F(CameraPadTest, RobotWalkingIntoTheSwungViewSettlesThere) {
    // The stick is read from the camera: walking on after a swipe turns the robot toward the new view,
    // and then it walks straight instead of chasing a view that swings on ahead of it.
    play(1);
    engine::SceneObject& robot = object("PlayerRobot");
    const float before = robot.transform().eulerAngles().y;
    swipe();
    input().setVirtualAxis("test", "Vertical", 1.f);
    tw.step(90);
    const float settled = robot.transform().eulerAngles().y;
    tw.step(30);
    input().setVirtualAxis("test", "Vertical", 0.f);
    EXPECT_GT(angleBetween(before, settled), 10.f) << "the robot turned right with the view";
    EXPECT_LT(std::abs(angleBetween(settled, robot.transform().eulerAngles().y)), 3.f) << "and then walked straight";
    EXPECT_LT(std::abs(angleBetween(settled, cameraYaw())), 10.f) << "with the camera behind it";
}

TEST_F(CameraPadTest, WeaponButtonOverThePadFiresAndTheHiddenPadTakesNoFinger) {
    play(1);
    engine::SceneObject& rocket = object("HUD/MainControls/RobotControls/Rocket");
    auto* gauge = object("HUD/MainControls/RobotControls/Rocket/Gauge").getComponent<engine::ui::Image>();
    const engine::Vec2 at = centreOf(rocket);
    ASSERT_TRUE(object(kPad).getComponent<engine::ui::RectTransform>()->placement().screen().contains(at))
        << "the button sits on the pad";
    ASSERT_EQ(gauge->fillAmount(), 1.f);

    input().injectTouch(Phase::Down, 1, at);
    tw.step();
    input().injectTouch(Phase::Move, 1, at + engine::Vec2(30.f, 0.f));
    tw.step();
    EXPECT_EQ(input().getAxis("Mouse X"), 0.f) << "the finger on the button drags no camera";
    input().injectTouch(Phase::Up, 1, at + engine::Vec2(30.f, 0.f));
    tw.step();
    EXPECT_LT(gauge->fillAmount(), 1.f) << "the rockets went off and reload";

    // With the touch controls switched off the pad is gone with them.
    input().setTouchControlsShown(tw->prefs(), false);
    EXPECT_NE(uiSystem()->hitTest(centreOf(object(kPad))).handler,
              object(kPad).getComponent<engine::touch::TouchPad>());
    input().setTouchControlsShown(tw->prefs(), true);
}

}  // namespace
}  // namespace level_test
