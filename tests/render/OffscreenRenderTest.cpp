// Frames drawn through a real GL context into the offscreen framebuffer and read back.
// Runs on Mesa with SDL_VIDEODRIVER=offscreen where there is no display.

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/data/Image.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace {

using engine::Color;
using engine::Texture;
using engine::Vec3;
using engine::render::Camera;
using engine::render::ClearFlags;
using engine::render::Material;
using engine::render::MeshRenderer;

constexpr int kWidth = 192;
constexpr int kHeight = 108;
// The blue of 0.2 reads back as 0.2 * 255 = 51, the value isClear() looks for, so the two have to
// change together.
const Color kClear{0.f, 0.f, 0.2f, 1.f};

// Channels are int, not bytes, so differences such as c.b - 51 can go negative and a failed check
// prints numbers instead of characters.
struct Rgb {
    int r, g, b;
};

// One hidden window, and with it the GL context, serves the whole suite, while each test gets its
// own world and renderer. A test builds a scene in `tw`, calls frame() to step and read back into
// `shot`, then checks single pixels through at().
class OffscreenRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A driver or display named by the environment wins; the offscreen driver is chosen only
        // when none of the three variables is set. This has to come before the window is opened.
        if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
        engine::render::WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.hidden = true;
        o.vsync = false;
        // The static pointer takes over ownership until TearDownTestSuite(). A failed open leaves
        // it null, which SetUp() turns into a skip.
        s_window = engine::render::Window::open(o).release();
    }
    static void TearDownTestSuite() {
        delete s_window;
        s_window = nullptr;
    }

    void SetUp() override {
        // A skip here keeps the test body from running, but TearDown() still runs, which is why it
        // checks `renderer` for null.
        if (!s_window) {
            GTEST_SKIP() << "No GL context could be had: no display and no SDL offscreen video driver with "
                            "Mesa (install libegl-mesa0 and libgl1-mesa-dri, or run under Xvfb)";
        }
        // The screen has to match the window, since camera projections are in screen pixels and
        // at() uses the same numbers to index the read-back picture.
        engine::Screen::setSize(kWidth, kHeight);
        engine::render::RendererOptions ro;
        // Without multisampling, edge pixels aren't blended with their surroundings, and the
        // picture needs no resolve before it is read.
        ro.msaaSamples = 0;
        ro.present = false;
        // The world owns the renderer as a service; the fixture only borrows the pointer.
        renderer = &tw->addService(std::make_unique<engine::render::Renderer>(ro));
    }
    void TearDown() override {
        // GPU objects have to go while the context still exists. The world is destroyed after this
        // with the fixture, and the window only at the end of the suite.
        if (renderer) renderer->releaseGpu();
        // The screen size is global and outlives the test, so it goes back to the size other tests
        // expect.
        engine::Screen::setSize(1280, 720);
    }

    // A camera at (0, 0, -4) looking along +Z with a plain clear colour, a light shining the same way.
    Camera* standardScene() {
        // Each call adds a new camera, light and environment, so a test calls this once. Tests
        // that need another view or no light set up their own camera instead.
        engine::SceneObject* cam = tw.make("Camera");
        cam->transform().setPosition({0, 0, -4});
        camera = cam->addComponent<Camera>();
        camera->clearFlags = ClearFlags::SolidColor;
        camera->clearColor = kClear;
        tw.make("Sun")->addComponent<engine::render::Light>();
        auto* env = tw.make("Environment")->addComponent<engine::render::Environment>();
        env->ambientColor = {0.1f, 0.1f, 0.1f, 1.f};
        return camera;
    }
    // The tint is set on the renderer, not on a material, so a test can give the cube a shared
    // material afterwards.
    MeshRenderer* cube(Vec3 position, Color tint, Vec3 scale = {1, 1, 1}) {
        engine::SceneObject* o = tw.make("Cube");
        o->transform().setPosition(position);
        o->transform().setLocalScale(scale);
        auto* r = o->addComponent<MeshRenderer>();
        r->setColor(tint);
        return r;
    }
    void frame() {
        tw.step(1);
        ASSERT_TRUE(renderer->readPixels(shot));
        // at() indexes the pixels by kWidth and kHeight, so a picture of another size would give
        // wrong pixels or reads past the end.
        ASSERT_EQ(shot.width, kWidth);
        ASSERT_EQ(shot.height, kHeight);
    }
    // The pixel at screen coordinates (origin bottom-left, as the camera projects).
    Rgb at(float x, float y) const {
        // Clamping keeps points on the far edge in range: x = 192 gives column 191.
        const int px = std::clamp(static_cast<int>(x), 0, kWidth - 1);
        // Rows are stored top first while screen y grows upward, so y is flipped: y = 0 is row
        // 107, y = 107 is row 0, and y = 108 would be -1 and is clamped to 0.
        const int row = std::clamp(kHeight - 1 - static_cast<int>(y), 0, kHeight - 1);
        // Four bytes per pixel: at(96, 54) is row 53, so the offset is (53 * 192 + 96) * 4 =
        // 41088.
        const std::uint8_t* p = &shot.rgba[(static_cast<std::size_t>(row) * kWidth + px) * 4];
        return {p[0], p[1], p[2]};
    }
    // The margin of 8 per channel allows for rounding on the way through the framebuffer.
    static bool isClear(Rgb c) { return c.r < 8 && c.g < 8 && std::abs(c.b - 51) < 8; }

    static engine::render::Window* s_window;
    testing_support::TestWorld tw;
    engine::render::Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    Texture shot;
};

