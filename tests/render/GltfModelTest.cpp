// Model files in scenes and templates (headless): each glTF node becomes an object with its transform and a
// mesh renderer, designer data patches and extends those parts by name, and materials named like material
// assets are those shared assets.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/LoadError.h"
#include "platform/render/GltfModel.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::render::Material;
using engine::render::MeshRenderer;
using testing_support::TestWorld;

// The parent folders are made first because an output stream cannot create them. The temporary
// stream closes at the end of its statement, so the file is complete on disk when this returns.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Googletest builds a new fixture for each test, so what one test loads into its world never
// reaches the next.
class GltfModelTest : public ::testing::Test {
protected:
    GltfModelTest() : assets(TestWorld::makeTempDir("gltf-assets")) {
        // The folder has to exist before the copy, as copy_file creates none. Every file is in
        // place before the world that reads them is built.
        fs::create_directories(assets / "models");
        fs::copy_file(testing_support::fixture("data/Hinge.glb"), assets / "models" / "Hinge.glb");
        // The file's name is what counts: slot 0 of the model's Arm is expected to resolve to this
        // asset, while its Lamp material finds no file here and stays the model's own.
        write(assets / "materials" / "Red.json", R"({"color": [1, 0, 0, 1]})");
        write(assets / "templates" / "Rig.json", R"({"name": "Rig", "model": "models/Hinge"})");
        tw = std::make_unique<TestWorld>(TestWorld::Options{.assetsDir = assets});
    }
    ~GltfModelTest() override {
        // The world goes before its folder. Members are destroyed only after this body has run, so
        // without the reset the world would outlive the files it was built on.
        tw.reset();
        fs::remove_all(assets);
    }
    // Gives null both for a missing object, which also fails the test, and for an object without a
    // renderer, which does not. Callers therefore check the result before using it.
    MeshRenderer* rendererAt(const std::string& path) {
        engine::SceneObject* o = (*tw)->find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->getComponent<MeshRenderer>() : nullptr;
    }

    fs::path assets;
    std::unique_ptr<TestWorld> tw;
};

TEST_F(GltfModelTest, NodesBecomeObjectsThatDesignerDataPatchesByName) {
    tw->loadJson(R"({"objects": [
        {"name": "Rig", "position": [10, 0, 0], "model": "models/Hinge", "children": [
            {"name": "Arm", "components": [{"type": "MeshRenderer", "color": [0, 1, 0, 1]}],
             "children": [{"name": "Tip", "children": [{"name": "Marker"}]}]}
        ]}
    ]})");
    engine::SceneObject* arm = (*tw)->find("Rig/Arm");
    ASSERT_NE(arm, nullptr);
    // The scene lists Arm without a position, so the model's own 0.5 stays. With Rig at x = 10 the
    // world position is 10 + 0.5 = 10.5.
    EXPECT_NEAR(arm->transform().localPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(arm->transform().position().x, 10.5f, 1e-5f);
    ASSERT_NE((*tw)->find("Rig/Arm/Tip/Marker"), nullptr);
    ASSERT_EQ(arm->transform().children().size(), 1u) << "the listed Tip is the model's Tip, not a second one";

    // The patch reached the part's own renderer; no second renderer was added.
    int renderers = 0;
    // Counted by hand, because getComponent returns a single renderer and would hide a second one.
    for (const auto& c : arm->components()) renderers += dynamic_cast<MeshRenderer*>(c.get()) ? 1 : 0;
    EXPECT_EQ(renderers, 1);
    MeshRenderer* r = arm->getComponent<MeshRenderer>();
    EXPECT_EQ(r->color(), engine::Color(0, 1, 0, 1));
    // Fatal on a mismatch, since slots 0 and 1 are indexed below.
    ASSERT_EQ(r->slotCount(), 2);
    // Compares pointers, so a copy with equal values would not pass.
    EXPECT_EQ(r->materials()[0], (*tw)->assets().load<Material>("materials/Red")) << "named like an asset: that asset";
    const Material& lamp = *r->materials()[1];
    EXPECT_EQ(lamp.name, "models/Hinge:Lamp");
    // glTF's linear factors become the display colours materials keep.
    EXPECT_NEAR(lamp.emissive.b, 1.f, 1e-4f);
    // A linear 0.2 comes out near 0.48 as a display colour, while the blue factor of 1 stays 1.
    // The strength is a plain multiplier and is not converted.
    EXPECT_NEAR(lamp.emissive.r, engine::render::linearToSrgb({0.2f, 0.2f, 0.2f, 1.f}).r, 1e-4f);
    EXPECT_NEAR(lamp.emissiveStrength, 4.f, 1e-4f);
    ASSERT_NE(r->parts()[0].mesh, nullptr);
    EXPECT_EQ(r->parts()[0].mesh->triangleCount() + r->parts()[1].mesh->triangleCount(), 24u);
    EXPECT_NE(r->parts()[0].meshSerial, r->parts()[1].meshSerial);
    // Depth-only passes draw the whole mesh once, from its first piece.
    ASSERT_NE(r->parts()[0].depthMesh, nullptr);
    // The same 24 triangles that the two pieces add up to, so the depth mesh leaves none out.
    EXPECT_EQ(r->parts()[0].depthMesh->triangleCount(), 24u);
    EXPECT_EQ(r->parts()[1].depthMesh, nullptr);

    // The scene data never mentions Base; it exists, with its mesh and material, purely because
    // the model has that node.
    MeshRenderer* base = rendererAt("Rig/Base");
    ASSERT_NE(base, nullptr);
    EXPECT_NEAR(base->material()->metallic, 0.9f, 1e-5f);
    EXPECT_NEAR(base->localBounds().size().z, 2.f, 1e-4f);
    // Tip hangs under Arm in the model, so the hierarchy must not be flattened onto the root.
    EXPECT_EQ((*tw)->find("Rig/Tip"), nullptr);
}

