// The renderer on both back-ends: every GL name it uses exists in OpenGL ES 3.0, and the same scenes
// give nearly the same pictures through a desktop GL 3.3 context and an OpenGL ES 3.0 one.

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/core/Prefs.h"
#include "render/ShotSupport.h"
#include "support/RunCommand.h"

namespace {

namespace fs = std::filesystem;
using render_shots::compareImages;

const fs::path kSourceRoot = fs::path(VELSTRAND_FIXTURES_DIR).parent_path().parent_path();
const fs::path kEs3Header = "/usr/include/GLES3/gl3.h";
const fs::path kLoaderHeader = "/usr/include/epoxy/gl_generated.h";

std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(GlesParityTest, EveryGlNameTheEngineUsesIsInOpenGlEs3) {
    if (!fs::exists(kEs3Header) || !fs::exists(kLoaderHeader)) {
        GTEST_SKIP() << kEs3Header << " or " << kLoaderHeader
                     << " is absent (libgles-dev, libepoxy-dev) to audit against";
    }
    // The ES 3.0 header declares exactly the functions and enums of ES 3.0.
    const std::string header = readFile(kEs3Header);
    const std::regex declared(R"(\b(gl[A-Z]\w*|GL_[A-Z0-9_]+)\b)");
    auto namesIn = [&](const std::string& text) {
        std::set<std::string> names;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), declared); it != std::sregex_iterator(); ++it) {
            names.insert((*it)[1]);
        }
        return names;
    };
    const std::set<std::string> es3 = namesIn(header);
    // Every GL name of every version, as the loader knows them; a name outside it is one of ours.
    const std::set<std::string> anyGl = namesIn(readFile(kLoaderHeader));
    ASSERT_TRUE(es3.count("glDrawElementsInstanced")) << "not the ES 3.0 header?";
    ASSERT_FALSE(es3.count("glPolygonMode"));
    ASSERT_TRUE(anyGl.count("glPolygonMode"));

    const std::regex used(R"(\b(gl[A-Z]\w*)\s*\(|\b(GL_[A-Z0-9_]+)\b)");
    std::set<std::string> outside;
    int filesSeen = 0;
    for (const char* folder : {"platform/render", "platform/ui"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSourceRoot / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            ++filesSeen;
            const std::string text = readFile(entry.path());
            for (auto it = std::sregex_iterator(text.begin(), text.end(), used); it != std::sregex_iterator(); ++it) {
                const std::string name = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
                if (anyGl.count(name) && !es3.count(name))
                    outside.insert(fs::relative(entry.path(), kSourceRoot).string() + ": " + name);
            }
        }
    }
    EXPECT_GT(filesSeen, 10);
    for (const std::string& o : outside) ADD_FAILURE() << "not in OpenGL ES 3.0: " << o;
}