engine::render::Window* OffscreenRenderTest::s_window = nullptr;

struct LitCubeCase {
    const char* name;
    Vec3 scale;
};

TEST_F(OffscreenRenderTest, LitCubeCoversTheCentreWithItsLitFace) {
    // A face turned toward the light is bright red; seeing the wrong (inner, back) faces would
    // leave only the 10 % ambient. A mirrored scale must not turn the cube inside out.
    const LitCubeCase cases[] = {{"plain", {1, 1, 1}}, {"mirrored", {-1, 1, 1}}, {"stretched", {2, 0.5f, 1}}};
    standardScene();
    for (const LitCubeCase& c : cases) {
        SCOPED_TRACE(c.name);
        MeshRenderer* r = cube({0, 0, 0}, {1, 0, 0, 1}, c.scale);
        frame();
        const Rgb centre = at(kWidth / 2.f, kHeight / 2.f);
        EXPECT_FALSE(isClear(centre));
        EXPECT_GT(centre.r, 200);
        // The sky's white reflection on the red plastic adds a little green; an inner face would be dark.
        EXPECT_LT(centre.g, 80);
        EXPECT_TRUE(isClear(at(2, 2))) << "the corners show the clear colour";
        r->object().setActive(false);
    }
}

TEST_F(OffscreenRenderTest, ObjectsLandOnThePixelsTheCameraProjects) {
    standardScene();
    const Vec3 where{1.2f, 0.6f, 0.f};
    cube(where, {0, 1, 0, 1}, {0.4f, 0.4f, 0.4f});
    frame();
    const Vec3 s = camera->worldToScreen(where);
    // The point has to be right of and above the centre. On a centre line its mirror image would
    // be the same pixel, and the two swap checks below would mean nothing.
    ASSERT_GT(s.x, kWidth / 2.f);
    ASSERT_GT(s.y, kHeight / 2.f);
    EXPECT_GT(at(s.x, s.y).g, 150);
    EXPECT_TRUE(isClear(at(kWidth - s.x, s.y))) << "left and right are not swapped";
    EXPECT_TRUE(isClear(at(s.x, kHeight - s.y))) << "up and down are not swapped";
}