TEST_F(GltfModelTest, TemplateCopiesShareTheModelsMeshes) {
    tw->loadJson(R"({"objects": [
        {"instance": "templates/Rig", "name": "A"},
        {"instance": "templates/Rig", "name": "B", "position": [5, 0, 0]}
    ]})");
    MeshRenderer* a = rendererAt("A/Arm");
    MeshRenderer* b = rendererAt("B/Arm");
    ASSERT_TRUE(a && b);
    // Two renderers, one mesh: each copy can be changed alone while the geometry exists once.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->mesh(), b->mesh());
    // The instance's x = 5 plus Arm's 0.5 gives 5.5. The tolerance is wide because the centre of
    // the bounds need not be the node's origin.
    EXPECT_NEAR(b->worldBounds().center().x, 5.5f, 0.2f);
    EXPECT_NE((*tw)->find("B/Arm/Tip"), nullptr);
}

TEST_F(GltfModelTest, ANodesChildrenCanBeBuiltUnderAnotherObject) {
    // The name after the colon picks a node, whose children go straight under Turret. Arm itself
    // adds no level, and its sibling Base is left out.
    tw->loadJson(R"({"objects": [{"name": "Turret", "model": "models/Hinge:Arm"}]})");
    ASSERT_NE((*tw)->find("Turret/Tip"), nullptr);
    EXPECT_EQ((*tw)->find("Turret/Arm"), nullptr);
    EXPECT_EQ((*tw)->find("Turret/Base"), nullptr);
}

TEST_F(GltfModelTest, OneMeshOfAFileCanBeNamedOnARenderer) {
    tw->loadJson(
        R"({"objects": [{"name": "Plate", "components": [{"type": "MeshRenderer", "mesh": {"asset": "models/Hinge:Base"}}]}]})");
    MeshRenderer* r = rendererAt("Plate");
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->parts().size(), 1u);
    ASSERT_NE(r->parts()[0].mesh, nullptr);
    EXPECT_EQ(r->parts()[0].mesh->triangleCount(), 12u);
}

TEST_F(GltfModelTest, MissingModelsAndMeshesFailTheLoadNamingThem) {
    struct Case {
        const char* scene;
        // Each of these must occur somewhere in the error message, in any order.
        std::vector<std::string> mentions;
    };
    // The unknown mesh name must be answered with the names the file does have, Base and Arm. The
    // last case has no colon at all, and its message must show the expected form.
    const std::vector<Case> cases = {
        {R"({"objects": [{"name": "Ghost", "model": "models/Nope"}]})", {"Nope.glb", "Ghost", "model"}},
        {R"({"objects": [{"name": "Odd", "model": 3}]})", {"Odd", "model"}},
        {R"({"objects": [{"name": "Part", "model": "models/Hinge:Lid"}]})", {"Hinge.glb", "Lid", "Part"}},
        {R"({"objects": [{"name": "P", "components": [{"type": "MeshRenderer", "mesh": {"asset": "models/Hinge:Lid"}}]}]})",
         {"Lid", "Base", "Arm"}},
        {R"({"objects": [{"name": "P", "components": [{"type": "MeshRenderer", "mesh": {"asset": "models/Other"}}]}]})",
         {"models/File:MeshName"}},
    };
    for (const Case& c : cases) {
        try {
            tw->loadJson(c.scene);
            // Reached only when the load did not throw. An exception of another type is not caught
            // here, and googletest reports it as a failure.
            ADD_FAILURE() << c.scene << ": loaded";
        } catch (const engine::LoadError& e) {
            for (const std::string& m : c.mentions)
                EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << e.what();
        }
    }
}

}  // namespace
