// The player's model on show outside a level: the main menu's turntable carries the form the current
// level starts with, in the skin the levels start with, turning; each character of the shop wears its
// own skin on the turning model, however the player browses, and neither touches the forms' shared
// skin materials that a level re-skins.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/level/PrefKeys.h"
#include "game/menus/CharacterShop.h"
#include "game/menus/SkinShowcase.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace {

using engine::render::Material;
using engine::render::MeshRenderer;
using testing_support::TestWorld;

// The main texture of every slot under `root` that once was the shared skin material `skinName`
// (the copies keep its name as the start of theirs), with whether any slot still is the shared one.
struct Dressing {
    std::vector<std::string> textures;
    bool sharedLeft = false;
    int renderers = 0;
};

Dressing dressingOf(engine::SceneObject& root, const std::string& skinName) {
    Dressing d;
    std::vector<MeshRenderer*> renderers;
    root.getComponentsInChildren<MeshRenderer>(renderers, false);
    for (MeshRenderer* r : renderers) {
        ++d.renderers;
        for (const auto& m : r->materials()) {
            if (m->name == skinName) d.sharedLeft = true;
            if (m->name.rfind(skinName, 0) != 0) continue;
            d.textures.push_back(m->mainTexture ? m->mainTexture->name : std::string("(none)"));
        }
    }
    return d;
}

// Degrees the object has turned about the vertical since it faced `before`.
float turnedSince(const engine::SceneObject& o, const engine::Vec3& before) {
    const engine::Vec3 now = o.transform().forward();
    const float cosine = std::clamp(before.x * now.x + before.z * now.z, -1.f, 1.f);
    return std::acos(cosine) * 57.29578f;
}

TEST(SkinShowcaseTest, TheMainMenuTurnsTheCurrentLevelsFormInTheEquippedSkin) {
    struct Case {
        int level, skin;
        const char* form;
        const char* skinMaterial;
    };
    const Case cases[] = {
        {1, 0, "Robot", "PlayerRobotSkin"},
        {4, 2, "Car", "PlayerCarSkin"},
        {8, 4, "Jet", "PlayerJetSkin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("level ") + std::to_string(c.level));
        TestWorld t(TestWorld::Options::game());
        t->prefs().setInt(game::keys::kCurrentLevel, c.level);
        t->prefs().setInt(game::keys::kSetTexture, c.skin);
        t->loadSceneNow("MainMenu");
        t.step(2);
        engine::SceneObject* showcase = t->find("Showcase");
        ASSERT_NE(showcase, nullptr);
        for (const char* form : {"Robot", "Car", "Jet"}) {
            engine::SceneObject* o = t->findByPath(std::string("Showcase/") + form);
            ASSERT_NE(o, nullptr) << form;
            EXPECT_EQ(o->activeInHierarchy(), std::string(form) == c.form) << form;
        }
        engine::SceneObject& shown = *t->findByPath(std::string("Showcase/") + c.form);
        const Dressing d = dressingOf(shown, c.skinMaterial);
        EXPECT_GT(d.renderers, 1) << "the form's modelled parts";
        EXPECT_FALSE(d.textures.empty()) << "the form's armour is its skin material";
        for (const std::string& tex : d.textures) EXPECT_EQ(tex, "Skin" + std::to_string(c.skin));
        EXPECT_FALSE(d.sharedLeft) << "a copy of its own, not the shared material a level re-skins";

        const auto* turning = showcase->getComponent<game::SkinShowcase>();
        ASSERT_NE(turning, nullptr);
        EXPECT_GT(turning->turnSpeed, 5.f) << "it turns";
        EXPECT_LT(turning->turnSpeed, 60.f) << "slowly";
        const engine::Vec3 before = showcase->transform().forward();
        t.step(30);  // half a second
        EXPECT_NEAR(turnedSince(*showcase, before), turning->turnSpeed * 0.5f, 0.5f);
    }
}

TEST(SkinShowcaseTest, EachShopCharacterWearsItsOwnSkinOnTheTurningModelWhileBrowsing) {
    TestWorld t(TestWorld::Options::game());
    t->prefs().setInt(game::keys::kSetTexture, 1);
    t->loadSceneNow("Shop");
    t.step(2);
    auto* shop = t->find("Shop")->getComponent<game::CharacterShop>();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->PlayerData.size(), 5u);
    const auto shared = t->assets().load<Material>("materials/PlayerRobotSkin");
    const auto sharedTexture = shared->mainTexture;

    // Round the shop twice: a character shown again still wears its own skin.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < shop->PlayerData.size(); ++i) {
            SCOPED_TRACE("character " + std::to_string(i) + ", round " + std::to_string(round));
            engine::SceneObject& c = *shop->PlayerData[i].Player;
            ASSERT_TRUE(c.activeInHierarchy());
            const Dressing d = dressingOf(c, "PlayerRobotSkin");
            EXPECT_GT(d.renderers, 1) << "the modelled robot, not primitives";
            EXPECT_FALSE(d.textures.empty());
            for (const std::string& tex : d.textures) EXPECT_EQ(tex, "Skin" + std::to_string(i));
            EXPECT_FALSE(d.sharedLeft);
            const engine::Vec3 before = c.transform().forward();
            t.step(30);
            EXPECT_GT(turnedSince(c, before), 2.f) << "the model turns";
            shop->NextPlayer();
            t.step();
        }
    }
    EXPECT_EQ(shared->mainTexture, sharedTexture) << "the levels' skin material is left as it was";
}

// The menu's showcase knows which form each level starts with; the level table lives in the game
// scene, so the two lists are compared here.
TEST(SkinShowcaseTest, TheMenuKnowsTheStartingFormOfEveryLevelOfTheTable) {
    namespace fs = std::filesystem;
    auto read = [](const char* scene) {
        std::ifstream in(fs::path(VELSTRAND_ASSETS_DIR) / "scenes" / scene);
        return nlohmann::json::parse(in);
    };
    std::vector<int> table;
    std::vector<int> menu;
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
        for (const auto& c : o.value("components", nlohmann::json::array())) {
            if (c.value("type", "") == "GameManager") {
                for (const auto& l : c["levels"]) table.push_back(l.value("playerNo", 0));
            }
            if (c.value("type", "") == "SkinShowcase" && c.contains("levelForms")) {
                menu = c["levelForms"].get<std::vector<int>>();
            }
        }
        for (const auto& child : o.value("children", nlohmann::json::array())) walk(child);
    };
    const nlohmann::json game = read("MainScene.json"), mainMenu = read("MainMenu.json");
    for (const auto& o : game["objects"]) walk(o);
    for (const auto& o : mainMenu["objects"]) walk(o);
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(menu, table);
}

}  // namespace
