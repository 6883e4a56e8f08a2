// The demo scenes of the build list load with every service and behave as their hints say.

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/physics/TriggerRelay.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

namespace {

// Runs the demo scenes inside the test process, each test in a world of its own with the game's
// options. The tests load a scene by name, then step the world and look at the result: the active
// scene, a trigger's event or the camera's position. Touches are scripted on the input service and
// need a step after each change to take effect.
TEST(DemoScenesTest, EveryBuildListSceneLoadsAndRuns) {
    TestWorld tw{TestWorld::Options::game()};
    for (const std::string& name : tw->buildList()) {
        tw->loadSceneNow(name);
        tw.advance(0.5);
        EXPECT_EQ(tw->activeScene().name, name);
        EXPECT_TRUE(tw->lastLoadError().empty()) << tw->lastLoadError();
    }
}

TEST(DemoScenesTest, TheWalkerSetsOffTheTriggerZone) {
    TestWorld tw{TestWorld::Options::game()};
    tw->loadSceneNow("PhysicsDemo");
    auto* relay = tw->find("TriggerZone")->getComponent<engine::physics::TriggerRelay>();
    ASSERT_NE(relay, nullptr);
    bool entered = false;
    relay->onEnter.addListener([&] { entered = true; });
    // The walker gets at most 1800 steps, thirty seconds at sixty a second, and the loop ends as
    // soon as the zone reports it.
    for (int i = 0; i < 60 * 30 && !entered; ++i) tw.step();
    EXPECT_TRUE(entered);
}

}  // namespace

namespace {

TEST(DemoScenesTest, TheOnScreenStickMovesThePhysicsDemoCamera) {
    TestWorld tw{TestWorld::Options::game()};
    tw->loadSceneNow("PhysicsDemo");
    auto* input = tw->service<engine::input::Input>();
    engine::SceneObject* camera = tw->find("Main Camera");
    const engine::Vec3 start = camera->transform().position();
    // The stick's centre is 130 canvas units from the bottom-left corner (the canvas is 1280 x 720 here).
    input->scriptPointer(1, {130.f, 130.f}, true);
    // This step lets the press land on the stick's centre before the finger moves 70 units to the
    // right; the drag is measured from there.
    tw.step();
    input->scriptPointer(1, {200.f, 130.f}, true);  // full right
    tw.advance(0.5);
    input->scriptPointer(1, {200.f, 130.f}, false);
    tw.step();
    EXPECT_GT(camera->transform().position().x, start.x + 3.f);
    EXPECT_NEAR(camera->transform().position().y, start.y, 1e-3f);
}

TEST(DemoScenesTest, TheTouchMenuKeyLeavesThePhysicsDemo) {
    TestWorld tw{TestWorld::Options::game()};
    tw->loadSceneNow("PhysicsDemo");
    auto* input = tw->service<engine::input::Input>();
    // The point works out to (1170, 75), counted from the bottom-left corner like the stick's
    // centre.
    const engine::Vec2 key{1280.f - 40.f - 70.f, 40.f + 35.f};
    input->scriptPointer(2, key, true);
    tw.step(2);
    input->scriptPointer(2, key, false);
    tw.step(2);
    EXPECT_EQ(tw->activeScene().name, "MainMenu");
}

}  // namespace
