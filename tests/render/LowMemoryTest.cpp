// Low memory drops the GPU copies of the textures that are not on screen; they upload again from their
// pixels when they are drawn, so the picture comes back the same.

#include <gtest/gtest.h>

#include "platform/core/AppLifecycle.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/render/ShotSupport.h"

namespace {

using engine::render::Material;
using engine::render::MeshRenderer;
using engine::render::Texture;

std::shared_ptr<Material> plainTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto tex = std::make_shared<Texture>();
    tex->width = tex->height = 2;
    for (int i = 0; i < 4; ++i) tex->rgba.insert(tex->rgba.end(), {r, g, b, 255});
    auto mat = std::make_shared<Material>();
    mat->unlit = true;
    mat->mainTexture = tex;
    return mat;
}

TEST(LowMemoryTest, TexturesNotOnScreenAreDroppedAndUploadAgainWhenShown) {
    const auto window = render_shots::openWindow(false, 160, 90);
    if (!window) GTEST_SKIP() << "No GL context could be had (install Mesa's GL drivers or run under Xvfb)";
    engine::Screen::setSize(160, 90);
    testing_support::TestWorld tw;
    engine::render::RendererOptions ro;
    ro.msaaSamples = 0;
    ro.present = false;
    auto& renderer = tw->addService(std::make_unique<engine::render::Renderer>(ro));

    engine::SceneObject* cam = tw.make("Camera");
    cam->transform().setPosition({0, 0, -4});
    cam->addComponent<engine::render::Camera>();
    auto* left = tw.make("Left")->addComponent<MeshRenderer>();
    left->transform().setPosition({-1.2f, 0, 0});
    left->setMaterial(plainTexture(250, 30, 30));
    auto* right = tw.make("Right")->addComponent<MeshRenderer>();
    right->transform().setPosition({1.2f, 0, 0});
    right->setMaterial(plainTexture(30, 250, 30));
    tw.step(2);
    Texture before;
    ASSERT_TRUE(renderer.readPixels(before));
    const std::size_t held = renderer.heldTextureCount();
    ASSERT_EQ(held, 2u);

    // The right cube leaves the screen for a frame; low memory then takes its texture, not the left one's.
    right->object().setActive(false);
    tw.step(1);
    tw->lifecycle().lowMemory();
    EXPECT_EQ(renderer.heldTextureCount(), held - 1);
    EXPECT_TRUE(tw.log().containsSubstring("App: low memory; dropped 1 textures not on screen (")) ;

    right->object().setActive(true);
    tw.step(1);
    Texture after;
    ASSERT_TRUE(renderer.readPixels(after));
    EXPECT_EQ(renderer.heldTextureCount(), held);
    EXPECT_EQ(after.rgba, before.rgba) << "the dropped texture was uploaded again";
    EXPECT_EQ(renderer.checkGlErrors(), 0);
    renderer.releaseGpu();
}

}  // namespace