TEST_F(OffscreenRenderTest, TexturesShowUprightOnAPlaneSeenFromAbove) {
    // Looking straight down with +Z at the top of the screen: the picture's top-left quadrant (red)
    // lies toward -X, +Z.
    engine::SceneObject* cam = tw.make("Camera");
    cam->transform().setPosition({0, 12, 0});
    // A pitch of 90 degrees turns the view from +Z to straight down, which leaves +Z as screen up.
    cam->transform().setEulerAngles({90, 0, 0});
    camera = cam->addComponent<Camera>();
    camera->clearFlags = ClearFlags::SolidColor;
    camera->clearColor = kClear;

    auto tex = std::make_shared<Texture>();
    tex->width = tex->height = 4;
    // Pixels are appended row by row with the top row first, so y < 2 is the upper half. Each
    // quadrant is 2 x 2 texels of one colour, which keeps its middle free of its neighbours'
    // colours under filtering.
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool top = y < 2, left = x < 2;
            const Rgb c = top ? (left ? Rgb{255, 0, 0} : Rgb{0, 255, 0}) : (left ? Rgb{0, 0, 255} : Rgb{255, 255, 255});
            tex->rgba.insert(tex->rgba.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                               static_cast<std::uint8_t>(c.b), 255});
        }
    }
    auto mat = std::make_shared<Material>();
    // This scene has no light or environment, so the material must be unlit for the pixels to be
    // comparable with the texel colours.
    mat->unlit = true;
    mat->mainTexture = tex;
    auto* plane = tw.make("Ground")->addComponent<MeshRenderer>();
    plane->setPrimitive(engine::PrimitiveType::Plane);
    plane->setMaterial(mat);
    frame();

    struct Quadrant {
        Vec3 world;
        Rgb expected;
    };
    // The sample points lie 2.5 m from both axes, where the colours meet, so a small shift doesn't
    // matter but a flipped or turned picture lands on another colour.
    for (const Quadrant& q : {Quadrant{{-2.5f, 0, 2.5f}, {255, 0, 0}}, Quadrant{{2.5f, 0, 2.5f}, {0, 255, 0}},
                              Quadrant{{-2.5f, 0, -2.5f}, {0, 0, 255}}, Quadrant{{2.5f, 0, -2.5f}, {255, 255, 255}}}) {
        const Vec3 s = camera->worldToScreen(q.world);
        const Rgb got = at(s.x, s.y);
        EXPECT_NEAR(got.r, q.expected.r, 40) << q.world.x << "," << q.world.z;
        EXPECT_NEAR(got.g, q.expected.g, 40) << q.world.x << "," << q.world.z;
        EXPECT_NEAR(got.b, q.expected.b, 40) << q.world.x << "," << q.world.z;
    }
}

// The second camera covers only the right half, columns 96 to 191. Column 20 therefore belongs to
// the full-screen camera alone, and column 170 to both, where the one drawn last shows.
TEST_F(OffscreenRenderTest, CamerasDrawInDepthOrderIntoTheirViewports) {
    auto makeCam = [&](const char* name, Color clear, float depth, engine::Vec4 viewport) {
        auto* c = tw.make(name)->addComponent<Camera>();
        c->clearFlags = ClearFlags::SolidColor;
        c->clearColor = clear;
        c->depth = depth;
        // Viewports are x, y, width and height as fractions of the screen, so {0.5, 0, 0.5, 1}
        // starts at 0.5 * 192 = 96.
        c->viewport = viewport;
        return c;
    };
    Camera* full = makeCam("Full", {1, 0, 0, 1}, 0.f, {0, 0, 1, 1});
    Camera* right = makeCam("Right", {0, 0, 1, 1}, 1.f, {0.5f, 0, 0.5f, 1});
    frame();
    EXPECT_GT(at(20, 50).r, 200);
    EXPECT_GT(at(170, 50).b, 200);
    EXPECT_LT(at(170, 50).r, 30);

    right->depth = -1.f;  // now drawn first, then covered by the full-screen camera
    frame();
    // Red here also shows that the order follows the current depth in each frame, not the one the
    // cameras had when first drawn.
    EXPECT_GT(at(170, 50).r, 200);
    (void)full;
}

TEST_F(OffscreenRenderTest, PartsSharingAMaterialAreOneDraw) {
    standardScene();
    auto red = std::make_shared<Material>();
    auto blue = std::make_shared<Material>();
    for (int i = 0; i < 40; ++i) {
        MeshRenderer* r = cube({-2.f + 0.1f * i, 0, 2}, {1, 1, 1, 1}, {0.05f, 0.05f, 0.05f});
        r->setMaterial(i % 2 ? red : blue);
    }
    frame();
    EXPECT_EQ(renderer->stats().meshInstances, 40);
    EXPECT_EQ(renderer->stats().meshDrawCalls, 2);
    EXPECT_LE(renderer->stats().shadowDrawCalls, 2)
        << "into the shadow map one draw per mesh and cascade, whatever the material";
}

