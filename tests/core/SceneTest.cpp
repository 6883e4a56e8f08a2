/*
 * Loads fixture scenes into a test world and checks when each load takes effect, watching the
 * loaded and unloaded events, the active scene and lookups of objects by name. An immediate load
 * acts within its call, while a queued or background one needs a later tw.step(), which runs the
 * frame in which the swap can happen. A failed load must leave the current scene in place.
 */
#include <gtest/gtest.h>

#include "core/Recorder.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

namespace {

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::registerRecorder(); }
    TestWorld tw{TestWorld::Options{.assetsDir = testing_support::fixture("core/assets")}};
};

TEST_F(SceneTest, LoadByNameOrBuildIndexReplacesTheSceneAtTheEndOfTheFrame) {
    std::vector<std::string> events;
    int token = 0;
    // Both events write to one vector, so its order shows that the old scene's unload comes before
    // the new scene's load.
    tw->sceneLoaded.subscribe(
        &token, [&](const engine::SceneInfo& s, engine::LoadMode) { events.push_back("loaded " + s.name); });
    tw->sceneUnloaded.subscribe(&token, [&](const engine::SceneInfo& s) { events.push_back("unloaded " + s.name); });
    tw->loadSceneNow("Start");
    EXPECT_EQ(tw->activeScene().buildIndex, 0);
    tw->loadScene(1);
    EXPECT_NE(tw->find("Hello"), nullptr) << "the load waits for the end of the frame";
    tw.step();
    EXPECT_EQ(tw->find("Hello"), nullptr);
    EXPECT_NE(tw->find("There"), nullptr);
    EXPECT_EQ(tw->activeScene().name, "Other");
    EXPECT_EQ(events, (std::vector<std::string>{"loaded Start", "unloaded Start", "loaded Other"}));
}

TEST_F(SceneTest, UnknownScenesLogAndChangeNothing) {
    tw->loadSceneNow("Start");
    tw->loadScene("Nowhere");
    tw->loadScene(7);
    tw.step();
    EXPECT_EQ(tw->activeScene().name, "Start");
    EXPECT_TRUE(tw.log().containsSubstring("Nowhere"));
    EXPECT_TRUE(tw.log().containsSubstring("build index 7"));
}

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    tw->loadSceneNow("Start");
    auto op = tw->loadSceneInBackground("Other");
    op->allowActivation = false;
    // Starts below zero so that the first comparison holds even when progress is still 0.
    float last = -1.f;
    for (int i = 0; i < 10; ++i) {
        tw.step();
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(tw->activeScene().name, "Start");
    op->allowActivation = true;
    tw.step();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(tw->activeScene().name, "Other");
}

TEST_F(SceneTest, ABackgroundLoadOfABrokenFileEndsWithAnErrorAndKeepsTheScene) {
    tw->loadSceneNow("Start");
    auto op = tw->loadSceneInBackground("Broken");
    // One frame is enough to end the failed operation: isDone turns true and the reason is kept in
    // lastLoadError.
    tw.step();
    EXPECT_TRUE(op->isDone);
    EXPECT_NE(tw->lastLoadError().find("Broken.json: malformed JSON"), std::string::npos) << tw->lastLoadError();
    EXPECT_EQ(tw->activeScene().name, "Start");
    EXPECT_NE(tw->find("Hello"), nullptr);
}

}  // namespace
