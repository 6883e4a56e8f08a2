// Low memory drops the GPU copies of the textures that are not on screen, and the decoded pixels of
// asset textures; they are read and uploaded again when drawn, so the picture comes back the same.

#include <gtest/gtest.h>

#include "platform/core/AppLifecycle.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tests/render/ShotSupport.h"

namespace {

using engine::Texture;
using engine::render::Material;
using engine::render::MeshRenderer;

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
    // The right cube wears a texture of the assets, whose pixels can be read again.
    auto* right = tw.make("Right")->addComponent<MeshRenderer>();
    right->transform().setPosition({1.2f, 0, 0});
    const std::shared_ptr<Texture> checker = tw->assets().load<Texture>("textures/Checker");
    ASSERT_EQ(checker->source, "textures/Checker.png");
    auto checkered = plainTexture(0, 0, 0);
    checkered->mainTexture = checker;
    right->setMaterial(checkered);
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
    EXPECT_TRUE(tw.log().containsSubstring("App: low memory; dropped 1 textures not on screen (")) << "one line";
    EXPECT_TRUE(tw.log().containsSubstring("the pixels of 1 asset textures off screen ("));
    EXPECT_TRUE(checker->rgba.empty()) << "the decoded pixels went as well";
    EXPECT_GT(checker->width, 0) << "the size stays for layout";

    right->object().setActive(true);
    tw.step(1);
    Texture after;
    ASSERT_TRUE(renderer.readPixels(after));
    EXPECT_EQ(renderer.heldTextureCount(), held);
    EXPECT_EQ(after.rgba, before.rgba) << "the dropped texture was read and uploaded again";
    EXPECT_EQ(checker->rgba.size(), static_cast<std::size_t>(checker->width * checker->height * 4));
    EXPECT_EQ(renderer.checkGlErrors(), 0);
    renderer.releaseGpu();
}

}  // namespace