// Renders each scene on one back-end; empty when no such context can be had here.
std::vector<render_shots::SceneShot> renderOn(bool gles, const std::vector<std::string>& scenes, int w, int h,
                                              std::string& why) {
    std::vector<render_shots::SceneShot> shots;
    auto window = render_shots::openWindow(gles);
    if (!window) {
        why = std::string("no ") + (gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core") +
              " context here (SDL_VIDEODRIVER=offscreen with Mesa's libegl-mesa0 and libgl1-mesa-dri gives both)";
        return shots;
    }
    EXPECT_EQ(window->gles(), gles);
    for (const std::string& scene : scenes) shots.push_back(render_shots::renderScene(scene, w, h));
    // Window runs draw multisampled, resolve and show by blits, which ES restricts more than desktop GL.
    const auto multisampled = render_shots::renderScene(scenes.front(), w, h, 3, {}, true);
    EXPECT_EQ(multisampled.glErrors, 0) << (gles ? "ES" : "desktop GL") << " as a window run";
    EXPECT_EQ(multisampled.pixels.width, w);
    return shots;
}

TEST(GlesParityTest, DemoScenesTheMainMenuAndTheGameSceneLookAlikeOnBothBackEnds) {
    const std::vector<std::string> scenes = {"MainMenu", "RenderDemo", "PhysicsDemo", "MainScene"};
    constexpr int kW = 480, kH = 270;
    std::string why;
    const auto desktop = renderOn(false, scenes, kW, kH, why);
    if (desktop.empty()) GTEST_SKIP() << why;
    const auto es = renderOn(true, scenes, kW, kH, why);
    if (es.empty()) GTEST_SKIP() << why;

    for (std::size_t i = 0; i < scenes.size(); ++i) {
        SCOPED_TRACE(scenes[i]);
        const auto& a = desktop[i];
        const auto& b = es[i];
        ASSERT_EQ(a.loadError, "");
        EXPECT_EQ(a.glErrors, 0);
        EXPECT_EQ(b.glErrors, 0) << "a call outside OpenGL ES 3.0 raises an error on the ES context";
        ASSERT_EQ(a.pixels.width, kW);
        ASSERT_EQ(b.pixels.width, kW);
        ASSERT_EQ(b.pixels.height, kH);
        render_shots::keepShot(a.pixels, "parity-" + scenes[i] + "-gl33");
        render_shots::keepShot(b.pixels, "parity-" + scenes[i] + "-gles30");
        EXPECT_GT(a.stats.drawCalls, 1) << "the scene drew something";
        EXPECT_EQ(a.stats.drawCalls, b.stats.drawCalls);
        // Rasterisation and float precision may differ by a step at edges; the picture may not.
        const auto d = compareImages(a.pixels, b.pixels, 24);
        EXPECT_LT(d.meanDifference, 1.5) << "max " << d.maxDifference;
        EXPECT_LT(d.outlierShare, 0.005);
    }
}

TEST(GlesParityTest, TheBinaryShowsTheMainMenuThroughGles) {
    const auto dir = testing_support::TestWorld::makeTempDir("velstrand-gles");
    const std::string env = std::getenv("DISPLAY") ? "" : "SDL_VIDEODRIVER=offscreen";
    auto shoot = [&](const std::string& flag, const std::string& name) {
        // Offline, so that no simulated ad fills in while one run is slower than the other; the first
        // frame, because a window's clock is the wall's and the menu's showcase turns with it.
        return testing_support::runVelstrand(
            flag + " --offline --scene MainMenu --width 640 --height 360 --screenshot " + (dir / name).string() +
                " --screenshot-at 0 --data-dir " + (dir / "data").string(),
            env);
    };
    const auto es = shoot("--gles", "es.png");
    if (es.exitCode != 0 && es.output.find("Window: ") != std::string::npos &&
        es.output.find("Screenshot written") == std::string::npos) {
        fs::remove_all(dir);
        GTEST_SKIP() << "No OpenGL ES window here: " << es.output;
    }
    ASSERT_EQ(es.exitCode, 0) << es.output;
    EXPECT_NE(es.output.find("Window: OpenGL ES 3."), std::string::npos) << es.output;
    const auto gl = shoot("", "gl.png");
    ASSERT_EQ(gl.exitCode, 0) << gl.output;
    EXPECT_EQ(gl.output.find("Window: OpenGL ES"), std::string::npos) << gl.output;

    const auto a = engine::Image::decodeFile(dir / "gl.png");
    const auto b = engine::Image::decodeFile(dir / "es.png");
    ASSERT_TRUE(a && b);
    const auto d = compareImages(*a, *b, 24);
    EXPECT_LT(d.meanDifference, 1.5);
    EXPECT_LT(d.outlierShare, 0.005);

    // The setting in the preference store asks for ES without the flag.
    engine::Prefs(dir / "data" / "prefs.sqlite").setInt(engine::render::kGlesPrefKey, 1);
    const auto setting = shoot("", "setting.png");
    ASSERT_EQ(setting.exitCode, 0) << setting.output;
    EXPECT_NE(setting.output.find("Window: OpenGL ES 3."), std::string::npos) << setting.output;
    fs::remove_all(dir);
}

}  // namespace
