// Every screen at every common phone shape, with that phone's insets and density: each button and
// touch control of every panel (shown or not yet shown) is at least 48 dp on both sides and inside the
// safe area, and each text fits its box in every language. The scenes are those of the build list, the
// game scene brings the HUD and the in-level panels, and the ad overlays are opened on the main menu,
// so a panel or a screen added later is measured too.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <span>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/level/GameManager.h"
#include "game/level/PrefKeys.h"
#include "game/menus/UIManager.h"
#include "platform/core/Prefs.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/packages/adnet/AdNetworks.h"
#include "platform/packages/i18n/Localize.h"
#include "platform/packages/i18n/Translations.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Density.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::ui::Rect;

// Puts the desktop's screen back for the other tests of the program.
struct ShapeGuard {
    ~ShapeGuard() {
        engine::ui::SafeArea::setInsets({});
        engine::ui::Density::setPixelsPerDp(1.f);
        engine::Screen::setSize(1280, 720);
    }
};

void applyShape(const engine::ui::ScreenShape& shape) {
    engine::Screen::setSize(shape.width, shape.height);
    engine::ui::SafeArea::setInsets(shape.insets);
    engine::ui::Density::setPixelsPerDp(shape.pixelsPerDp);
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(int(r.min.x)) + ", " + std::to_string(int(r.min.y)) + ") - (" +
           std::to_string(int(r.max.x)) + ", " + std::to_string(int(r.max.y)) + ")";
}

bool inside(const Rect& r, const Rect& area, float slack) {
    return r.min.x >= area.min.x - slack && r.min.y >= area.min.y - slack && r.max.x <= area.max.x + slack &&
           r.max.y <= area.max.y + slack;
}

// Every object of the world's scenes, shown or not.
std::vector<engine::SceneObject*> everyObject(engine::World& world) {
    std::vector<engine::SceneObject*> out;
    std::vector<engine::Transform*> open;
    for (engine::SceneObject* root : world.roots()) open.push_back(&root->transform());
    while (!open.empty()) {
        engine::Transform* t = open.back();
        open.pop_back();
        out.push_back(&t->object());
        for (engine::Transform* c : t->children()) open.push_back(c);
    }
    return out;
}

// The canvas an object is drawn on, or null when it is not under one.
const engine::ui::Canvas* canvasOf(const engine::SceneObject& o) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
        if (const auto* c = t->object().getComponent<engine::ui::Canvas>()) return c;
    }
    return nullptr;
}

// Where a canvas lets its widgets go: the safe area, or the whole screen for a backdrop canvas.
Rect allowedArea(const engine::ui::Canvas& canvas) {
    if (canvas.safeArea) return engine::ui::SafeArea::rect();
    return Rect{{0.f, 0.f}, {float(engine::Screen::width()), float(engine::Screen::height())}};
}

std::size_t codePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 && c != ' ' && c != '\n' && c != '\r' ? 1 : 0;
    return n;
}

// term -> translation, per language file of assets/i18n.
std::map<std::string, nlohmann::json> languageTables() {
    std::map<std::string, nlohmann::json> out;
    for (const auto& e : fs::directory_iterator(fs::path(VELSTRAND_ASSETS_DIR) / "i18n")) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        out[e.path().stem().string()] = nlohmann::json::parse(in);
    }
    return out;
}

// The texts a label may show: what it holds now, the translations of its term and, for the briefing,
// every level's instruction.
std::vector<std::string> textsOf(const engine::ui::Text& text, const std::map<std::string, nlohmann::json>& languages) {
    std::vector<std::string> out{text.text};
    std::vector<std::string> terms;
    if (const auto* l = text.object().getComponent<engine::i18n::Localize>(); l && !l->term.empty())
        terms.push_back(l->term);
    const game::UIManager* menus = game::UIManager::ins.get();
    const game::GameManager* gm = game::GameManager::ins.get();
    if (menus && gm) {
        if (menus->txtIns.get() == &text) {
            for (const auto& level : gm->levels) {
                if (!level.instruction.empty()) terms.push_back(level.instruction);
            }
        }
        // A target counter at the largest count of its kind in the level table ("12 / 12").
        const std::pair<const engine::Ref<engine::ui::Text>*, int game::Levels::*> counters[] = {
            {&menus->txtRoboTargets, &game::Levels::RoboTargets},
            {&menus->txtCarsTargets, &game::Levels::CarTargets},
            {&menus->txtTanksTargets, &game::Levels::TankTargets},
            {&menus->txtJetsTargets, &game::Levels::JetTargets}};
        for (const auto& [counter, count] : counters) {
            if (counter->get() != &text) continue;
            int most = 0;
            for (const auto& level : gm->levels) most = std::max(most, level.*count);
            out.push_back(std::to_string(most) + " / " + std::to_string(most));
        }
    }
    for (const std::string& term : terms) {
        for (const auto& [language, table] : languages) {
            if (table.contains(term) && table[term].is_string()) out.push_back(table[term].get<std::string>());
        }
    }
    return out;
}

