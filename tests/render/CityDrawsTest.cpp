// The city every level is fought in is drawn in few batches: its buildings, streets, lamps and
// trees share materials and meshes, so the draws it costs stay a small, fixed share of the phone's
// frame budget however many of them are in view, and the characters and effects keep the rest.

#include <gtest/gtest.h>

#include "platform/render/FrameBudget.h"
#include "platform/render/Renderer.h"
#include "tests/render/ShotSupport.h"

namespace {

// What the city may cost at most, lit and shadow passes together: eight batches lit and four cast,
// six draws fewer than the plain boxes it replaced (18 of the 150); the detail is paid in triangles.
constexpr int kCityDraws = 12;

TEST(CityDrawsTest, FromThePlazaTheStreetsAndAboveTheCityCostsAFixedFewDraws) {
    const auto window = render_shots::openWindow(false, 240, 108);
    if (!window) GTEST_SKIP() << "No GL context here (set SDL_VIDEODRIVER=offscreen with Mesa)";
    engine::Screen::setSize(240, 108);
    testing_support::TestWorld tw;
    engine::render::RendererOptions ro;
    ro.msaaSamples = 0;
    ro.present = false;
    auto& renderer = tw->addService(std::make_unique<engine::render::Renderer>(ro));
    tw.loadJson(R"({"objects": [{"instance": "templates/City", "name": "City"},
                                {"name": "Camera", "components": [{"type": "Camera"}]}]})");
    auto* camera = tw->find("Camera");
    ASSERT_NE(camera, nullptr);

    struct View {
        const char* where;
        engine::Vec3 eye, target;
    };
    const View views[] = {
        {"on the plaza, looking up the avenue", {0, 1.8f, -20}, {0, 3, 120}},
        {"on a street between the towers", {-120, 1.8f, -150}, {-120, 4, 150}},
        {"at a junction, looking along the cross street", {40, 2.5f, 40}, {-150, 6, 40}},
        {"from a jet over the city", {-150, 70, -150}, {60, 0, 60}},
    };
    int most = 0;
    for (const View& v : views) {
        SCOPED_TRACE(v.where);
        camera->transform().setPosition(v.eye);
        camera->transform().lookAt(v.target);
        tw.step(1);
        const auto& s = renderer.stats();
        EXPECT_GT(s.meshDrawCalls, 5) << "the city is in view";
        EXPECT_GT(s.shadowDrawCalls, 0) << "and casts the sun's shadows";
        EXPECT_LE(s.meshDrawCalls + s.shadowDrawCalls, kCityDraws) << s.meshDrawCalls << " of them lit";
        most = std::max(most, s.meshDrawCalls + s.shadowDrawCalls);
    }
    EXPECT_EQ(renderer.checkGlErrors(), 0);
    RecordProperty("most_city_draws", most);
    renderer.releaseGpu();
    engine::Screen::setSize(1280, 720);
}

}  // namespace
