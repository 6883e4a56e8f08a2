// The window runner's keys and settings: F12 puts the frame into the data folder as a time-stamped
// PNG, named in one log line; full screen follows the settings panel's request and F11, and F11's
// choice is kept. The runner runs in-process under SDL's offscreen driver, and the keys reach it
// through SDL's event queue as key presses do.

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/DesktopRunner.h"
#include "platform/core/Prefs.h"
#include "platform/core/Screen.h"
#include "platform/data/Image.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;

std::vector<std::filesystem::path> screenshotsIn(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> found;
    const std::regex name(R"(screenshot-\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2}(-\d+)?\.png)");
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        if (std::regex_match(e.path().filename().string(), name)) found.push_back(e.path());
    }
    return found;
}

void pushKey(SDL_Keycode sym, SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
}

TEST(ScreenshotKeyTest, F12WritesAReadablePngIntoTheDataFolder) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    TestWorld t(TestWorld::Options::game());
    t->loadSceneNow("RenderDemo");

    app::DesktopOptions options;
    options.width = 320;
    options.height = 180;
    options.vsync = false;
    int frame = 0;
    options.beforeFrame = [&frame](engine::World&) {
        ++frame;
        if (frame == 3 || frame == 5) pushKey(SDLK_F12, SDL_SCANCODE_F12);  // two shots in one second: two names
        return frame < 8;
    };
    const app::RunEnd end = app::runDesktop(t.world(), options);
    if (!end.ranFrames)
        GTEST_SKIP() << "no GL window could be opened here (SDL_VIDEODRIVER=offscreen with Mesa gives one)";
    ASSERT_EQ(end.exitCode, 0);

    const std::vector<std::filesystem::path> shots = screenshotsIn(t.dataDir());
    ASSERT_EQ(shots.size(), 2u);
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.string());
        const auto image = engine::Image::decodeFile(shot);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 320);
        EXPECT_EQ(image->height, 180);
        EXPECT_TRUE(t.log().contains("Screenshot written to " + shot.string())) << "one line names the file";
    }
}

TEST(FullscreenSettingTest, TheWindowFollowsTheSettingAndKeepsF11sChoice) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    TestWorld t(TestWorld::Options::game());
    t->loadSceneNow("RenderDemo");
    app::DesktopOptions options;
    options.width = 320;
    options.height = 180;
    options.vsync = false;
    int frame = 0;
    bool shownFullscreen = false;
    options.beforeFrame = [&](engine::World&) {
        ++frame;
        if (frame == 2) engine::Screen::setFullscreen(true);  // the settings panel asks
        if (frame == 4) {
            shownFullscreen = engine::Screen::fullscreen();  // still true: the window took it
            pushKey(SDLK_F11, SDL_SCANCODE_F11);
        }
        return frame < 7;
    };
    const app::RunEnd end = app::runDesktop(t.world(), options);
    if (!end.ranFrames)
        GTEST_SKIP() << "no GL window could be opened here (SDL_VIDEODRIVER=offscreen with Mesa gives one)";
    if (t.log().containsSubstring("full screen could not be entered"))
        GTEST_SKIP() << "this video driver has no full screen";
    EXPECT_TRUE(shownFullscreen);
    EXPECT_FALSE(engine::Screen::fullscreen()) << "F11 left full screen";
    ASSERT_TRUE(t->prefs().hasKey(engine::kFullscreenPrefKey));
    EXPECT_EQ(t->prefs().getInt(engine::kFullscreenPrefKey), 0) << "and the choice is kept";
}

// --screenshot with a second the run never reaches (the bot wins first, the window closes): the
// picture is the last frame shown, and a run that showed no frame says so and fails.
TEST(ScreenshotAtTest, ARunThatEndsBeforeTheSecondStillAnswersForTheScreenshot) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    struct Case {
        const char* name;
        int frames;  // frames shown before the run stops itself
        int exitCode;
        const char* logged;
    };
    const Case cases[] = {
        {"ended after frames", 4, 0, "before --screenshot-at 30.0; taking the last frame"},
        {"ended before any frame", 0, 1, "not taken, the run ended before its first frame"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld t(TestWorld::Options::game());
        t->loadSceneNow("RenderDemo");
        const std::filesystem::path file = t.dataDir() / "early.png";
        app::DesktopOptions options;
        options.width = 320;
        options.height = 180;
        options.vsync = false;
        options.screenshotFile = file.string();
        options.screenshotAt = 30.0;
        int frame = 0;
        options.beforeFrame = [&frame, &c](engine::World&) { return frame++ < c.frames; };
        const app::RunEnd end = app::runDesktop(t.world(), options);
        if (!end.ranFrames)
            GTEST_SKIP() << "no GL window could be opened here (SDL_VIDEODRIVER=offscreen with Mesa gives one)";
        EXPECT_EQ(end.exitCode, c.exitCode);
        EXPECT_TRUE(t.log().containsSubstring(c.logged));
        if (c.exitCode == 0) {
            const auto image = engine::Image::decodeFile(file);
            ASSERT_TRUE(image);
            EXPECT_EQ(image->width, 320);
        } else {
            EXPECT_FALSE(std::filesystem::exists(file));
        }
    }
}

}  // namespace