// Loads a build-list scene; the game scene starts at level 1.
std::function<void(testing_support::TestWorld&)> sceneScreen(const std::string& scene) {
    return [scene](testing_support::TestWorld& tw) {
        tw->prefs().setInt(game::keys::kCurrentLevel, 1);
        tw->loadSceneNow(scene);
        tw.step(2);
    };
}

std::vector<std::string> buildListScenes() {
    std::ifstream in(fs::path(VELSTRAND_ASSETS_DIR) / "build.json");
    std::vector<std::string> out;
    const nlohmann::json list = nlohmann::json::parse(in);
    for (const auto& s : list.at("scenes")) out.push_back(s.get<std::string>());
    return out;
}

class TouchTargetTest : public ::testing::Test {
protected:
    ShapeGuard guard;
    std::unique_ptr<engine::ui::FontAtlas> font =
        engine::ui::FontAtlas::load(fs::path(VELSTRAND_ASSETS_DIR) / "fonts" / "DejaVuSans.ttf");
    std::map<std::string, nlohmann::json> languages = languageTables();

    // Measures every control and text of the world (or of the objects whose path begins with `under`)
    // as it is laid out on the current screen. Answers how many controls were measured.
    int measure(engine::World& world, const std::string& under) {
        int controls = 0;
        std::vector<std::pair<const engine::SceneObject*, Rect>> shown;
        const float minPixels = engine::ui::Density::toPixels(engine::ui::Density::kMinTouchDp);
        for (engine::SceneObject* o : everyObject(world)) {
            if (!o->path().starts_with(under)) continue;
            const engine::ui::Canvas* canvas = canvasOf(*o);
            if (!canvas || o->getComponent<engine::ui::Canvas>()) continue;
            const auto* rt = o->getComponent<engine::ui::RectTransform>();
            if (!rt) continue;
            const Rect r = rt->rect();
            const Rect area = allowedArea(*canvas);
            if (const auto* control = o->getComponent<engine::ui::Selectable>()) {
                ++controls;
                SCOPED_TRACE(o->path() + " (" + control->typeName() + ")");
                EXPECT_GE(r.width(), minPixels - 0.5f)
                    << engine::ui::Density::toDp(r.width()) << " dp wide, " << r.width() << " px";
                EXPECT_GE(r.height(), minPixels - 0.5f)
                    << engine::ui::Density::toDp(r.height()) << " dp high, " << r.height() << " px";
                EXPECT_TRUE(inside(r, area, 0.5f)) << describe(r) << " outside " << describe(area);
                if (o->activeInHierarchy() && canvas->isActiveAndEnabled()) shown.emplace_back(o, r);
            }
            if (const auto* text = o->getComponent<engine::ui::Text>()) checkText(*text, rt->placement(), area);
        }
        // A finger on a control reaches that control: nothing drawn over it (a banner, a panel) takes
        // the tap. Its middle and four points halfway to its corners are tried.
        auto* ui = engine::ui::UiSystem::of(world);
        for (const auto& [object, r] : shown) {
            if (!ui) break;
            const auto* control = object->getComponent<engine::ui::Selectable>();
            int reached = 0;
            for (const engine::Vec2 at :
                 {engine::Vec2{0.5f, 0.5f}, engine::Vec2{0.25f, 0.25f}, engine::Vec2{0.75f, 0.25f},
                  engine::Vec2{0.25f, 0.75f}, engine::Vec2{0.75f, 0.75f}}) {
                reached += ui->hitTest(r.min + r.size() * at).handler == control ? 1 : 0;
            }
            EXPECT_EQ(reached, 5) << object->path() << " at " << describe(r) << " is covered where a finger lands";
        }
        // Controls on screen together may not cover each other: the one underneath could not be hit.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t k = i + 1; k < shown.size(); ++k) {
                const Rect& a = shown[i].second;
                const Rect& b = shown[k].second;
                const bool overlap = a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f &&
                                     b.min.y < a.max.y - 0.5f;
                const bool nested = shown[i].first->transform().isChildOf(shown[k].first->transform()) ||
                                    shown[k].first->transform().isChildOf(shown[i].first->transform());
                EXPECT_FALSE(overlap && !nested) << shown[i].first->path() << " " << describe(a) << " overlaps "
                                                 << shown[k].first->path() << " " << describe(b);
            }
        }
        return controls;
    }

    void checkText(const engine::ui::Text& text, const engine::ui::Placement& placement, const Rect& area) {
        if (text.color.a <= 0.f) return;
        const Rect box = placement.screen();
        for (const std::string& shown : textsOf(text, languages)) {
            if (codePoints(shown) == 0) continue;
            SCOPED_TRACE(text.object().path() + ": \"" + shown + "\"");
            engine::ui::Text probe;
            probe.text = shown;
            probe.fontSize = text.fontSize;
            probe.alignment = text.alignment;
            probe.wrap = text.wrap;
            probe.lineSpacing = text.lineSpacing;
            engine::ui::UiDrawList list;
            engine::ui::DrawArgs args;
            args.rect = box;
            args.pixelScale = placement.scale;
            args.out = &list;
            args.font = font.get();
            probe.draw(args);
            // Every letter drawn, and each inside its own box: a label that overflows its box is cut
            // by whatever lies next to it, or by the screen's edge. A letter's own overhang (the foot
            // of a "J") may stick out by a tenth of the font size.
            EXPECT_EQ(list.quads.size(), codePoints(shown)) << "letters dropped";
            const float overhang = 1.5f + 0.1f * static_cast<float>(text.fontSize) * placement.scale.y;
            for (const auto& q : list.quads) {
                const Rect g{q.min, q.max};
                if (!inside(g, box, overhang)) {
                    ADD_FAILURE() << "a letter at " << describe(g) << " outside its box " << describe(box);
                    break;
                }
                if (!inside(g, area, 0.5f)) {
                    ADD_FAILURE() << "a letter at " << describe(g) << " outside " << describe(area);
                    break;
                }
            }
            // A word too long for its box is cut over two lines ("Leertas" / "te"), which no player
            // reads as one word: consecutive letters of a word stay on one line.
            const float lineStep = 0.7f * static_cast<float>(text.fontSize) * placement.scale.y;
            std::size_t letter = 0;
            bool inWord = false;
            float lastMiddle = 0.f;
            for (unsigned char c : shown) {
                if (c == ' ' || c == '\n' || c == '\r') {
                    inWord = false;
                    continue;
                }
                if ((c & 0xC0) == 0x80) continue;
                if (letter >= list.quads.size()) break;
                const float middle = (list.quads[letter].min.y + list.quads[letter].max.y) * 0.5f;
                ++letter;
                if (inWord && std::abs(middle - lastMiddle) > lineStep) {
                    ADD_FAILURE() << "a word is broken over two lines in a box of " << describe(box);
                    break;
                }
                inWord = true;
                lastMiddle = middle;
            }
        }
    }

    void measureAtEveryShape(const std::function<void(testing_support::TestWorld&)>& open, int expectedControls,
                             const std::string& under = "",
                             std::span<const engine::ui::ScreenShape> shapes = engine::ui::phoneShapes()) {
        for (const engine::ui::ScreenShape& shape : shapes) {
            SCOPED_TRACE(shape.name);
            applyShape(shape);
            testing_support::TestWorld tw(testing_support::TestWorld::Options::game());
            open(tw);
            ASSERT_EQ(tw->lastLoadError(), "");
            EXPECT_GE(measure(tw.world(), under), expectedControls);
        }
    }
};

