// A scene is prepared as it loads: the renderer draws it once unseen, so its textures (and whatever
// the driver builds at first use) are in place before the first frame, and nothing of that draw is
// shown or counted in the frame figures.

#include <gtest/gtest.h>

#include "platform/data/Texture.h"
#include "platform/render/Renderer.h"
#include "tests/render/ShotSupport.h"

namespace {

TEST(PrepareTest, ALoadedSceneIsDrawnUnseenBeforeItsFirstFrame) {
    const auto window = render_shots::openWindow(false, 160, 90);
    if (!window) GTEST_SKIP() << "No GL context could be had (install Mesa's GL drivers or run under Xvfb)";
    engine::Screen::setSize(160, 90);
    for (const bool prepare : {true, false}) {
        SCOPED_TRACE(prepare ? "prepared on load" : "not prepared");
        testing_support::TestWorld tw;
        engine::render::RendererOptions ro;
        ro.msaaSamples = 0;
        ro.present = false;
        ro.prepareOnLoad = prepare;
        auto& renderer = tw->addService(std::make_unique<engine::render::Renderer>(ro));
        tw.loadJson(R"({"objects": [
          {"name": "Camera", "position": [0, 0, -4], "components": [{"type": "Camera"}]},
          {"name": "Road", "components": [{"type": "MeshRenderer", "primitive": "Cube",
                                           "material": {"asset": "materials/Asphalt"}}]}
        ]})");
        EXPECT_EQ(renderer.heldTextureCount(), prepare ? 1u : 0u) << "the road's texture is uploaded while loading";
        engine::Texture pixels;
        EXPECT_FALSE(renderer.readPixels(pixels)) << "no frame has been drawn yet";
        EXPECT_EQ(renderer.stats().drawCalls, 0);
        EXPECT_EQ(renderer.peakStats().drawCalls, 0);

        tw.step(1);
        EXPECT_EQ(renderer.heldTextureCount(), 1u);
        EXPECT_EQ(renderer.stats().meshDrawCalls, 1) << "the road";
        EXPECT_TRUE(renderer.readPixels(pixels));
        EXPECT_EQ(renderer.checkGlErrors(), 0);
        renderer.releaseGpu();
    }
}

}  // namespace