TEST_F(OffscreenRenderTest, EachKindOfSurfaceFollowsTheCameraAndItsMaterialFromFrameToFrame) {
    // Plain, smooth, cut-out and unlit surfaces are shaded by different programs; each must see the
    // camera of the frame being drawn, and a material that starts to glow must show it at once.
    standardScene();
    auto plain = std::make_shared<Material>();
    auto smooth = std::make_shared<Material>();
    smooth->roughness = 0.2f;
    auto cutOut = std::make_shared<Material>();
    cutOut->alphaCutoff = 0.5f;
    auto unlit = std::make_shared<Material>();
    unlit->unlit = true;
    struct Surface {
        const char* name;
        std::shared_ptr<Material> material;
        Vec3 position;
    };
    const Surface surfaces[] = {{"plain", plain, {-1.5f, 0.6f, 0}},
                                {"smooth", smooth, {1.5f, 0.6f, 0}},
                                {"cut-out", cutOut, {-1.5f, -0.6f, 0}},
                                {"unlit", unlit, {1.5f, -0.6f, 0}}};
    std::vector<MeshRenderer*> cubes;
    for (const Surface& s : surfaces) {
        cubes.push_back(cube(s.position, {0.2f, 0.2f, 1, 1}, {0.5f, 0.5f, 0.5f}));
        cubes.back()->setMaterial(s.material);
    }
    const float cameraX[] = {0.f, 0.9f, -0.9f};
    // All four, then the smooth one alone: the only surface program of a frame is also the last one
    // of the frame before, and the shadow pass drew with its own program in between.
    for (bool alone : {false, true}) {
        for (std::size_t i = 0; i < cubes.size(); ++i) cubes[i]->object().setActive(!alone || i == 1);
        for (float x : cameraX) {
            camera->transform().setPosition({x, 0, -4});
            frame();
            for (std::size_t i = alone ? 1 : 0; i < (alone ? 2 : cubes.size()); ++i) {
                const Surface& s = surfaces[i];
                SCOPED_TRACE(std::string(s.name) + (alone ? " alone" : "") + " with the camera at x " +
                             std::to_string(x));
                const Vec3 p = camera->worldToScreen(s.position);
                EXPECT_GT(at(p.x, p.y).b, 120) << "the cube is where this frame's camera sees it";
                EXPECT_LT(at(p.x, p.y).g, 120);
            }
        }
    }
    for (MeshRenderer* c : cubes) c->object().setActive(true);
    plain->emissive = {0, 1, 0, 1};
    frame();
    const Vec3 p = camera->worldToScreen(surfaces[0].position);
    EXPECT_GT(at(p.x, p.y).g, 200) << "the glow shows from the first frame the material has it";
}

TEST_F(OffscreenRenderTest, ParticlesShowAsCameraFacingDots) {
    standardScene();
    engine::SceneObject* fx = tw.make("Sparks");
    // The burst goes off when the object becomes active, so the emitter is set up while inactive;
    // otherwise it would start with its default values.
    fx->setActive(false);
    auto* e = fx->addComponent<engine::render::ParticleEmitter>();
    // With no steady rate, the count checked at the end is exactly the burst of 20. The long
    // lifetime keeps them all alive through the frame.
    e->rate = 0.f;
    e->burst = 20;
    e->speed = 0.f;
    e->lifetime = 10.f;
    // Equal start and end values take the particles' age out of the result.
    e->startSize = e->endSize = 1.5f;
    e->startColor = e->endColor = {1, 1, 0, 1};
    fx->setActive(true);
    frame();
    const Rgb centre = at(kWidth / 2.f, kHeight / 2.f);
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.g, 200);
    EXPECT_EQ(renderer->stats().particles, 20);
}

TEST_F(OffscreenRenderTest, StretchedParticlesStreakAlongTheirMotion) {
    standardScene();
    engine::SceneObject* fx = tw.make("SpeedLines");
    fx->transform().setEulerAngles({0, 90, 0});  // emitting along +X, across the view
    fx->setActive(false);
    auto* e = fx->addComponent<engine::render::ParticleEmitter>();
    e->rate = 0.f;
    e->spread = 0.f;
    e->speed = 4.f;
    e->lifetime = 10.f;
    e->startSize = e->endSize = 0.2f;
    e->startColor = e->endColor = {1, 1, 1, 1};
    e->stretch = 0.6f;  // 0.2 m + 4 m/s * 0.6 s = 2.6 m long, centred on the particle
    fx->setActive(true);
    // The rate is 0, so this single particle is asked for by hand, after activation.
    e->emit(1);
    frame();
    // The streak reaches 1.3 m to each side of the particle, so 1 m along X is inside it with 0.3
    // m to spare. Across the motion it is only 0.2 m wide, so 1 m up is well outside.
    const Vec3 nearEnd = camera->worldToScreen({1.f, 0, 0});
    const Vec3 above = camera->worldToScreen({0, 1.f, 0});
    EXPECT_GT(at(nearEnd.x, nearEnd.y).g, 150) << "the streak reaches 1 m along the motion";
    EXPECT_TRUE(isClear(at(above.x, above.y))) << "but stays thin across it";
}

