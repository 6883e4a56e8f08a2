// Clips authored in a model file: a clip set naming a .glb takes each clip's keys from the file's
// animation of that name, keeps loop and events as designer data, and poses the parts the model built.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/anim/ClipSet.h"
#include "platform/core/LoadError.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::anim::AnimationClip;
using engine::anim::ClipSet;
using testing_support::TestWorld;

// Gives each test an assets directory of its own, holding one model and one clip set that names
// it, with a world on top. A test can write further clip files before it loads them.
class ModelClipsTest : public ::testing::Test {
protected:
    ModelClipsTest() : assets(TestWorld::makeTempDir("model-clips")) {
        fs::create_directories(assets / "models");
        fs::create_directories(assets / "anim");
        fs::copy_file(testing_support::fixture("data/Hinge.glb"), assets / "models" / "Hinge.glb");
        // Gives neither a length nor tracks for "Swing", so both have to come from the animation
        // in the model.
        clipFile("HingeClips", R"({"model": "models/Hinge", "clips": {
            "Swing": {"loop": true, "events": [{"time": 0.5, "method": "OnSwing", "arg": 2}]}}})");
        tw = std::make_unique<TestWorld>(TestWorld::Options{.assetsDir = assets});
    }
    ~ModelClipsTest() override {
        // The world is destroyed before its directory is deleted, so that nothing in it can still
        // be using the files.
        tw.reset();
        fs::remove_all(assets);
    }
    void clipFile(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed when this statement ends
        // and a load right after it sees the full text.
        std::ofstream(assets / "anim" / (name + ".json")) << text;
    }

    fs::path assets;
    std::unique_ptr<TestWorld> tw;
};

TEST_F(ModelClipsTest, TheFilesKeysPoseTheBuiltPartsWithTheDesignersEvents) {
    const auto set = (*tw)->assets().load<ClipSet>("anim/HingeClips");
    ASSERT_EQ(set->clips.size(), 1u);
    const AnimationClip& swing = set->clips[0];
    EXPECT_NEAR(swing.length, 1.f, 1e-4f) << "the file's length when the data gives none";
    EXPECT_TRUE(swing.loop);
    ASSERT_EQ(swing.events.size(), 1u);
    EXPECT_EQ(swing.events[0].method, "OnSwing");
    ASSERT_EQ(swing.tracks.size(), 1u);
    EXPECT_EQ(swing.tracks[0].part, "Arm");

    tw->loadJson(R"({"objects": [{"name": "Rig", "model": "models/Hinge"}]})");
    engine::SceneObject* rig = (*tw)->find("Rig");
    ASSERT_NE(rig, nullptr);
    std::vector<engine::Ref<engine::SceneObject>> targets;
    // Fills one target for the single track; apply below poses the parts through this list, so the
    // binding has to come first.
    swing.bind(*rig, targets, "Rig");
    ASSERT_EQ(targets.size(), 1u);
    ASSERT_TRUE(targets[0].get());
    engine::Transform& arm = targets[0].get()->transform();
    // Time, turn about z and height. Time 0.5 is halfway in both: 45 of 90 degrees, and 0.5 +
    // (0.75 - 0.5) / 2 = 0.625.
    for (const auto& [time, degrees, height] : {std::tuple{0.f, 0.f, 0.5f}, {0.5f, 45.f, 0.625f}, {1.f, 90.f, 0.75f}}) {
        swing.apply(targets, time);
        // Measures the angle between the two rotations instead of comparing Euler angles, which
        // can differ for the same rotation.
        EXPECT_LT(engine::angle(arm.localRotation(), engine::euler(0.f, 0.f, degrees)), 1.f) << time;
        EXPECT_NEAR(arm.localPosition().y, height, 1e-3f) << time;
    }
}

TEST_F(ModelClipsTest, AClipTheFileLacksOrAMissingFileFailsTheLoad) {
    clipFile("Lacking", R"({"model": "models/Hinge", "clips": {"Wave": {}}})");
    clipFile("NoFile", R"({"model": "models/Nope", "clips": {"Swing": {}}})");
    // For the missing clip the message must name the clip set's file, the clip asked for and
    // "Swing", which the model does have. For the missing model it must name the file with its
    // extension, which the data leaves out.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
        {"anim/Lacking", {"Lacking.json", "Wave", "Swing"}},
        {"anim/NoFile", {"NoFile.json", "Nope.glb"}},
    };
    for (const auto& [path, mentions] : cases) {
        try {
            (*tw)->assets().load<ClipSet>(path);
            ADD_FAILURE() << path << " loaded";
        } catch (const engine::LoadError& e) {
            for (const std::string& m : mentions)
                EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << e.what();
        }
    }
}

}  // namespace
