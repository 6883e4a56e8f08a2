// The game HUD is a template of its own; the game scene's instance binds its weapon keys and switch
// buttons to the forms and the transformation rig (HudLinks), so the HUD's controls reach the player.

#include <gtest/gtest.h>

#include "level/GameManager.h"
#include "level/PrefKeys.h"
#include "platform/core/Prefs.h"
#include "platform/core/World.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"
#include "ui/HudLinks.h"
#include "ui/UIManager.h"

namespace {

int launched(engine::World& world, const std::string& name) {
    int n = 0;
    for (const engine::SceneObject* root : world.roots()) n += root->name() == name ? 1 : 0;
    return n;
}

TEST(HudTemplateTest, TheMissileKeyOfTheHudFiresFromTheActiveForm) {
    testing_support::TestWorld tw(testing_support::TestWorld::Options::game());
    tw->prefs().setInt(game::keys::kCurrentLevel, 1);
    tw->loadSceneNow("MainScene");
    tw.step(2);
    game::UIManager::ins->Ok();
    tw.advance(6.0);  // every gauge full
    ASSERT_NE(tw->find("HUD")->getComponent<game::HudLinks>(), nullptr);
    auto* input = tw->service<engine::input::Input>();
    auto tap = [&](const char* key) {
        input->setVirtualKey("hud-test", key, true);
        tw.step(1);
        input->setVirtualKey("hud-test", key, false);
        tw.step(1);
    };
    struct Case {
        int form;
        const char* name;
    };
    for (const Case& c : {Case{0, "robot"}, Case{1, "car"}}) {
        SCOPED_TRACE(c.name);
        game::GameManager::ins->ActivePlayer(c.form);
        tw.advance(6.0);
        const int before = launched(tw.world(), "HomingMissile(Clone)");
        tap("M");
        EXPECT_GT(launched(tw.world(), "HomingMissile(Clone)"), before) << "M reaches the form's missile slot";
    }
}

TEST(HudTemplateTest, LinksWithoutBindingsDoNothing) {
    testing_support::TestWorld tw;
    engine::SceneObject* o = tw.make("HUD");
    auto* links = o->addComponent<game::HudLinks>();
    links->SwitchForm(1);
    links->RobotWeapon(1);
    links->CarWeapon(2);
    int switched = -1;
    links->onSwitchForm.addListener([&] { switched = 1; });
    links->SwitchForm(2);
    EXPECT_EQ(switched, 1);
}

// The camera drag pad covers the right half of the screen; it catches drags without showing: no quad
// of the playing HUD lights that half alone (a seam down the middle of the screen).
TEST(HudTemplateTest, TheCameraPadCatchesDragsWithoutBrighteningItsHalf) {
    testing_support::TestWorld tw(testing_support::TestWorld::Options::game());
    engine::Screen::setSize(1280, 720);
    tw->prefs().setInt(game::keys::kCurrentLevel, 1);
    tw->loadSceneNow("MainScene");
    tw.step(2);
    game::UIManager::ins->Ok();
    tw.step(2);
    auto* ui = engine::ui::UiSystem::of(tw.world());
    ASSERT_NE(ui, nullptr);
    EXPECT_TRUE(ui->isPointerOverUi(engine::Vec2{1000.f, 400.f})) << "the pad still takes the drag";
    engine::ui::UiDrawList list;
    ui->buildDrawList(list);
    ASSERT_FALSE(list.quads.empty());
    for (const engine::ui::UiQuad& q : list.quads) {
        const bool rightHalf = q.min.x >= 639.f && q.min.x <= 641.f && q.max.x >= 1279.f && q.min.y <= 1.f && q.max.y >= 719.f;
        EXPECT_FALSE(rightHalf && q.color.a > 0.f) << "a quad over the right half, alpha " << q.color.a;
    }
}

}  // namespace
