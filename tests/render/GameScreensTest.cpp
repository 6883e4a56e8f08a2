// The game's screens as a player sees them: the main menu, the level selection, a running level and
// the success panel show a real picture on desktop GL and on OpenGL ES 3.0, and the two back-ends give
// nearly the same picture. At each phone shape, with that phone's insets, the HUD with its touch
// controls, the pause menu and the success panel draw every control where its rectangle says and
// nothing outside the safe area.

#include <algorithm>
#include <array>
#include <unordered_map>

#include <gtest/gtest.h>

#include "game/level/GameManager.h"
#include "game/level/PrefKeys.h"
#include "game/menus/UIManager.h"
#include "platform/core/Prefs.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQuality.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Density.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "platform/web/Web.h"
#include "render/ShotSupport.h"

namespace {

using engine::Texture;
using engine::ui::Rect;

enum class Screen { MainMenu, LevelSelection, RunningLevel, SuccessPanel, PausePanel };

const char* nameOf(Screen s) {
    switch (s) {
        case Screen::MainMenu: return "MainMenu";
        case Screen::LevelSelection: return "LevelSelection";
        case Screen::RunningLevel: return "RunningLevel";
        case Screen::SuccessPanel: return "SuccessPanel";
        case Screen::PausePanel: return "PausePanel";
    }
    return "?";
}

// Puts the desktop's screen back for the other tests of the program.
struct ScreenGuard {
    ~ScreenGuard() {
        engine::ui::SafeArea::setInsets({});
        engine::ui::Density::setPixelsPerDp(1.f);
        engine::Screen::setSize(1280, 720);
    }
};

// Loads a menu scene into a fresh game world.
void openMenu(testing_support::TestWorld& tw, const char* scene) {
    // No simulated ad may fill in between two shots of the same screen.
    tw->service<engine::web::Web>()->setOffline(true);
    tw->loadSceneNow(scene);
    tw.step(3);
}

// Starts level 1 as a player does: the game scene, then OK on the briefing, and a second of play.
void startLevel(testing_support::TestWorld& tw) {
    tw->service<engine::web::Web>()->setOffline(true);
    tw->prefs().setInt(game::keys::kCurrentLevel, 1);
    tw->loadSceneNow("MainScene");
    tw.step(2);
    auto* ok = tw->find("UIManager(Clone)/Canvas/RootGameplay/InstructionPnl/OkButton");
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(engine::ui::UiSystem::of(tw.world())->click(*ok->getComponent<engine::ui::Button>()));
    tw.advance(1.0);  // the forms and the enemies move off their start
}

void pauseLevel(testing_support::TestWorld& tw) {
    game::UIManager::ins->Pause();
    tw.step(2);
    ASSERT_TRUE(tw->find("UIManager(Clone)/Canvas/RootGameplay/PausePnl")->activeInHierarchy());
}

void resumeLevel(testing_support::TestWorld& tw) {
    game::UIManager::ins->Resume();
    tw.step(2);
}

// Every target down at once: the success sequence hides the HUD after 2.5 s and raises the panel 1 s later.
void winLevel(testing_support::TestWorld& tw) {
    game::GameManager* gm = game::GameManager::ins.get();
    ASSERT_NE(gm, nullptr);
    gm->RoboTargetsLeft = gm->CarTargetsLeft = gm->TankTargetsLeft = gm->JetTargetsLeft = 0;
    gm->OnEnemyDead();
    tw.advance(4.0, 0.05f);
    ASSERT_TRUE(tw->find("UIManager(Clone)/Canvas/RootGameplay/SuccessPnl")->activeInHierarchy());
}

struct Control {
    std::string path;
    Rect rect;
};

struct Shot {
    Texture withUi;
    Texture withoutUi;  ///< the same frame with every canvas switched off
    int glErrors = 0;
    int drawCalls = 0;
    std::vector<Control> controls;  ///< shown, interactable or not, with a graphic of at least 20 % opacity
};

// A renderer of its own, drawing only when asked (so the simulation between shots draws nothing).
std::unique_ptr<engine::render::Renderer> makeRenderer() {
    engine::render::RendererOptions ro;
    ro.msaaSamples = 0;
    ro.present = false;
    return std::make_unique<engine::render::Renderer>(ro);
}

// The canvas an object is drawn on, or null.
const engine::ui::Canvas* canvasOf(const engine::SceneObject& o) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
        if (const auto* c = t->object().getComponent<engine::ui::Canvas>()) return c;
    }
    return nullptr;
}