TEST_F(TouchTargetTest, PhoneShapesCarryTheirDensities) {
    ASSERT_TRUE(font);
    ASSERT_EQ(engine::ui::phoneShapes().size(), 5u);
    for (const auto& shape : engine::ui::phoneShapes()) {
        SCOPED_TRACE(shape.name);
        // Phones ship between 2 (320 dpi) and 4 (640 dpi) pixels per dp; a screen is 300 to 500 dp high.
        EXPECT_GE(shape.pixelsPerDp, 2.f);
        EXPECT_LE(shape.pixelsPerDp, 4.f);
        EXPECT_GT(shape.height / shape.pixelsPerDp, 300.f);
        EXPECT_LT(shape.height / shape.pixelsPerDp, 500.f);
    }
}

TEST_F(TouchTargetTest, EveryControlOfEveryBuildListSceneIsThumbSizedAndEveryTextFits) {
    ASSERT_TRUE(font);
    const std::vector<std::string> scenes = buildListScenes();
    ASSERT_GE(scenes.size(), 5u);
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        // Every screen of the game has at least a button to leave it, but the loading screen.
        measureAtEveryShape(sceneScreen(scene), scene == "Loading" ? 0 : 1);
    }
}

// The settings pages are windows of their own over the main menu: each shown alone, in English and in
// German, on the desktop, every phone and a 4:3 tablet, its controls are thumb-sized, inside the safe
// area and none lies over another.
TEST_F(TouchTargetTest, TheSettingsKeysAndHelpPagesFitEveryScreenShape) {
    ASSERT_TRUE(font);
    std::vector<engine::ui::ScreenShape> shapes = {{"desktop 1280x720", 1280, 720, {}, 1.f}};
    shapes.insert(shapes.end(), engine::ui::phoneShapes().begin(), engine::ui::phoneShapes().end());
    shapes.insert(shapes.end(), engine::ui::tabletShapes().begin(), engine::ui::tabletShapes().end());
    const std::pair<const char*, int> pages[] = {{"Canvas/SettingsPanel/SettingsPnl", 11},
                                                 {"Canvas/SettingsPanel/KeysPnl", 21},
                                                 {"Canvas/SettingsPanel/HelpPnl", 1}};
    for (const auto& [page, controls] : pages) {
        for (const char* language : {"en", "de"}) {
            SCOPED_TRACE(std::string(page) + " in " + language);
            measureAtEveryShape(
                [page = std::string(page), language](testing_support::TestWorld& tw) {
                    tw->prefs().setString(engine::i18n::kLanguageKey, language);
                    tw->loadSceneNow("MainMenu");
                    tw.step(1);
                    engine::SceneObject* shown = tw->findByPath(page);
                    ASSERT_NE(shown, nullptr);
                    shown->setActive(true);
                    tw.step(1);
                },
                controls, page, shapes);
        }
    }
}

