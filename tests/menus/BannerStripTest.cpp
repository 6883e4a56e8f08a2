// Ad banners keep to a strip at the top of the screen that no screen of the game lays a control or a
// text in: the main menu with each page of its settings, the level selection, the shop, the loading
// screen and the in-level panels, at the desktop's size and on every common phone shape; and the
// banners the menus ask for appear inside that strip.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/level/PrefKeys.h"
#include "platform/core/Prefs.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace {

using engine::ui::Rect;

// Screen size and insets are static state that outlives a test world, so the destructor puts back
// 1280 x 720 and empty insets even when an ASSERT leaves the test early. Declared first in a test,
// the guard is destroyed after the worlds made below it.
struct ShapeGuard {
    ~ShapeGuard() {
        engine::ui::SafeArea::setInsets({});
        engine::Screen::setSize(1280, 720);
    }
};

// The casts cut off fractions, so a failure message can show two edges as equal, such as 660.2 and
// 660.9 both as 660, although the rectangles overlap by part of a pixel.
std::string describe(const Rect& r) {
    return "(" + std::to_string(int(r.min.x)) + ", " + std::to_string(int(r.min.y)) + ") - (" +
           std::to_string(int(r.max.x)) + ", " + std::to_string(int(r.max.y)) + ")";
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: a control
// whose top is at y 660 passes under a strip that starts at y 660.
bool overlaps(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The strip in screen pixels (origin bottom left): the top of the safe area, as high as the strip's
// canvas units on a 1280 x 720 reference canvas.
Rect bannerStrip() {
    // The strip is worked out anew on each call from the current safe area, so the screen size and
    // insets must be set before calling.
    engine::ui::Canvas probe;
    const Rect safe = engine::ui::SafeArea::rect();
    const float height = engine::ui::Canvas::kBannerStripHeight * probe.scaleFactor();
    // Since y grows upwards, the height is taken off the top edge: with a safe top of 720 and a
    // height of 60 pixels, the strip would run from y 660 to 720.
    return Rect{{safe.min.x, safe.max.y - height}, {safe.max.x, safe.max.y}};
}

// Every shown control and text, but the ad networks' own layer.
void expectNothingInTheStrip(engine::World& world, int atLeast) {
    const Rect strip = bannerStrip();
    std::vector<engine::ui::RectTransform*> rects;
    // One vector is handed to each root in turn; the check relies on the call adding to it rather
    // than clearing it.
    for (engine::SceneObject* root : world.roots()) root->getComponentsInChildren<engine::ui::RectTransform>(rects);
    int checked = 0;
    for (const engine::ui::RectTransform* rt : rects) {
        const engine::SceneObject& o = rt->object();
        // Objects under a hidden parent still have a rectangle, so they are left out by their
        // state in the hierarchy, not by their own flag alone.
        if (!o.activeInHierarchy() || o.path().starts_with("AdNetworkOverlay")) continue;
        const auto* control = o.getComponent<engine::ui::Selectable>();
        const auto* text = o.getComponent<engine::ui::Text>();
        // Plain images and layout containers may reach into the strip; what counts is an enabled
        // control or an enabled text with something in it. An object with both is checked once.
        if (!(control && control->isActiveAndEnabled()) && !(text && text->isActiveAndEnabled() && !text->text.empty()))
            continue;
        ++checked;
        EXPECT_FALSE(overlaps(rt->rect(), strip))
            << o.path() << " at " << describe(rt->rect()) << " reaches into the banner strip " << describe(strip);
    }
    // Without a minimum the check would pass on an empty screen, for instance when a panel stayed
    // hidden and nothing was compared.
    EXPECT_GE(checked, atLeast);
}

// One state of the interface to check: a scene to load and the objects to switch in it. Inside
// this namespace the name hides nothing of the engine's, whose own type is written engine::Screen.
struct Screen {
    const char* name;
    const char* scene;
    std::vector<const char*> show;  // objects to activate, by path
    std::vector<const char*> hide;
    // The least number of controls and texts that must be found, not an exact count, so a screen
    // can gain some without a change here.
    int controlsAndTexts;
};

// The in-level panels are shown from the MainMenu scene by switching roots. A panel's parent is
// listed along with it, because the panel shows only when both are active.
const std::vector<Screen>& screens() {
    static const std::vector<Screen> s = {
        {"main menu", "MainMenu", {}, {}, 8},
        {"settings", "MainMenu", {"Canvas/SettingsPanel/SettingsPnl"}, {}, 15},
        {"keys", "MainMenu", {"Canvas/SettingsPanel/KeysPnl"}, {}, 20},
        {"help", "MainMenu", {"Canvas/SettingsPanel/HelpPnl"}, {}, 10},
        {"level selection", "LevelSelection", {}, {}, 5},
        {"shop", "Shop", {}, {}, 5},
        {"loading", "Loading", {}, {}, 1},
        {"pause",
         "MainMenu",
         {"UIManager/Canvas/RootGameplay", "UIManager/Canvas/RootGameplay/PausePnl"},
         {"UIManager/Canvas/RootMainMenu"},
         5},
        {"success",
         "MainMenu",
         {"UIManager/Canvas/RootGameplay", "UIManager/Canvas/RootGameplay/SuccessPnl"},
         {"UIManager/Canvas/RootMainMenu"},
         5},
        {"failure",
         "MainMenu",
         {"UIManager/Canvas/RootGameplay", "UIManager/Canvas/RootGameplay/FailPnl"},
         {"UIManager/Canvas/RootMainMenu"},
         5},
    };
    return s;
}

std::vector<engine::ui::ScreenShape> shapes() {
    std::vector<engine::ui::ScreenShape> out = {{"desktop 1280x720", 1280, 720, {}, 1.f}};
    // The two ends of the range come from separate calls, so phoneShapes() has to return the same
    // container each time, as tabletShapes() must below.
    out.insert(out.end(), engine::ui::phoneShapes().begin(), engine::ui::phoneShapes().end());
    out.insert(out.end(), engine::ui::tabletShapes().begin(), engine::ui::tabletShapes().end());
    return out;
}

}  // namespace

TEST(BannerStripTest, NoScreenLaysAControlOrATextInTheBannerStrip) {
    ShapeGuard guard;
    for (const engine::ui::ScreenShape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        // Size and insets are set before the world exists, so the scene loads and lays itself out
        // for this shape.
        engine::Screen::setSize(shape.width, shape.height);
        engine::ui::SafeArea::setInsets(shape.insets);
        for (const Screen& screen : screens()) {
            SCOPED_TRACE(screen.name);
            // Each screen gets a fresh world, so a panel activated for one cannot add its controls
            // to the next.
            testing_support::TestWorld tw(testing_support::TestWorld::Options::game());
            tw->prefs().setInt(game::keys::kCurrentLevel, 1);
            tw->loadSceneNow(screen.scene);
            tw.step(2);
            for (const char* path : screen.hide) {
                engine::SceneObject* o = tw->findByPath(path);
                ASSERT_TRUE(o) << path;
                o->setActive(false);
            }
            for (const char* path : screen.show) {
                engine::SceneObject* o = tw->findByPath(path);
                ASSERT_TRUE(o) << path;
                o->setActive(true);
            }
            // The switched objects get a frame before their rectangles are read.
            tw.step(1);
            expectNothingInTheStrip(tw.world(), screen.controlsAndTexts);
        }
    }
}

TEST(BannerStripTest, TheBannersTheMenusAskForAppearInsideTheStrip) {
    ShapeGuard guard;
    for (const engine::ui::ScreenShape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        engine::Screen::setSize(shape.width, shape.height);
        engine::ui::SafeArea::setInsets(shape.insets);
        testing_support::TestWorld tw(testing_support::TestWorld::Options::game());
        tw->loadSceneNow("MainMenu");
        // Checks each shown banner and returns how many there were. It uses EXPECT throughout,
        // since ASSERT needs a function that returns nothing.
        auto bannersInsideTheStrip = [&] {
            const Rect strip = bannerStrip();
            std::vector<engine::ui::RectTransform*> rects;
            engine::SceneObject* layer = tw->find("AdNetworkOverlay");
            // A missing layer counts as no banners, so the caller's expected count fails instead
            // of a null pointer being followed.
            if (!layer) return 0;
            layer->getComponentsInChildren<engine::ui::RectTransform>(rects);
            int banners = 0;
            for (const engine::ui::RectTransform* rt : rects) {
                if (rt->object().name() != "Banner" || !rt->object().activeInHierarchy()) continue;
                ++banners;
                const Rect r = rt->rect();
                // Half a pixel of slack absorbs rounding: with the strip's lower edge at 660, a
                // banner from 659.6 passes and one from 659.4 fails.
                EXPECT_TRUE(r.min.y >= strip.min.y - 0.5f && r.max.y <= strip.max.y + 0.5f &&
                            r.min.x >= strip.min.x - 0.5f && r.max.x <= strip.max.x + 0.5f)
                    << rt->object().path() << " at " << describe(r) << " outside the strip " << describe(strip);
            }
            return banners;
        };
        tw.advance(3.0);  // the offline configuration starts the networks; the main menu's fixed banner fills
        EXPECT_EQ(bannersInsideTheStrip(), 1);
        // The main menu goes first, so the count of one below also shows that its banner does not
        // stay up beside the pause panel's.
        tw->findByPath("UIManager/Canvas/RootMainMenu")->setActive(false);
        tw->findByPath("UIManager/Canvas/RootGameplay")->setActive(true);
        tw->findByPath("UIManager/Canvas/RootGameplay/PausePnl")->setActive(true);
        tw.advance(2.0);
        const int banners = bannersInsideTheStrip();
        EXPECT_EQ(banners, 1) << "the pause panel's full-width banner";
    }
}

// The promotion pop-up on the main menu keeps clear of every control of the menu (Settings, Help,
// the sliders, the menu's buttons), on the desktop and on every phone shape.
TEST(PromotionPopUpTest, ThePopUpCoversNoControlOfTheMainMenu) {
    ShapeGuard guard;
    for (const engine::ui::ScreenShape& shape : shapes()) {
        SCOPED_TRACE(shape.name);
        engine::Screen::setSize(shape.width, shape.height);
        engine::ui::SafeArea::setInsets(shape.insets);
        testing_support::TestWorld tw(testing_support::TestWorld::Options::game());
        tw->loadSceneNow("MainMenu");
        tw.step(2);
        engine::SceneObject* picture = tw->findByPath("AdsManager/PromoPopUp/Picture");
        ASSERT_TRUE(picture);
        // The picture is switched on directly, so the test does not depend on when the menu would
        // show it.
        picture->setActive(true);
        tw.step(1);
        const Rect popUp = picture->getComponent<engine::ui::RectTransform>()->rect();
        const Rect safe = engine::ui::SafeArea::rect();
        // The top edge is held to the lower edge of the banner strip rather than the top of the
        // safe area, so the pop-up and a banner can show together.
        EXPECT_TRUE(popUp.min.x >= safe.min.x && popUp.max.x <= safe.max.x && popUp.min.y >= safe.min.y &&
                    popUp.max.y <= bannerStrip().min.y + 0.5f)
            << "the pop-up at " << describe(popUp) << " leaves the safe area below the banner strip";
        std::vector<engine::ui::Selectable*> controls;
        for (engine::SceneObject* root : tw->roots()) root->getComponentsInChildren<engine::ui::Selectable>(controls);
        int checked = 0;
        for (const engine::ui::Selectable* c : controls) {
            const engine::SceneObject& o = c->object();
            // The pop-up's own controls lie on it and would always count as covered, so they are
            // skipped, as is the ad layer.
            if (!c->isActiveAndEnabled() || o.path().find("PromoPopUp") != std::string::npos ||
                o.path().starts_with("AdNetworkOverlay")) {
                continue;
            }
            ++checked;
            const Rect r = o.getComponent<engine::ui::RectTransform>()->rect();
            EXPECT_FALSE(overlaps(r, popUp))
                << o.path() << " at " << describe(r) << " under the pop-up at " << describe(popUp);
        }
        // Guards against a pass with hardly any controls compared.
        EXPECT_GE(checked, 8);
    }
}
