// Display insets: canvases lay out inside the safe area, and the main menu keeps every widget and
// every letter inside it at each common phone shape.

#include <set>

#include <gtest/gtest.h>

#include "platform/ui/UiTheme.h"

#include "UiFixture.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "render/ShotSupport.h"

namespace {

using engine::Vec2;
using engine::ui::Insets;
using engine::ui::Rect;
using engine::ui::SafeArea;

// Leaves no insets behind for the other tests of the program.
struct InsetsGuard {
    // Screen size and insets are static state shared by the whole program. Resetting them in a
    // destructor also covers a test that leaves early through an ASSERT or a skip.
    ~InsetsGuard() {
        SafeArea::setInsets({});
        engine::Screen::setSize(1280, 720);
    }
};

// The slack widens the area on each side, so with a right edge at 200 and the default slack a rect
// may reach 200.5. A NaN coordinate fails its comparison and counts as outside.
bool inside(const Rect& r, const Rect& area, float slack = 0.5f) {
    return r.min.x >= area.min.x - slack && r.min.y >= area.min.y - slack && r.max.x <= area.max.x + slack &&
           r.max.y <= area.max.y + slack;
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(r.min.x) + ", " + std::to_string(r.min.y) + ") - (" + std::to_string(r.max.x) + ", " +
           std::to_string(r.max.y) + ")";
}

TEST(SafeAreaTest, InsetsReadFromTheCommandLineForm) {
    struct Case {
        const char* text;
        std::optional<Insets> expected;
    };
    // The fields run left, top, right, bottom, so the first case is 110 on the left, nothing on
    // top and 48 on the right and at the bottom. A wrong count, an empty field, a negative, a NaN
    // or a space gives no value at all rather than partly filled insets.
    const Case cases[] = {
        {"110,0,48,48", Insets{110, 0, 48, 48}},
        {"0,0,0,0", Insets{}},
        {"12.5,1,2,3", Insets{12.5f, 1, 2, 3}},
        {"", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1,2,3,4,5", std::nullopt},
        {"-1,0,0,0", std::nullopt},
        {"1,,2,3", std::nullopt},
        {"a,b,c,d", std::nullopt},
        {"nan,0,0,0", std::nullopt},
        {"1, 2,3,4", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SafeArea::parse(c.text), c.expected);
    }
}

TEST(SafeAreaTest, InsetsWiderThanTheScreenLeaveAPixel) {
    InsetsGuard guard;
    engine::Screen::setSize(200, 100);
    // Both axes are overdrawn: 300 + 100 exceeds the width of 200, and 80 + 80 exceeds the height
    // of 100. Plain subtraction would give a negative size.
    SafeArea::setInsets({300, 80, 100, 80});
    const Rect r = SafeArea::rect();
    // Just under one pixel, to allow for float rounding.
    EXPECT_GE(r.width(), 0.99f);
    EXPECT_GE(r.height(), 0.99f);
    EXPECT_TRUE(inside(r, Rect{{0, 0}, {200, 100}})) << describe(r);
}

class SafeCanvasTest : public ui_test::UiFixture {
protected:
    // Destroyed before the UiFixture part, whose destructor sets the same default screen size
    // again.
    InsetsGuard guard;
};

TEST_F(SafeCanvasTest, AnchoredWidgetsKeepOutOfTheInsetsUnlessTheCanvasCoversTheScreen) {
    engine::Screen::setSize(2400, 1080);
    // Left 110, top 20, right 48, bottom 30. All four differ, so a mixed-up side shows in the
    // expectations below.
    SafeArea::setInsets({110, 20, 48, 30});
    engine::ui::Canvas* safe = makeCanvas("Hud");
    engine::ui::Canvas* whole = makeCanvas("Backdrop");
    // Opts this canvas out of the insets, so its children anchor to the full screen.
    whole->safeArea = false;
    auto* corner = makeRect("Corner", &safe->object(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 50});
    auto* topRight = makeRect("TopRight", &safe->object(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    auto* fill = makeRect("Fill", &whole->object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    tw.step(1);

    // With anchor, pivot and position all zero, the widget's lower left corner is the canvas's
    // own. Screen y grows upwards, so its y is the bottom inset, 30, not the top one.
    EXPECT_NEAR(corner->rect().min.x, 110.f, 0.01f);
    EXPECT_NEAR(corner->rect().min.y, 30.f, 0.01f);
    // The upper right corner lands at 2400 - 48 = 2352 and 1080 - 20 = 1060.
    EXPECT_NEAR(topRight->rect().max.x, 2400.f - 48.f, 0.01f);
    EXPECT_NEAR(topRight->rect().max.y, 1080.f - 20.f, 0.01f);
    EXPECT_NEAR(fill->rect().min.x, 0.f, 0.01f);
    EXPECT_NEAR(fill->rect().max.x, 2400.f, 0.01f);

    // A tap lands where the widget is drawn now.
    corner->object().addComponent<engine::ui::Image>();
    tw.step(1);
    // This point lies 5 pixels in from the shifted corner at (110, 30). The next one, (5, 5),
    // would hit the widget if the insets were ignored.
    EXPECT_EQ(ui->hitTest(Vec2{115.f, 35.f}).graphic, corner->object().getComponent<engine::ui::Image>());
    EXPECT_NE(ui->hitTest(Vec2{5.f, 5.f}).graphic, corner->object().getComponent<engine::ui::Image>());
}

template <class T>
std::vector<T*> allActive(engine::World& world) {
    // One vector is passed to each root in turn, so the results of all the trees gather in it.
    std::vector<T*> out;
    for (engine::SceneObject* root : world.roots()) root->getComponentsInChildren<T>(out);
    return out;
}

// Every glyph quad of each text on enabled canvases, one text at a time.
struct TextQuads {
    engine::ui::Text* text;
    std::vector<Rect> glyphs;
};

// Finds glyphs by elimination: with a single text enabled, a textured quad whose texture belongs
// to no known picture must be a letter of that text. The returned Text pointers belong to the
// world, so use the result while that world is alive.
std::vector<TextQuads> glyphsOfEachText(engine::World& world, engine::ui::UiSystem& ui) {
    std::vector<engine::ui::Text*> texts;
    for (engine::ui::Text* t : allActive<engine::ui::Text>(world)) {
        // Texts that are already off are left out, so switching everything in this list back on at
        // the end restores the state found here.
        if (t->isActiveAndEnabled()) texts.push_back(t);
    }
    std::vector<TextQuads> out;
    const auto theme = world.assets().resource<engine::ui::UiTheme>("UiTheme");
    // A missing theme or an image without a sprite puts a null in the set, which does no harm
    // because quads without a texture are skipped before the lookup.
    std::set<const engine::Texture*> pictures{theme ? theme->panel.get() : nullptr};
    for (const engine::ui::Image* image : allActive<engine::ui::Image>(world)) pictures.insert(image->sprite.get());
    engine::ui::UiDrawList list;
    for (engine::ui::Text* t : texts) {
        for (engine::ui::Text* other : texts) other->setEnabled(other == t);
        // The list is reused for every text, and quads left from the previous one would be counted
        // for this one.
        list.clear();
        ui.buildDrawList(list);
        TextQuads q{t, {}};
        for (const auto& quad : list.quads) {
            // The menu's images are plain colours, the theme's panel or their own pictures (the logo);
            // every other texture is the font's.
            if (quad.texture && !pictures.contains(quad.texture)) q.glyphs.push_back(Rect{quad.min, quad.max});
        }
        out.push_back(std::move(q));
    }
    for (engine::ui::Text* t : texts) t->setEnabled(true);
    return out;
}

// The common phone shapes, and one with deep insets on every side that moves each widget of the menu.
std::vector<engine::ui::ScreenShape> testShapes() {
    std::vector<engine::ui::ScreenShape> shapes(engine::ui::phoneShapes().begin(), engine::ui::phoneShapes().end());
    // The insets leave 2400 - 520 = 1880 by 1080 - 280 = 800 pixels for the menu.
    shapes.push_back({"deep insets 2400x1080", 2400, 1080, {260.f, 140.f, 260.f, 140.f}, 2.625f});
    return shapes;
}

// The number of glyph quads a text should yield, as spaces and line breaks draw none: "A B" gives
// 2. It counts bytes, so it matches the glyphs for text of single-byte characters.
std::size_t visibleCharacters(const std::string& s) {
    std::size_t n = 0;
    for (char c : s) n += (c != ' ' && c != '\n') ? 1 : 0;
    return n;
}

TEST(MainMenuPhoneShapeTest, EveryWidgetAndLetterStaysInsideTheSafeArea) {
    InsetsGuard guard;
    for (const engine::ui::ScreenShape& shape : testShapes()) {
        SCOPED_TRACE(shape.name);
        // The shape is in place before the world is built and the scene loaded, so the menu is
        // laid out for it from its first frame. Each shape gets a fresh world.
        engine::Screen::setSize(shape.width, shape.height);
        SafeArea::setInsets(shape.insets);
        testing_support::TestWorld tw(testing_support::TestWorld::Options::game());
        tw->loadSceneNow("MainMenu");
        tw.step(1);
        auto* ui = engine::ui::UiSystem::of(tw.world());
        ASSERT_NE(ui, nullptr);
        const Rect safe = SafeArea::rect();

        int widgets = 0;
        for (const engine::ui::RectTransform* rt : allActive<engine::ui::RectTransform>(tw.world())) {
            // The canvas object is the container, not one of the widgets being checked.
            if (rt->object().getComponent<engine::ui::Canvas>()) continue;
            ++widgets;
            EXPECT_TRUE(inside(rt->rect(), safe))
                << rt->object().path() << " at " << describe(rt->rect()) << " outside " << describe(safe);
        }
        // Without a minimum count, a scene that loaded empty would pass the loop above.
        EXPECT_GE(widgets, 5) << "the title, two buttons and their labels";

        const auto texts = glyphsOfEachText(tw.world(), *ui);
        ASSERT_GE(texts.size(), 3u);
        for (const TextQuads& t : texts) {
            SCOPED_TRACE(t.text->text);
            // Every letter drawn (none dropped) and each inside its own box: a label that overflows its
            // box is cut by whatever lies next to it, or by the screen's edge.
            EXPECT_EQ(t.glyphs.size(), visibleCharacters(t.text->text));
            const Rect box = t.text->object().getComponent<engine::ui::RectTransform>()->rect();
            for (const Rect& g : t.glyphs) {
                // Glyph quads may stick out of their own box by 1.5 pixels, but the safe area
                // check below keeps the tighter half pixel.
                EXPECT_TRUE(inside(g, box, 1.5f)) << "glyph " << describe(g) << " outside its box " << describe(box);
                EXPECT_TRUE(inside(g, safe, 0.5f)) << "glyph " << describe(g) << " outside " << describe(safe);
            }
        }
    }
}

TEST(MainMenuPhoneShapeTest, ScreenshotsShowNothingOfTheMenuInTheUnsafeStrips) {
    InsetsGuard guard;
    auto window = render_shots::openWindow(false);
    // A machine without a GL context skips the test instead of failing it.
    if (!window) GTEST_SKIP() << "No GL context here (set SDL_VIDEODRIVER=offscreen with Mesa)";
    for (const engine::ui::ScreenShape& shape : testShapes()) {
        SCOPED_TRACE(shape.name);
        SafeArea::setInsets(shape.insets);
        engine::Screen::setSize(shape.width, shape.height);
        testing_support::TestWorld tw(testing_support::TestWorld::Options::game());
        engine::render::RendererOptions ro;
        ro.msaaSamples = 0;
        ro.present = false;
        // The world owns the renderer, and it is added before the scene loads so that the stepped
        // frames are drawn and can be read back.
        auto& renderer = tw->addService(std::make_unique<engine::render::Renderer>(ro));
        tw->loadSceneNow("MainMenu");
        tw.step(2);
        engine::Texture withMenu, without;
        ASSERT_TRUE(renderer.readPixels(withMenu));
        auto* canvas = tw->find("Canvas")->getComponent<engine::ui::Canvas>();
        // The picture without the menu is made by turning off its canvas and rendering again
        // directly. No world step runs in between, so the scene behind does not move on and the
        // difference is down to the menu.
        canvas->setEnabled(false);
        renderer.render(tw.world());
        ASSERT_TRUE(renderer.readPixels(without));
        EXPECT_EQ(renderer.checkGlErrors(), 0);
        renderer.releaseGpu();
        // The pixel loop indexes both pictures by the shape's size, so a picture of another size
        // must end the test here.
        ASSERT_EQ(withMenu.width, shape.width);
        ASSERT_EQ(withMenu.height, shape.height);
        // The top inset is part of the name, so shapes of equal size with different top insets
        // keep separate pictures.
        render_shots::keepShot(withMenu, std::string("phone-") + std::to_string(shape.width) + "x" +
                                             std::to_string(shape.height) + "-" +
                                             std::to_string(int(shape.insets.top)));

        // Pixels the menu changed, split by where they are; rows of the picture run top first.
        const Rect safe = SafeArea::rect();
        std::size_t changedOutside = 0, changedInside = 0;
        for (int row = 0; row < shape.height; ++row) {
            // Turns a top-first row into the centre of a pixel in upward screen coordinates: at
            // height 1080, row 0 becomes 1079.5 and row 1079 becomes 0.5.
            const float y = static_cast<float>(shape.height - 1 - row) + 0.5f;
            for (int x = 0; x < shape.width; ++x) {
                // Four bytes per pixel. Alpha is not compared, and a colour difference of up to 2
                // counts as unchanged.
                const std::size_t i = (static_cast<std::size_t>(row) * shape.width + x) * 4;
                const bool changed = std::abs(withMenu.rgba[i] - without.rgba[i]) > 2 ||
                                     std::abs(withMenu.rgba[i + 1] - without.rgba[i + 1]) > 2 ||
                                     std::abs(withMenu.rgba[i + 2] - without.rgba[i + 2]) > 2;
                if (!changed) continue;
                if (safe.contains(Vec2{static_cast<float>(x) + 0.5f, y})) {
                    ++changedInside;
                } else {
                    ++changedOutside;
                }
            }
        }
        EXPECT_EQ(changedOutside, 0u);
        // At least ten full rows' worth of pixels must differ, 24000 at a width of 2400. A menu
        // that drew nothing would otherwise pass the check for zero changes outside.
        EXPECT_GT(changedInside, static_cast<std::size_t>(shape.width) * 10) << "the menu shows";
    }
}

}  // namespace
