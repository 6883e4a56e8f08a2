// The game HUD is a template of its own; the game scene's instance binds its weapon keys and switch
// buttons to the forms and the transformation rig (HudLinks), so the HUD's controls reach the player.

#include <array>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "game/level/GameManager.h"
#include "game/level/PrefKeys.h"
#include "game/menus/HudLinks.h"
#include "game/menus/UIManager.h"
#include "platform/core/Prefs.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/data/Texture.h"
#include "platform/input/Input.h"
#include "platform/packages/i18n/Localize.h"
#include "platform/packages/touch/TouchButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"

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
        const bool rightHalf =
            q.min.x >= 639.f && q.min.x <= 641.f && q.max.x >= 1279.f && q.min.y <= 1.f && q.max.y >= 719.f;
        EXPECT_FALSE(rightHalf && q.color.a > 0.f) << "a quad over the right half, alpha " << q.color.a;
    }
}

bool overlap(const engine::ui::Rect& a, const engine::ui::Rect& b) {
    return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f && b.min.y < a.max.y - 0.5f;
}

bool drawn(const engine::ui::UiDrawList& list, const engine::Texture* texture) {
    for (const engine::ui::UiQuad& q : list.quads) {
        if (q.texture == texture) return true;
    }
    return false;
}

// Each form's, weapon's and move's button shows its picture inside it, clear of its label, and the
// pause button its own; one action has one picture wherever it appears (the car's and the robot's
// rockets), different actions different pictures. The shown form's pictures reach the draw list.
TEST(HudTemplateTest, EveryHudButtonShowsThePictureOfItsActionBesideItsLabel) {
    testing_support::TestWorld tw(testing_support::TestWorld::Options::game());
    engine::Screen::setSize(2400, 1080);
    tw->prefs().setInt(game::keys::kCurrentLevel, 1);
    tw->loadSceneNow("MainScene");
    tw.step(2);
    game::UIManager::ins->Ok();
    tw.step(2);
    auto* ui = engine::ui::UiSystem::of(tw.world());
    ASSERT_NE(ui, nullptr);

    struct Group {
        const char* path;
        int form;  // whose controls these are; -1: shown with every form
        int buttons;
    };
    // The switch buttons first: the jet shows them only near the ground.
    const Group groups[] = {{"HUD/MainControls/SwitchButtons", -1, 3},
                            {"PauseButton", -1, 1},
                            {"HUD/MainControls/RobotControls", 0, 6},
                            {"HUD/MainControls/CarControls", 1, 4},
                            {"HUD/MainControls/JetControls", 2, 5}};
    // A picture is a texture and the part of it shown (the icons share one atlas).
    using Picture = std::pair<const engine::Texture*, std::array<float, 4>>;
    std::map<std::string, Picture> pictureOfTerm;
    std::set<Picture> pictures;
    for (const Group& g : groups) {
        SCOPED_TRACE(g.path);
        if (g.form >= 0) {
            game::GameManager::ins->ActivePlayer(g.form);
            tw.step(2);
        }
        engine::SceneObject* group = tw->find(g.path);
        ASSERT_NE(group, nullptr);
        ASSERT_TRUE(group->activeInHierarchy());
        // Buttons and touch buttons; the stick is a control without a picture.
        std::vector<engine::ui::Selectable*> controls, buttons;
        group->getComponentsInChildren<engine::ui::Selectable>(controls);
        for (engine::ui::Selectable* c : controls) {
            if (dynamic_cast<engine::ui::Button*>(c) || dynamic_cast<engine::touch::TouchButton*>(c))
                buttons.push_back(c);
        }
        EXPECT_EQ(static_cast<int>(buttons.size()), g.buttons);
        engine::ui::UiDrawList list;
        ui->buildDrawList(list);
        for (engine::ui::Selectable* button : buttons) {
            const engine::SceneObject& o = button->object();
            SCOPED_TRACE(o.path());
            const engine::Transform* iconAt = o.transform().find("Icon");
            ASSERT_NE(iconAt, nullptr) << "no picture";
            const auto* icon = iconAt->object().getComponent<engine::ui::Image>();
            ASSERT_TRUE(icon && icon->sprite) << "no picture";
            EXPECT_FALSE(icon->raycastTarget) << "the picture would take the button's taps";
            const engine::ui::Rect area = o.getComponent<engine::ui::RectTransform>()->rect();
            const engine::ui::Rect shown = iconAt->object().getComponent<engine::ui::RectTransform>()->rect();
            EXPECT_GE(shown.min.x, area.min.x);
            EXPECT_GE(shown.min.y, area.min.y);
            EXPECT_LE(shown.max.x, area.max.x);
            EXPECT_LE(shown.max.y, area.max.y);
            EXPECT_TRUE(drawn(list, icon->sprite.get())) << "the picture is not drawn";
            const Picture picture{icon->sprite.get(),
                                  {icon->spriteRect.x, icon->spriteRect.y, icon->spriteRect.z, icon->spriteRect.w}};
            pictures.insert(picture);
            std::string term = "pause";
            if (const engine::Transform* labelAt = o.transform().find("Label")) {
                const auto* localize = labelAt->object().getComponent<engine::i18n::Localize>();
                ASSERT_NE(localize, nullptr) << "the label is not localised";
                term = localize->term;
                const engine::ui::Rect label = labelAt->object().getComponent<engine::ui::RectTransform>()->rect();
                EXPECT_FALSE(overlap(shown, label)) << "the picture lies over the label";
            }
            const auto [known, added] = pictureOfTerm.emplace(term, picture);
            EXPECT_TRUE(known->second == picture) << term << " shows two pictures";
        }
    }
    EXPECT_EQ(pictures.size(), pictureOfTerm.size()) << "two actions share one picture";
}

}  // namespace
