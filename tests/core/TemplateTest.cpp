/*
 * Checks how templates become objects: a template is loaded from the assets directory once, kept
 * inactive outside the scene, and copied either by instantiate or by an instance entry in scene
 * JSON. Copies are independent of the template after they are made, and references within the
 * copied hierarchy are turned towards the copy. The same loading path is tried with data that
 * nests without end or multiplies past the object limit, which must throw a LoadError. A last test
 * loads typed resources by name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/Recorder.h"
#include "platform/core/LoadError.h"
#include "support/TestWorld.h"

using testing_support::Recorder;
using testing_support::TestWorld;

namespace {

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::registerRecorder(); }
    TestWorld tw{TestWorld::Options{.assetsDir = testing_support::fixture("core/assets")}};
};

TEST_F(TemplateTest, ATemplateIsInactiveAndOutsideTheScene) {
    engine::SceneObject* tpl = tw->templateObject("Rocket");
    ASSERT_NE(tpl, nullptr);
    EXPECT_TRUE(tpl->isTemplate());
    EXPECT_FALSE(tpl->activeInHierarchy());
    EXPECT_EQ(tw->find("Rocket"), nullptr);
    EXPECT_EQ(tw->templateObject("templates/Rocket"), tpl);  // loaded once
    EXPECT_EQ(tw->templateObject("NoSuchTemplate"), nullptr);
}

TEST_F(TemplateTest, AChangeToATemplateReachesEveryLaterCopy) {
    engine::SceneObject* tpl = tw->templateObject("Rocket");
    // Made before the template changes, so it keeps speed 7, while the copy made afterwards takes
    // 42: values are copied at instantiate and not shared.
    auto* first = tw->instantiate(*tpl, engine::Vec3{1, 2, 3}, engine::kIdentity);
    tpl->getComponent<Recorder>()->speed = 42.f;
    auto* second = tw->instantiate(*tpl);
    EXPECT_FLOAT_EQ(first->getComponent<Recorder>()->speed, 7.f);
    EXPECT_FLOAT_EQ(second->getComponent<Recorder>()->speed, 42.f);
    EXPECT_EQ(first->transform().position(), (engine::Vec3{1, 2, 3}));
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(first->name(), "Rocket(Clone)");
}

TEST_F(TemplateTest, TheCensusCountsLiveObjectsApartFromTemplatesAndComesBackAfterARemoval) {
    const engine::WorldCensus empty = tw->census();
    engine::SceneObject* tpl = tw->templateObject("Rocket");
    const engine::WorldCensus loaded = tw->census();
    EXPECT_EQ(loaded.liveObjects, empty.liveObjects);
    EXPECT_EQ(loaded.templateObjects, empty.templateObjects + 2);  // the rocket and its flame

    auto* copy = tw->instantiate(*tpl);
    const engine::WorldCensus withCopy = tw->census();
    EXPECT_EQ(withCopy.liveObjects, empty.liveObjects + 2);
    // The copy is two objects but adds one component: the Recorder counts, the transforms that
    // both objects have do not.
    EXPECT_EQ(withCopy.components, empty.components + 1);
    EXPECT_EQ(withCopy.templateObjects, loaded.templateObjects);

    // The removal waits one second, so the copy is first counted as a single pending removal
    // although it has a child. Advancing 1.1 seconds passes that delay and takes both objects and
    // the component away.
    tw->remove(*copy, 1.f);
    EXPECT_EQ(tw->census().pendingRemovals, 1u);
    tw.advance(1.1);
    const engine::WorldCensus after = tw->census();
    EXPECT_EQ(after.liveObjects, empty.liveObjects);
    EXPECT_EQ(after.components, empty.components);
    EXPECT_EQ(after.pendingRemovals, 0u);
}

TEST_F(TemplateTest, ReferencesInsideACopyAreRemappedAndOutsideOnesKept) {
    // Turret refers to its own child, to that child's Recorder, to itself and to an object beside
    // it, and its event calls Bump on the child, so one copy covers both inside and outside
    // references.
    tw.loadJson(R"({"objects": [
        {"name": "Outside"},
        {"name": "Turret", "components": [{"type": "Recorder", "label": "base",
            "target": {"ref": "Turret/Barrel"}, "peer": {"ref": "Turret/Barrel", "component": "Recorder"},
            "targets": [{"ref": "Outside"}, {"ref": "Turret"}],
            "onPoke": [{"target": "Turret/Barrel", "component": "Recorder", "method": "Bump"}]}],
         "children": [{"name": "Barrel", "components": [{"type": "Recorder", "label": "barrel"}]}]}
    ]})");
    engine::SceneObject* turret = tw->find("Turret");
    engine::SceneObject* copy = tw->instantiate(*turret);
    auto* original = turret->getComponent<Recorder>();
    auto* copied = copy->getComponent<Recorder>();
    engine::SceneObject* copiedBarrel = &copy->transform().find("Barrel")->object();

    EXPECT_EQ(original->target.get(), &turret->transform().find("Barrel")->object());
    EXPECT_EQ(copied->target.get(), copiedBarrel);
    EXPECT_EQ(copied->peer.get(), copiedBarrel->getComponent<Recorder>());
    ASSERT_EQ(copied->targets.size(), 2u);
    EXPECT_EQ(copied->targets[0].get(), tw->find("Outside"));
    EXPECT_EQ(copied->targets[1].get(), copy);

    // The event's target is remapped too: one invoke on the copy raises its own barrel's counter
    // to 1 and leaves the original's at 0.
    copied->onPoke.invoke();
    EXPECT_EQ(copiedBarrel->getComponent<Recorder>()->counter, 1);
    EXPECT_EQ(turret->transform().find("Barrel")->object().getComponent<Recorder>()->counter, 0);
}

TEST_F(TemplateTest, SceneInstancesPatchTheirCopyAndTemplatesMayReferToThemselves) {
    tw.loadJson(R"({"objects": [
        {"instance": "templates/Rocket", "name": "Fast", "position": [0, 5, 0],
         "components": [{"type": "Recorder", "speed": 99}]}
    ]})");
    engine::SceneObject* fast = tw->find("Fast");
    ASSERT_NE(fast, nullptr);
    // The entry's component patch sets speed to 99 and is silent on label, so label keeps the
    // template's value.
    auto* r = fast->getComponent<Recorder>();
    EXPECT_FLOAT_EQ(r->speed, 99.f);
    EXPECT_EQ(r->label, "rocket");
    EXPECT_EQ(fast->transform().position().y, 5.f);
    // A template's reference to its own root is inside the copied hierarchy, so a copy refers to itself.
    EXPECT_EQ(tw->templateObject("Rocket")->getComponent<Recorder>()->target.get(), tw->templateObject("Rocket"));
    EXPECT_EQ(r->target.get(), fast);
}

TEST_F(TemplateTest, ATemplateThatContainsItselfFailsInsteadOfRecursingForever) {
    try {
        tw.loadJson(R"({"objects": [{"instance": "templates/Loop"}]})");
        FAIL() << "the load should have failed";
    } catch (const engine::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("contains an instance of itself"), std::string::npos) << e.what();
    }
}

// Templates of ten copies of the next, five deep, would make 100 000 objects: the load stops at the
// world's limit with a message instead of running out of memory.
TEST(TemplateFanOutTest, DataThatMultipliesPastTheObjectLimitFailsWithAMessage) {
    const std::filesystem::path assets = TestWorld::makeTempDir("fan-out");
    std::filesystem::create_directories(assets / "templates");
    for (int level = 1; level <= 5; ++level) {
        nlohmann::json children = nlohmann::json::array();
        for (int i = 0; i < 10; ++i) {
            // The last level holds plain leaves, so nothing asks for a sixth template file.
            children.push_back(level < 5 ? nlohmann::json{{"instance", "templates/Fan" + std::to_string(level + 1)}}
                                         : nlohmann::json{{"name", "Leaf"}});
        }
        std::ofstream(assets / "templates" / ("Fan" + std::to_string(level) + ".json"))
            << nlohmann::json{{"name", "Fan"}, {"children", children}}.dump();
    }
    {
        // The inner scope destroys the world before the directory it was given as its assets is
        // deleted.
        TestWorld tw{TestWorld::Options{.assetsDir = assets}};
        try {
            tw.loadJson(R"({"objects": [{"instance": "templates/Fan1"}]})", "Crowd");
            FAIL() << "the load should have failed";
        } catch (const engine::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("more than 50000 objects"), std::string::npos) << e.what();
        }
        // The failed load must not leave the world above its limit either.
        EXPECT_LE(tw->objectCount(), engine::World::kMaxObjects);
    }
    std::filesystem::remove_all(assets);
}

TEST_F(TemplateTest, ResourcesLoadByNameAndAbsentOnesAnswerNone) {
    struct Settings {
        float timeScale = 1.f;
        int framerate = 60;
        static void describe(engine::Describe<Settings>& d) {
            d.field("timeScale", &Settings::timeScale).field("framerate", &Settings::framerate);
        }
    };
    engine::registry().record<Settings>("Settings");
    auto a = tw->assets().resource<Settings>("Settings");
    auto b = tw->assets().resource<Settings>("Settings");
    ASSERT_TRUE(a);
    // Two calls for one name answer the same object, so whoever holds it shares one instance.
    EXPECT_EQ(a.get(), b.get());
    // 30 differs from the member's default of 60, so the value must have come from the resource
    // and not from the struct.
    EXPECT_EQ(a->framerate, 30);
    EXPECT_FALSE(tw->assets().resource<Settings>("Missing"));
}

}  // namespace
