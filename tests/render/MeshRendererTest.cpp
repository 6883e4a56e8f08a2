// Material slots, model parts and bounds of mesh renderers (headless).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/LoadError.h"
#include "platform/data/Model.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace {

using engine::Color;
using engine::Vec3;
using engine::render::Material;
using engine::render::MeshRenderer;

// Each call makes a new Material, and the tests compare the pointers, so two materials of the same
// colour still count as different.
std::shared_ptr<Material> material(const std::string& name, Color color) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    return m;
}

// A two-part model: a body without a material and a turret with a colour of its own.
std::shared_ptr<engine::Model> tankModel() {
    // The order of the parts here is the order of the slots: Body is slot 0 and Turret slot 1.
    // Only Turret gives a colour, which is what sets its ownColor.
    const auto json = nlohmann::json::parse(R"({"parts": [
        {"name": "Body", "primitive": "cube", "scale": [2, 1, 4]},
        {"name": "Turret", "primitive": "cylinder", "position": [0, 1, 0], "scale": [1, 0.25, 1],
         "color": [0, 1, 0, 1]}
    ]})");
    return std::make_shared<engine::Model>(engine::Model::fromJson(json, "Tank.json"));
}

// GoogleTest builds a new fixture for each test, so no object or log entry in tw carries over from
// one test to the next.
class MeshRendererTest : public ::testing::Test {
protected:
    MeshRenderer* make(const std::string& name) { return tw.make(name)->addComponent<MeshRenderer>(); }
    testing_support::TestWorld tw;
};

TEST_F(MeshRendererTest, PrimitiveHasOneSlotWithTheDefaultMaterialUntilSet) {
    MeshRenderer* r = make("Box");
    ASSERT_EQ(r->slotCount(), 1);
    EXPECT_EQ(r->material(), Material::defaultMaterial());
    auto red = material("Red", {1, 0, 0, 1});
    r->setMaterial(red);
    EXPECT_EQ(r->material(), red);
    // The part list holds a plain pointer to the material, so a change of slot has to reach the
    // parts as well as material().
    EXPECT_EQ(r->parts()[0].material, red.get());
    // Null puts the slot back on the shared default material, so a reader of material() still gets
    // one to draw with.
    r->setMaterial(nullptr);
    EXPECT_EQ(r->material(), Material::defaultMaterial());
}

TEST_F(MeshRendererTest, ModelPartsGetOneSlotEachAndKeepTheirColoursUntilAMaterialReplacesThem) {
    MeshRenderer* r = make("Tank");
    auto grey = material("Grey", {0.5f, 0.5f, 0.5f, 1});
    r->setModel(tankModel());
    ASSERT_EQ(r->slotCount(), 2);
    EXPECT_FALSE(r->parts()[0].ownColor);
    EXPECT_TRUE(r->parts()[1].ownColor);
    EXPECT_EQ(r->parts()[1].color, Color(0, 1, 0, 1));

    // Only slot 1 changes; slot 0 must stay on the default.
    r->setMaterial(1, grey);
    EXPECT_EQ(r->materials()[0], Material::defaultMaterial());
    EXPECT_EQ(r->materials()[1], grey);
    EXPECT_FALSE(r->parts()[1].ownColor) << "a slot given a material shows that material's colour";

    // The wreck look: one material on every part.
    auto burnt = material("Burnt", {0.1f, 0.1f, 0.1f, 1});
    // Without an index the material goes into every slot, so it also replaces the grey one set in
    // slot 1.
    r->setMaterial(burnt);
    for (const auto& m : r->materials()) EXPECT_EQ(m, burnt);
}

TEST_F(MeshRendererTest, OutOfRangeSlotIsLoggedAndIgnored) {
    MeshRenderer* r = make("Box");
    // A box has the single slot 0. Index 3 must neither lengthen the slot list nor fall back to
    // slot 0.
    r->setMaterial(3, material("Red", {1, 0, 0, 1}));
    EXPECT_EQ(r->slotCount(), 1);
    EXPECT_EQ(r->material(), Material::defaultMaterial());
    EXPECT_TRUE(tw.log().containsSubstring("material slot 3 does not exist"));
}

TEST_F(MeshRendererTest, WorldBoundsFollowTheTransformAndTheModelParts) {
    MeshRenderer* box = make("Box");
    box->transform().setPosition({10, 0, 0});
    box->transform().setLocalScale({2, 2, 2});
    auto b = box->worldBounds();
    // The unit cube reaches 0.5 each way; scaled by 2 it reaches 1, and moved to x = 10 it spans 9
    // to 11.
    EXPECT_NEAR(glm::distance(b.min, Vec3(9, -1, -1)), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(b.max, Vec3(11, 1, 1)), 0.f, 1e-4f);

    MeshRenderer* tank = make("Tank");
    tank->setModel(tankModel());
    b = tank->worldBounds();
    // Body 2 x 1 x 4 around the origin; the turret (cylinder 2 high scaled to 0.5) tops out at 1.25.
    EXPECT_NEAR(b.min.y, -0.5f, 1e-4f);
    // The turret is centred at y = 1 with a half height of 0.25. The body alone would end at 0.5,
    // so this fails if a part's position is left out.
    EXPECT_NEAR(b.max.y, 1.25f, 1e-4f);
    EXPECT_NEAR(b.size().z, 4.f, 1e-4f);
}

TEST_F(MeshRendererTest, OnlyEnabledRenderersOnActiveObjectsAreListed) {
    MeshRenderer* a = make("A");
    MeshRenderer* b = make("B");
    // Asks for the list afresh on each call and looks for one pointer, so the answer follows the
    // current state and does not depend on other renderers.
    auto listed = [](MeshRenderer* r) {
        for (MeshRenderer* x : MeshRenderer::allEnabled())
            if (x == r) return true;
        return false;
    };
    EXPECT_TRUE(listed(a) && listed(b));
    a->setEnabled(false);
    b->object().setActive(false);
    EXPECT_FALSE(listed(a));
    EXPECT_FALSE(listed(b));
    // Activating the object is enough to list b again, as its own enabled flag was never cleared.
    b->object().setActive(true);
    EXPECT_TRUE(listed(b));
}

TEST_F(MeshRendererTest, SceneDataNamesPrimitiveModelAndMaterialsTheWayDesignersWriteThem) {
    tw.loadJson(R"({"objects": [
        {"name": "Ball", "components": [{"type": "MeshRenderer", "primitive": "Sphere", "color": [1, 0.5, 0, 1]}]}
    ]})");
    auto* r = tw->find("Ball")->getComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->primitive(), engine::PrimitiveType::Sphere);
    EXPECT_EQ(r->color(), Color(1, 0.5f, 0, 1));
    // An unknown primitive name has to stop the load, not turn into some default shape.
    EXPECT_THROW(tw.loadJson(R"({"objects": [{"name": "Bad", "components": [{"type": "MeshRenderer",
        "primitive": "Pyramid"}]}]})"),
                 engine::LoadError);
}

}  // namespace
