// The velstrand binary opening its window without a display (SDL's offscreen driver on Mesa) and
// writing a screenshot of the render demo with its UI.

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/data/Image.h"
#include "support/RunCommand.h"
#include "support/TestWorld.h"

namespace {

using testing_support::RunResult;

RunResult runVelstrand(const std::string& args) {
    return testing_support::runVelstrand(args, std::getenv("DISPLAY") ? "" : "SDL_VIDEODRIVER=offscreen");
}

TEST(DesktopScreenshotTest, RenderDemoShotShowsTheSceneUnderItsUi) {
    const auto dir = testing_support::TestWorld::makeTempDir("velstrand-shot");
    const auto file = dir / "shot.png";
    const RunResult r = runVelstrand("--scene RenderDemo --width 640 --height 360 --screenshot " + file.string() +
                                     " --screenshot-at 0.5 --data-dir " + (dir / "data").string());
    const bool noWindow = r.output.find("Window: no ") != std::string::npos ||
                          r.output.find("Window: could not") != std::string::npos ||
                          r.output.find("Window: the GL context") != std::string::npos;
    if (r.exitCode != 0 && noWindow) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "No GL window could be opened here: " << r.output;
    }
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto shot = engine::Image::decodeFile(file);
    ASSERT_TRUE(shot) << r.output;
    EXPECT_EQ(shot->width, 640);
    EXPECT_EQ(shot->height, 360);
    auto pixel = [&](int x, int row) {
        const std::uint8_t* p = &shot->rgba[(static_cast<std::size_t>(row) * 640 + x) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    // The "Back to menu" button: 320 x 70 canvas units, 50 above the bottom centre, at half scale.
    const auto button = pixel(320 - 70, 360 - 1 - 42);
    EXPECT_NEAR(button[0], 31, 25);
    EXPECT_NEAR(button[1], 46, 25);
    EXPECT_NEAR(button[2], 77, 25);
    // The sky at the top is blue, the ground below the horizon green.
    const auto sky = pixel(20, 2);
    EXPECT_GT(sky[2], sky[0]);
    const auto ground = pixel(20, 300);
    EXPECT_GT(ground[1], ground[2]);
    std::filesystem::remove_all(dir);
}

}  // namespace