TEST_F(OffscreenRenderTest, UiDrawsOverTheSceneAtItsScreenPlace) {
    tw->addService(std::make_unique<engine::input::Input>());
    tw->addService(std::make_unique<engine::ui::UiSystem>(tw.world()));
    standardScene();
    cube({0, 0, 0}, {1, 0, 0, 1}, {10, 10, 1});  // red over the whole view
    engine::SceneObject* canvas = tw.make("Canvas");
    canvas->addComponent<engine::ui::Canvas>();
    engine::SceneObject* panel = tw.make("Panel", canvas);
    auto* rt = panel->addComponent<engine::ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.f, 0.f};
    rt->sizeDelta = {400.f, 300.f};  // canvas units: the bottom-left corner of the screen
    auto* image = panel->addComponent<engine::ui::Image>();
    image->color = {0, 1, 0, 1};
    image->themed = false;  // flat, so that its corner pixel shows the colour itself
    frame();
    EXPECT_GT(at(5, 5).g, 200);
    EXPECT_LT(at(5, 5).r, 30);
    EXPECT_GT(at(5, kHeight - 5.f).r, 200) << "the panel sits at the bottom, not the top";
    EXPECT_GE(renderer->stats().uiQuads, 1);
}

// A row of panels of five textures and a plain one, interleaved as text over panels is: each shows
// its own texture, and they take two UI draws (four textures at once, the fifth starts another).
TEST_F(OffscreenRenderTest, UiQuadsOfSeveralTexturesShareADrawAndEachShowsItsOwn) {
    tw->addService(std::make_unique<engine::input::Input>());
    tw->addService(std::make_unique<engine::ui::UiSystem>(tw.world()));
    standardScene();
    engine::SceneObject* canvas = tw.make("Canvas");
    canvas->addComponent<engine::ui::Canvas>();
    auto solid = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        auto t = std::make_shared<Texture>();
        t->width = t->height = 4;
        for (int i = 0; i < 16; ++i) t->rgba.insert(t->rgba.end(), {r, g, b, 255});
        return t;
    };
    const std::shared_ptr<Texture> red = solid(255, 0, 0), blue = solid(0, 0, 255), yellow = solid(255, 255, 0),
                                   magenta = solid(255, 0, 255), cyan = solid(0, 255, 255);
    struct Panel {
        std::shared_ptr<Texture> texture;  // null: a plain green panel
        Rgb expected;
    };
    const Panel row[] = {{red, {255, 0, 0}}, {nullptr, {0, 255, 0}},   {blue, {0, 0, 255}},  {yellow, {255, 255, 0}},
                         {red, {255, 0, 0}}, {magenta, {255, 0, 255}}, {cyan, {0, 255, 255}}};
    constexpr int kPanels = 7;
    for (int i = 0; i < kPanels; ++i) {
        auto* rt = tw.make("Panel", canvas)->addComponent<engine::ui::RectTransform>();
        rt->anchorMin = {static_cast<float>(i) / kPanels, 0.f};
        rt->anchorMax = {static_cast<float>(i + 1) / kPanels, 0.5f};
        rt->sizeDelta = {0.f, 0.f};
        auto* image = rt->object().addComponent<engine::ui::Image>();
        image->themed = false;
        image->sprite = row[i].texture;
        image->color = row[i].texture ? Color{1, 1, 1, 1} : Color{0, 1, 0, 1};
    }
    frame();
    for (int i = 0; i < kPanels; ++i) {
        SCOPED_TRACE(i);
        const Rgb c = at((static_cast<float>(i) + 0.5f) * kWidth / kPanels, kHeight / 4.f);
        EXPECT_NEAR(c.r, row[i].expected.r, 8);
        EXPECT_NEAR(c.g, row[i].expected.g, 8);
        EXPECT_NEAR(c.b, row[i].expected.b, 8);
    }
    EXPECT_EQ(renderer->stats().uiQuads, kPanels);
    EXPECT_EQ(renderer->stats().uiDrawCalls, 2);
}

