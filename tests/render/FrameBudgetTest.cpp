// The frame-budget figures the renderer counts (draw calls, triangles, texture memory) and the run
// report that shows them.

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/data/MeshData.h"
#include "platform/render/Camera.h"
#include "platform/render/FrameBudget.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "render/ShotSupport.h"
#include "support/RunCommand.h"

namespace {

using engine::Vec3;
using engine::render::Camera;
using engine::render::ClearFlags;
using engine::render::MeshRenderer;

constexpr std::int64_t kWhiteTextureBytes = 4;  // the 1 x 1 texture plain colours sample
// Six faces of two triangles each.
constexpr std::int64_t kCubeTriangles = 12;

// One window, and with it one GL context, serves the whole suite, while each test gets its own
// world, renderer and camera. The order of release matters: TearDown() frees the GPU objects while
// the context still exists, then the world goes with the renderer it owns, and TearDownTestSuite()
// closes the window last.
class FrameBudgetTest : public ::testing::Test {
protected:
    // release() hands the window over to the raw static pointer, which TearDownTestSuite()
    // deletes. It stays null when no context could be opened.
    static void SetUpTestSuite() { s_window = render_shots::openWindow(false).release(); }
    static void TearDownTestSuite() {
        delete s_window;
        s_window = nullptr;
    }
    void SetUp() override {
        // A skip here leaves out the test body, but TearDown() still runs, hence its null check on
        // the renderer.
        if (!s_window) GTEST_SKIP() << "No GL context here (set SDL_VIDEODRIVER=offscreen with Mesa)";
        engine::Screen::setSize(160, 90);
        engine::render::RendererOptions ro;
        ro.msaaSamples = 0;
        ro.present = false;
        renderer = &tw->addService(std::make_unique<engine::render::Renderer>(ro));
        engine::SceneObject* cam = tw.make("Camera");
        // The camera looks along +z from here: cubes at z = 0 are in view, one at z = -40 is
        // behind it.
        cam->transform().setPosition({0, 0, -12});
        camera = cam->addComponent<Camera>();
        camera->clearFlags = ClearFlags::SolidColor;
    }
    void TearDown() override {
        if (renderer) renderer->releaseGpu();
        engine::Screen::setSize(1280, 720);
    }
    // Cubes made without a material can share one batch; passing a separate material forces a draw
    // of its own.
    MeshRenderer* cube(Vec3 at, std::shared_ptr<engine::render::Material> material = nullptr) {
        engine::SceneObject* o = tw.make("Cube");
        o->transform().setPosition(at);
        auto* r = o->addComponent<MeshRenderer>();
        if (material) r->setMaterial(std::move(material));
        return r;
    }

