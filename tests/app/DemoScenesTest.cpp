// The demo scenes of the build list load with every service and behave as their hints say.

#include <gtest/gtest.h>

#include "platform/physics/TriggerRelay.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

namespace {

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
    auto* relay = tw->find("TriggerZone")->getComponent<engine::TriggerRelay>();
    ASSERT_NE(relay, nullptr);
    bool entered = false;
    relay->onEnter.addListener([&] { entered = true; });
    for (int i = 0; i < 60 * 30 && !entered; ++i) tw.step();
    EXPECT_TRUE(entered);
}

}  // namespace