// Draws the world as it is now at the current screen size, then once more without its canvases.
Shot capture(engine::World& world, engine::render::Renderer& renderer) {
    Shot shot;
    renderer.render(world);
    renderer.readPixels(shot.withUi);
    shot.drawCalls = renderer.stats().drawCalls;

    std::vector<engine::ui::Canvas*> canvases;
    std::vector<engine::Transform*> open;
    for (engine::SceneObject* root : world.roots()) open.push_back(&root->transform());
    while (!open.empty()) {
        engine::SceneObject& o = open.back()->object();
        open.pop_back();
        if (!o.activeInHierarchy()) continue;
        for (engine::Transform* c : o.transform().children()) open.push_back(c);
        if (auto* c = o.getComponent<engine::ui::Canvas>(); c && c->isActiveAndEnabled()) canvases.push_back(c);
        const auto* sel = o.getComponent<engine::ui::Selectable>();
        const auto* rt = o.getComponent<engine::ui::RectTransform>();
        const engine::ui::Graphic* g = sel ? sel->graphic() : nullptr;
        const engine::ui::Canvas* on = canvasOf(o);
        if (sel && rt && g && g->isActiveAndEnabled() && g->color.a >= 0.2f && on && on->isActiveAndEnabled()) {
            shot.controls.push_back({o.path(), rt->rect()});
        }
    }
    for (engine::ui::Canvas* c : canvases) c->setEnabled(false);
    renderer.render(world);
    renderer.readPixels(shot.withoutUi);
    for (engine::ui::Canvas* c : canvases) c->setEnabled(true);
    shot.glErrors = renderer.checkGlErrors();
    return shot;
}

// A picture that shows something: not one flat colour, with more than a few colours in it.
void expectNotBlank(const Texture& t) {
    ASSERT_GT(t.width, 0);
    std::unordered_map<int, std::size_t> bins;
    const std::size_t pixels = t.rgba.size() / 4;
    for (std::size_t i = 0; i < pixels; ++i) {
        const int key = (t.rgba[i * 4] >> 4) << 8 | (t.rgba[i * 4 + 1] >> 4) << 4 | (t.rgba[i * 4 + 2] >> 4);
        ++bins[key];
    }
    std::size_t most = 0;
    for (const auto& [key, n] : bins) most = std::max(most, n);
    EXPECT_LT(static_cast<double>(most) / static_cast<double>(pixels), 0.6) << "one colour fills the picture";
    EXPECT_GT(bins.size(), 30u) << "hardly any colours";
}

bool changed(const Texture& a, const Texture& b, std::size_t i) {
    return std::abs(a.rgba[i] - b.rgba[i]) > 2 || std::abs(a.rgba[i + 1] - b.rgba[i + 1]) > 2 ||
           std::abs(a.rgba[i + 2] - b.rgba[i + 2]) > 2;
}

// Index of the pixel at a screen point (pixels, origin bottom-left); rows of the picture run top first.
std::size_t indexAt(const Texture& t, int x, int y) {
    return (static_cast<std::size_t>(t.height - 1 - y) * static_cast<std::size_t>(t.width) +
            static_cast<std::size_t>(x)) *
           4;
}

const Screen kComparedScreens[] = {Screen::MainMenu, Screen::LevelSelection, Screen::RunningLevel,
                                   Screen::SuccessPanel};