    static engine::render::Window* s_window;
    testing_support::TestWorld tw;
    engine::render::Renderer* renderer = nullptr;
    Camera* camera = nullptr;
};

engine::render::Window* FrameBudgetTest::s_window = nullptr;

TEST_F(FrameBudgetTest, CountsDrawsTrianglesAndTextureMemoryOfAFrame) {
    auto textured = std::make_shared<engine::render::Material>();
    auto texture = std::make_shared<engine::Texture>();
    texture->width = 64;
    texture->height = 32;
    texture->rgba.assign(64 * 32 * 4, 200);
    textured->setMainTexture(texture);
    for (float x : {-3.f, 0.f, 3.f}) cube({x, 0, 0});  // one batch
    cube({0, 2.5f, 0}, textured);                      // a second material, a second draw
    cube({0, 0, -40});                                 // behind the camera: culled, not counted
    tw.step(1);

    const auto& s = renderer->stats();
    EXPECT_EQ(s.meshDrawCalls, 2);
    EXPECT_EQ(s.shadowDrawCalls, 0) << "no sun, no shadow pass";
    EXPECT_EQ(s.passDrawCalls, 4) << "bloom (gather, two blurs) and the copy to the screen";
    EXPECT_EQ(s.drawCalls, s.meshDrawCalls + s.passDrawCalls);
    EXPECT_EQ(s.culled, 1);
    // 4 x 12 = 48 for the visible cubes plus one triangle for each full-screen pass: 48 + 4 = 52.
    EXPECT_EQ(s.triangles, 4 * kCubeTriangles + s.passDrawCalls);
    // 64 x 32 with its mip chain down to 1 x 1: 2048 + 512 + 128 + 32 + 8 + 2 + 1 texels.
    EXPECT_EQ(s.textureBytes - s.targetBytes, kWhiteTextureBytes + 2731 * 4);
    EXPECT_GE(s.targetBytes, 4ll * 160 * 90) << "the frame's own texture counts too";
    EXPECT_GT(s.cpuMilliseconds, 0.0) << "the F3 overlay splits the frame by it";

    camera->clearFlags = ClearFlags::Sky;  // the sky is one more draw of one triangle
    tw.step(1);
    EXPECT_EQ(renderer->stats().drawCalls, 3 + renderer->stats().passDrawCalls);
    EXPECT_EQ(renderer->stats().triangles, 4 * kCubeTriangles + 1 + renderer->stats().passDrawCalls);

    // A scene load lets go of the old scene's textures.
    tw.loadJson(R"({"objects": []})");
    // The stats describe the last frame drawn, so a step is needed after the load. The test still
    // holds its texture through the local shared pointer, yet the renderer's count has to drop
    // back to the white texel's 4 bytes.
    tw.step(1);
    EXPECT_EQ(renderer->stats().textureBytes - renderer->stats().targetBytes, kWhiteTextureBytes);
    EXPECT_EQ(renderer->stats().meshDrawCalls, 0);
}

TEST_F(FrameBudgetTest, PeaksKeepTheBusiestFrameAndOutliveTheGpuObjects) {
    std::vector<MeshRenderer*> many;
    // Ten separate materials keep the cubes from being batched, so the frame costs ten mesh draws;
    // x runs from -5 to 4, all in view.
    for (int i = 0; i < 10; ++i)
        many.push_back(cube({static_cast<float>(i - 5), 0, 0}, std::make_shared<engine::render::Material>()));
    tw.step(1);
    // Read from the stats rather than fixed at 4, so that the checks below do not depend on the
    // number of passes.
    const int passes = renderer->stats().passDrawCalls;
    EXPECT_EQ(renderer->stats().drawCalls, 10 + passes);
    // Starts at 1 to leave the first cube on: the current figures fall to one mesh draw while the
    // peak stays at ten.
    for (std::size_t i = 1; i < many.size(); ++i) many[i]->object().setActive(false);
    tw.step(1);
    EXPECT_EQ(renderer->stats().drawCalls, 1 + passes);
    EXPECT_EQ(renderer->peakStats().drawCalls, 10 + passes);
    EXPECT_EQ(renderer->peakStats().triangles, 10 * kCubeTriangles + passes);

    // TearDown() calls this again, so the renderer must bear being released twice.
    renderer->releaseGpu();
    EXPECT_EQ(renderer->stats().drawCalls, 1 + passes) << "the report is written after the window closed";
    EXPECT_EQ(renderer->peakStats().drawCalls, 10 + passes);
}

TEST(PhoneBudgetTest, OverNamesEachFigureBeyondIt) {
    using engine::render::FrameBudget;
    struct Case {
        int drawCalls;
        std::int64_t triangles;
        double textureMiB;
        const char* over;
    };
    // The limits are inclusive: the first row sits exactly on all three, the next three rows pass
    // one each, and the last passes all of them to pin the order and the separator of the names.
    const Case cases[] = {
        {150, 200000, 128.0, ""},
        {151, 200000, 128.0, "draw calls"},
        {10, 200001, 1.0, "triangles"},
        {10, 10, 128.5, "textures"},
        {151, 200001, 129.0, "draw calls, triangles, textures"},
    };
    for (const Case& c : cases) {
        engine::render::Renderer::Stats s;
        s.drawCalls = c.drawCalls;
        s.triangles = c.triangles;
        s.textureBytes = static_cast<std::int64_t>(c.textureMiB * 1024 * 1024);
        EXPECT_EQ(FrameBudget::over(s), c.over) << c.drawCalls << " " << c.triangles << " " << c.textureMiB;
    }
}

TEST(FrameBudgetReportTest, WindowRunsReportTheRenderFigures) {
    const auto dir = testing_support::TestWorld::makeTempDir("velstrand-budget");
    const std::string env = std::getenv("DISPLAY") ? "" : "SDL_VIDEODRIVER=offscreen";
    const auto r =
        testing_support::runVelstrand("--scene MainMenu --width 320 --height 180 --screenshot " +
                                          (dir / "s.png").string() + " --screenshot-at 0.2 --report " +
                                          (dir / "report.json").string() + " --data-dir " + (dir / "data").string(),
                                      env);
    // Skips only when the run failed, wrote no screenshot and printed a window message; a failure
    // after the screenshot still fails the test below.
    if (r.exitCode != 0 && r.output.find("Screenshot written") == std::string::npos &&
        r.output.find("Window: ") != std::string::npos) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "No GL window here: " << r.output;
    }
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(dir / "report.json");
    const auto report = nlohmann::json::parse(in);
    ASSERT_TRUE(report.contains("render")) << report.dump(2);
    const auto& render = report["render"];
    // The main menu: sky, one mesh batch per material (ground, showcase, head), the UI.
    EXPECT_GE(render["draw_calls"].get<int>(), 4);
    EXPECT_GT(render["triangles"].get<std::int64_t>(), 100);
    EXPECT_GT(render["texture_bytes"].get<std::int64_t>(), 64 * 1024) << "the font atlas at least";
    // The peak takes in the last frame too, so it can equal the current figure but not be lower.
    EXPECT_GE(render["peak"]["draw_calls"].get<int>(), render["draw_calls"].get<int>());
    EXPECT_EQ(render["budget"]["draw_calls"].get<int>(), engine::render::FrameBudget::kDrawCalls);
    EXPECT_EQ(render["over_budget"].get<std::string>(), "") << "the main menu fits the phone budget";

    // No video driver is passed here, as a headless run draws nothing; --max-seconds bounds its
    // length.
    const auto headless =
        testing_support::runVelstrand("--headless --scene MainMenu --max-seconds 0.2 --report " +
                                      (dir / "headless.json").string() + " --data-dir " + (dir / "data").string());
    ASSERT_EQ(headless.exitCode, 0) << headless.output;
    std::ifstream h(dir / "headless.json");
    EXPECT_FALSE(nlohmann::json::parse(h).contains("render")) << "headless runs draw nothing";
    std::filesystem::remove_all(dir);
}

}  // namespace