// A texture loaded where a freed one lived, with its pixel buffer at the same address and of the same
// size (a scene change often gives exactly that), shows its own pixels, not the GL copy of the old one.
TEST_F(OffscreenRenderTest, ATextureInTheStorageOfAFreedOneShowsItsOwnPixels) {
    tw->addService(std::make_unique<engine::input::Input>());
    tw->addService(std::make_unique<engine::ui::UiSystem>(tw.world()));
    standardScene();
    engine::SceneObject* canvas = tw.make("Canvas");
    canvas->addComponent<engine::ui::Canvas>();
    auto* rt = tw.make("Picture", canvas)->addComponent<engine::ui::RectTransform>();
    // Anchors in opposite corners with a sizeDelta of zero stretch the picture over the whole
    // canvas, so the centre pixel belongs to it.
    rt->anchorMin = {0.f, 0.f};
    rt->anchorMax = {1.f, 1.f};
    rt->sizeDelta = {0.f, 0.f};
    auto* image = rt->object().addComponent<engine::ui::Image>();
    // Recolours the pixels in place. The vector is moved in and out and never resized, so a caller
    // that moves its buffer in gets the same allocation back.
    auto solid = [](std::vector<std::uint8_t> pixels, std::uint8_t r, std::uint8_t g) {
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            pixels[i] = r;
            pixels[i + 1] = g;
            pixels[i + 2] = 0;
            pixels[i + 3] = 255;
        }
        return pixels;
    };
    image->sprite = std::make_shared<Texture>();
    Texture* storage = image->sprite.get();
    storage->width = storage->height = 4;
    // 4 x 4 pixels of four bytes make 64.
    storage->rgba = solid(std::vector<std::uint8_t>(64), 255, 0);
    frame();
    EXPECT_GT(at(kWidth / 2.f, kHeight / 2.f).r, 200);

    // The old texture goes; a new one is made in its storage and takes over its pixel buffer.
    std::vector<std::uint8_t> buffer = std::move(storage->rgba);
    // Only the object ends here, not its memory, which the sprite's shared_ptr still holds. A new
    // Texture must be built in it at once, because the shared_ptr will later destroy whatever
    // lives there.
    storage->~Texture();
    new (storage) Texture();
    storage->width = storage->height = 4;
    storage->rgba = std::move(buffer);
    // The buffer leaves the texture, is painted green and comes back at the same address, so
    // address, size and dimensions all match the old texture and only the contents differ.
    storage->rgba = solid(std::move(storage->rgba), 0, 255);
    frame();
    EXPECT_GT(at(kWidth / 2.f, kHeight / 2.f).g, 200) << "the GL copy of the freed texture was drawn";
    EXPECT_LT(at(kWidth / 2.f, kHeight / 2.f).r, 30);
}

TEST_F(OffscreenRenderTest, ScreenshotFileHoldsTheFrameTopRowFirst) {
    standardScene();
    cube({0, 0.75f, 0}, {1, 1, 1, 1}, {3, 0.5f, 1});  // a bar across the upper half
    frame();
    const auto file = tw.dataDir() / "shot.png";
    ASSERT_TRUE(renderer->saveScreenshot(file));
    auto png = engine::Image::decodeFile(file);
    ASSERT_TRUE(png);
    // No step runs between frame() and the screenshot, and PNG is lossless, so the file has to
    // match the read-back byte for byte, row order included.
    EXPECT_EQ(png->rgba, shot.rgba);
    const Vec3 s = camera->worldToScreen({0, 0.75f, 0});
    // The same flip as in at(), written out because this indexes the decoded file.
    const int row = kHeight - 1 - static_cast<int>(s.y);
    EXPECT_LT(row, kHeight / 2) << "the bar is in the top half of the file";
    EXPECT_GT(png->rgba[(static_cast<std::size_t>(row) * kWidth + kWidth / 2) * 4], 200);
}

}  // namespace