TEST(GameScreensTest, MenusALevelItsSuccessPanelAndAPhoneHudShowAndLookAlikeOnBothBackEnds) {
    ScreenGuard guard;
    constexpr int kW = 480, kH = 270;
    std::vector<Shot> shots[2];
    for (int gles = 0; gles < 2; ++gles) {
        auto window = render_shots::openWindow(gles == 1);
        if (!window) {
            GTEST_SKIP()
                << "No " << (gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core")
                << " context here (SDL_VIDEODRIVER=offscreen with Mesa's libegl-mesa0 and libgl1-mesa-dri gives both)";
        }
        ASSERT_EQ(window->gles(), gles == 1);
        engine::Screen::setSize(kW, kH);
        auto renderer = makeRenderer();
        for (const char* menu : {"MainMenu", "LevelSelection"}) {
            SCOPED_TRACE(std::string(menu) + (gles ? " on ES" : " on GL"));
            testing_support::TestWorld tw(testing_support::TestWorld::Options::game());
            openMenu(tw, menu);
            shots[gles].push_back(capture(tw.world(), *renderer));
        }
        {
            SCOPED_TRACE(gles ? "level 1 on ES" : "level 1 on GL");
            testing_support::TestWorld tw(testing_support::TestWorld::Options::game());
            startLevel(tw);
            if (HasFatalFailure()) return;
            shots[gles].push_back(capture(tw.world(), *renderer));
            winLevel(tw);
            if (HasFatalFailure()) return;
            shots[gles].push_back(capture(tw.world(), *renderer));
        }
        {
            // The HUD at a whole phone screen with its insets.
            const engine::ui::ScreenShape& phone = engine::ui::phoneShapes().front();
            SCOPED_TRACE(std::string(phone.name) + (gles ? " on ES" : " on GL"));
            engine::Screen::setSize(phone.width, phone.height);
            engine::ui::SafeArea::setInsets(phone.insets);
            testing_support::TestWorld tw(testing_support::TestWorld::Options::game());
            startLevel(tw);
            if (HasFatalFailure()) return;
            shots[gles].push_back(capture(tw.world(), *renderer));
            engine::ui::SafeArea::setInsets({});
        }
        renderer->releaseGpu();
    }
    std::vector<std::string> names;
    for (Screen s : kComparedScreens) names.push_back(nameOf(s));
    names.push_back(std::string("RunningLevel-") + std::to_string(engine::ui::phoneShapes().front().width) + "x" +
                    std::to_string(engine::ui::phoneShapes().front().height));
    ASSERT_EQ(shots[0].size(), names.size());
    for (std::size_t k = 0; k < names.size(); ++k) {
        const std::string& name = names[k];
        SCOPED_TRACE(name);
        const Shot& gl = shots[0][k];
        const Shot& es = shots[1][k];
        render_shots::keepShot(gl.withUi, "screen-" + name + "-gl33");
        render_shots::keepShot(es.withUi, "screen-" + name + "-gles30");
        const int w = k < std::size(kComparedScreens) ? kW : engine::ui::phoneShapes().front().width;
        const int h = k < std::size(kComparedScreens) ? kH : engine::ui::phoneShapes().front().height;
        ASSERT_EQ(gl.withUi.width, w);
        ASSERT_EQ(es.withUi.width, w);
        ASSERT_EQ(es.withUi.height, h);
        EXPECT_EQ(gl.glErrors, 0);
        EXPECT_EQ(es.glErrors, 0) << "a call outside OpenGL ES 3.0 raises an error on the ES context";
        EXPECT_EQ(gl.drawCalls, es.drawCalls);
        expectNotBlank(gl.withUi);
        expectNotBlank(es.withUi);
        // The menus and panels show: the UI changes a good part of the picture.
        std::size_t byUi = 0;
        for (std::size_t i = 0; i + 3 < gl.withUi.rgba.size(); i += 4)
            byUi += changed(gl.withUi, gl.withoutUi, i) ? 1 : 0;
        EXPECT_GT(byUi, static_cast<std::size_t>(w * h / 20)) << "the screen's widgets drew little";
        // Rasterisation and float precision may differ by a step at edges; the picture may not.
        const auto d = render_shots::compareImages(gl.withUi, es.withUi, 24);
        EXPECT_LT(d.meanDifference, 1.5) << "max " << d.maxDifference;
        EXPECT_LT(d.outlierShare, 0.005);
    }
}

// How much darker, on average over a box of pixels round a screen point (origin bottom-left),
// picture `a` is than `b` (RGB levels).
double darkeningIn(const Texture& a, const Texture& b, int cx, int cy, int half) {
    double sum = 0.0;
    int n = 0;
    for (int y = std::max(cy - half, 0); y < std::min(cy + half, a.height); ++y) {
        for (int x = std::max(cx - half, 0); x < std::min(cx + half, a.width); ++x) {
            const std::size_t i = indexAt(a, x, y);
            for (int c = 0; c < 3; ++c) sum += static_cast<double>(b.rgba[i + c]) - static_cast<double>(a.rgba[i + c]);
            n += 3;
        }
    }
    return n ? sum / n : 0.0;
}

TEST(GameScreensTest, TheSunsShadowDarkensTheGroundUnderThePlayerOnBothBackEnds) {
    ScreenGuard guard;
    constexpr int kW = 480, kH = 270;
    Texture lit[2], shadowed[2];
    for (int gles = 0; gles < 2; ++gles) {
        SCOPED_TRACE(gles ? "on ES" : "on GL");
        auto window = render_shots::openWindow(gles == 1);
        if (!window) GTEST_SKIP() << "No " << (gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") << " context here";
        engine::Screen::setSize(kW, kH);
        auto renderer = makeRenderer();
        testing_support::TestWorld tw(testing_support::TestWorld::Options::game());
        startLevel(tw);
        if (HasFatalFailure()) return;
        engine::render::RenderQuality quality =
            engine::render::RenderQuality::forLevel(engine::render::QualityLevel::High);
        renderer->setQuality(quality);
        renderer->render(tw.world());
        ASSERT_TRUE(renderer->readPixels(shadowed[gles]));
        EXPECT_GT(renderer->stats().shadowDrawCalls, 0);
        EXPECT_GT(renderer->stats().shadowCasters, 0);
        quality.shadows = false;
        renderer->setQuality(quality);
        renderer->render(tw.world());
        ASSERT_TRUE(renderer->readPixels(lit[gles]));
        EXPECT_EQ(renderer->stats().shadowDrawCalls, 0);
        EXPECT_EQ(renderer->checkGlErrors(), 0);

        // The ground under the player's feet: its own shadow falls there.
        engine::SceneObject* player = tw->findWithTag("Player");
        ASSERT_NE(player, nullptr);
        const engine::render::Camera* camera = engine::render::Camera::main();
        ASSERT_NE(camera, nullptr);
        // The lowest point of the player's parts is where its feet meet the ground.
        std::vector<engine::render::MeshRenderer*> parts;
        player->getComponentsInChildren<engine::render::MeshRenderer>(parts, false);
        ASSERT_FALSE(parts.empty());
        float ground = parts.front()->worldBounds().min.y;
        for (const auto* part : parts) ground = std::min(ground, part->worldBounds().min.y);
        engine::Vec3 foot = player->transform().position();
        foot.y = ground;
        const engine::Vec3 feet = camera->worldToScreen(foot);
        ASSERT_GT(feet.z, 0.f) << "the player is in front of the camera";
        const int fx = static_cast<int>(feet.x), fy = static_cast<int>(feet.y);
        render_shots::keepShot(shadowed[gles], std::string("shadow-on-") + (gles ? "gles30" : "gl33"));
        render_shots::keepShot(lit[gles], std::string("shadow-off-") + (gles ? "gles30" : "gl33"));
        EXPECT_GT(darkeningIn(shadowed[gles], lit[gles], fx, fy, 32), 3.0)
            << "no shadow round the feet at " << fx << ", " << fy;
        // Far from the player, in the sky, nothing changes.
        EXPECT_LT(std::abs(darkeningIn(shadowed[gles], lit[gles], kW / 2, kH - 4, 4)), 0.5);
        renderer->releaseGpu();
    }
    const auto d = render_shots::compareImages(shadowed[0], shadowed[1], 24);
    EXPECT_LT(d.meanDifference, 1.5) << "max " << d.maxDifference;
    EXPECT_LT(d.outlierShare, 0.005);
}

// Applies a phone shape: its screen size, insets and density.
void applyShape(const engine::ui::ScreenShape& shape) {
    engine::Screen::setSize(shape.width, shape.height);
    engine::ui::SafeArea::setInsets(shape.insets);
    engine::ui::Density::setPixelsPerDp(shape.pixelsPerDp);
}

// What a shot at a phone shape must show: the whole picture, nothing of the UI in the notch, the
// corners or the gesture strip, and each control drawn where its rectangle is, on the safe screen.
void checkPhoneShot(const Shot& shot, const engine::ui::ScreenShape& shape, const std::string& name,
                    std::size_t expectedControls) {
    const Rect safe = engine::ui::SafeArea::rect();
    ASSERT_EQ(shot.withUi.width, shape.width);
    ASSERT_EQ(shot.withUi.height, shape.height);
    EXPECT_EQ(shot.glErrors, 0);
    render_shots::keepShot(shot.withUi,
                           "phone-" + name + "-" + std::to_string(shape.width) + "x" + std::to_string(shape.height));
    expectNotBlank(shot.withUi);

    std::size_t outside = 0;
    for (int y = 0; y < shape.height; ++y) {
        const float cy = float(y) + 0.5f;
        const bool rowInside = cy > safe.min.y && cy < safe.max.y;
        for (int x = 0; x < shape.width; ++x) {
            const float cx = float(x) + 0.5f;
            // Inside rows only the strips left and right of the safe area are looked at.
            if (rowInside && cx > safe.min.x && cx < safe.max.x) x = static_cast<int>(safe.max.x) - 1;
            else outside += changed(shot.withUi, shot.withoutUi, indexAt(shot.withUi, x, y)) ? 1 : 0;
        }
    }
    EXPECT_EQ(outside, 0u) << "UI pixels outside the safe area";

    EXPECT_GE(shot.controls.size(), expectedControls) << "controls on screen";
    for (const Control& c : shot.controls) {
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(c.rect.min.x >= safe.min.x - 0.5f && c.rect.min.y >= safe.min.y - 0.5f &&
                    c.rect.max.x <= safe.max.x + 0.5f && c.rect.max.y <= safe.max.y + 0.5f);
        int samples = 0, drawn = 0;
        for (int iy = 1; iy <= 7; ++iy) {
            for (int ix = 1; ix <= 7; ++ix) {
                const int x = static_cast<int>(c.rect.min.x + c.rect.width() * float(ix) / 8.f);
                const int y = static_cast<int>(c.rect.min.y + c.rect.height() * float(iy) / 8.f);
                if (x < 0 || y < 0 || x >= shape.width || y >= shape.height) continue;
                ++samples;
                drawn += changed(shot.withUi, shot.withoutUi, indexAt(shot.withUi, x, y)) ? 1 : 0;
            }
        }
        EXPECT_EQ(samples, 49);
        EXPECT_GE(drawn, samples * 3 / 4) << "the control is not drawn where its rectangle is";
    }
}

TEST(GameScreensTest, AtEachPhoneShapeTheHudTouchControlsAndPanelsDrawInsideTheSafeArea) {
    ScreenGuard guard;
    auto window = render_shots::openWindow(false);
    if (!window) GTEST_SKIP() << "No GL context here (set SDL_VIDEODRIVER=offscreen with Mesa)";
    for (const engine::ui::ScreenShape& shape : engine::ui::phoneShapes()) {
        SCOPED_TRACE(shape.name);
        applyShape(shape);
        auto renderer = makeRenderer();
        testing_support::TestWorld tw(testing_support::TestWorld::Options::game());
        startLevel(tw);
        if (HasFatalFailure()) return;
        for (Screen s : {Screen::RunningLevel, Screen::PausePanel, Screen::SuccessPanel}) {
            SCOPED_TRACE(nameOf(s));
            if (s == Screen::PausePanel) pauseLevel(tw);
            if (s == Screen::SuccessPanel) {
                resumeLevel(tw);
                winLevel(tw);
            }
            if (HasFatalFailure()) return;
            // The HUD: three switch buttons, the pause button, the stick and six weapon buttons.
            checkPhoneShot(capture(tw.world(), *renderer), shape, nameOf(s), s == Screen::RunningLevel ? 11 : 2);
        }
        renderer->releaseGpu();
    }
}

TEST(GameScreensTest, AtEachPhoneShapeTheLevelSelectionAndTheShopDrawInsideTheSafeArea) {
    ScreenGuard guard;
    auto window = render_shots::openWindow(false);
    if (!window) GTEST_SKIP() << "No GL context here (set SDL_VIDEODRIVER=offscreen with Mesa)";
    for (const engine::ui::ScreenShape& shape : engine::ui::phoneShapes()) {
        SCOPED_TRACE(shape.name);
        applyShape(shape);
        auto renderer = makeRenderer();
        // The level grid and its two buttons; the shop's browse, play, home and levels buttons.
        for (const auto& [scene, controls] :
             {std::pair{"LevelSelection", std::size_t{12}}, std::pair{"Shop", std::size_t{5}}}) {
            SCOPED_TRACE(scene);
            testing_support::TestWorld tw(testing_support::TestWorld::Options::game());
            openMenu(tw, scene);
            checkPhoneShot(capture(tw.world(), *renderer), shape, scene, controls);
        }
        renderer->releaseGpu();
    }
}

// The red cone over an enemy vehicle and the HUD's crosshair move over the screen with their target;
// wherever they meet one of the HUD's controls, the control's translucent plate shows nothing of them,
// and elsewhere they are drawn as before.
TEST(GameScreensTest, MarkersNeverShowOnOrThroughAHudControl) {
    ScreenGuard guard;
    auto window = render_shots::openWindow(false);
    if (!window) GTEST_SKIP() << "No OpenGL 3.3 core context here";
    constexpr int kW = 640, kH = 360;
    engine::Screen::setSize(kW, kH);
    auto renderer = makeRenderer();
    testing_support::TestWorld tw(testing_support::TestWorld::Options::game());
    startLevel(tw);
    if (HasFatalFailure()) return;
    const engine::render::Camera* camera = engine::render::Camera::main();
    ASSERT_NE(camera, nullptr);
    const Rect button =
        tw->findByPath("HUD/MainControls/RobotControls/Rocket")->getComponent<engine::ui::RectTransform>()->rect();
    engine::SceneObject* crosshair = tw->findByPath("HUD/Crosshair");
    ASSERT_NE(crosshair, nullptr);

    // An enemy car far behind the camera, its marker lit and placed in front of the camera.
    const engine::Vec3 behind = camera->screenToWorld({kW * 0.5f, kH * 0.5f, -60.f});
    engine::SceneObject* car =
        tw->instantiate(*tw->templateObject("templates/EnemyCar"), behind, engine::Quat(1.f, 0.f, 0.f, 0.f));
    engine::Transform* arrowTransform = car->transform().find("Arrow");
    ASSERT_NE(arrowTransform, nullptr);
    engine::SceneObject& arrow = arrowTransform->object();
    const auto placeMarkers = [&](engine::Vec2 marker, engine::Vec2 cross, bool shown) {
        arrow.setActive(shown);
        crosshair->setActive(shown);
        arrow.transform().setPosition(camera->screenToWorld({marker.x, marker.y, 7.f}));
        crosshair->getComponent<engine::ui::RectTransform>()->setScreenPosition(cross);
    };
    const auto frame = [&] {
        Texture t;
        renderer->render(tw.world());
        renderer->readPixels(t);
        return t;
    };
    const engine::Vec2 onButton = button.center();
    const engine::Vec2 freeLeft{kW * 0.35f, kH * 0.62f}, freeRight{kW * 0.62f, kH * 0.62f};
    for (engine::Vec2 p : {freeLeft, freeRight}) {
        ASSERT_FALSE(engine::ui::UiSystem::of(tw.world())->controlOverlaps(Rect{p - 40.f, p + 40.f})) << "a free spot";
    }

    placeMarkers(onButton, onButton, false);
    const Texture none = frame();
    placeMarkers(onButton, onButton, true);
    const Texture overButton = frame();
    placeMarkers(freeLeft, freeRight, true);
    const Texture inTheOpen = frame();
    render_shots::keepShot(overButton, "markers-over-a-button");

    std::size_t showing = 0;
    for (int y = static_cast<int>(button.min.y) + 1; y < static_cast<int>(button.max.y) - 1; ++y) {
        for (int x = static_cast<int>(button.min.x) + 1; x < static_cast<int>(button.max.x) - 1; ++x) {
            showing += changed(none, overButton, indexAt(none, x, y)) ? 1 : 0;
        }
    }
    EXPECT_EQ(showing, 0u) << "pixels of the rocket button changed by a marker behind or on it";
    for (engine::Vec2 p : {freeLeft, freeRight}) {
        EXPECT_TRUE(changed(none, inTheOpen, indexAt(none, static_cast<int>(p.x), static_cast<int>(p.y))))
            << "a marker in the open at " << p.x << ", " << p.y << " is drawn";
    }
    renderer->releaseGpu();
}

}  // namespace