TEST_F(TouchTargetTest, TheAdOverlaysCloseButtonIsThumbSized) {
    ASSERT_TRUE(font);
    for (bool rewarded : {false, true}) {
        SCOPED_TRACE(rewarded ? "rewarded video" : "interstitial");
        measureAtEveryShape(
            [rewarded](testing_support::TestWorld& tw) {
                tw->loadSceneNow("MainMenu");
                tw.step(1);
                auto* ads = engine::adnet::AdNetworks::current();
                ASSERT_NE(ads, nullptr);
                ASSERT_TRUE(ads->showOverlay(rewarded, "Velstrand test ad", {}, {}));
                tw.step(1);
                ASSERT_TRUE(ads->overlayShowing());
            },
            1, "AdNetworkOverlay");
    }
}

TEST_F(TouchTargetTest, TheMainMenuKeepsItsControlsReachableOnceItsBannerShows) {
    ASSERT_TRUE(font);
    measureAtEveryShape(
        [](testing_support::TestWorld& tw) {
            tw->loadSceneNow("MainMenu");
            tw.advance(3.0);  // the offline ad configuration is read and the banner filled
            const engine::SceneObject* banner = tw->find("AdNetworkOverlay/Banner");
            ASSERT_NE(banner, nullptr);
            ASSERT_TRUE(banner->activeInHierarchy());
        },
        8);
}

TEST(DensityTest, ReadsTheSettingAndConvertsPixels) {
    ShapeGuard guard;
    struct Case {
        const char* text;
        std::optional<float> expected;
    };
    const Case cases[] = {{"1", 1.f},
                          {"2.625", 2.625f},
                          {"0.5", 0.5f},
                          {"8", 8.f},
                          {"0.4", std::nullopt},
                          {"9", std::nullopt},
                          {"", std::nullopt},
                          {"x", std::nullopt},
                          {"2,5", std::nullopt},
                          {"nan", std::nullopt},
                          {"-1", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::ui::Density::parse(c.text), c.expected);
    }
    EXPECT_EQ(engine::ui::Density::fromDpi(420.f), 2.625f);
    EXPECT_EQ(engine::ui::Density::fromDpi(0.f), std::nullopt);
    ASSERT_TRUE(engine::ui::Density::setPixelsPerDp(2.f));
    EXPECT_FALSE(engine::ui::Density::setPixelsPerDp(0.f));
    EXPECT_FALSE(engine::ui::Density::setPixelsPerDp(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(engine::ui::Density::pixelsPerDp(), 2.f) << "a bad value leaves the density alone";
    EXPECT_EQ(engine::ui::Density::toPixels(48.f), 96.f);
    EXPECT_EQ(engine::ui::Density::toDp(96.f), 48.f);
}

}  // namespace
