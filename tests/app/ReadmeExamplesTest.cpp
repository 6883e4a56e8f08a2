// Every JSON example of README.md runs as written: the scenes load in the game's assets, and the
// play-test scripts play on the example scene.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/RunCommand.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using testing_support::runVelstrand;
using testing_support::TestWorld;

// Scans line by line with one flag: a line starting with ```json opens a block, and the next line
// starting with ``` closes and parses it. Fences count only at the very start of a line, and a
// block still open at the end of the file is dropped. If the README cannot be opened the result is
// empty, which the test's two ASSERT_FALSE checks turn into a failure.
std::vector<nlohmann::json> readmeJsonBlocks() {
    std::ifstream in(fs::path(VELSTRAND_FIXTURES_DIR) / ".." / ".." / "README.md");
    std::vector<nlohmann::json> blocks;
    std::string line, block;
    bool inBlock = false;
    while (std::getline(in, line)) {
        if (!inBlock && line.starts_with("```json")) {
            inBlock = true;
            block.clear();
        } else if (inBlock && line.starts_with("```")) {
            inBlock = false;
            blocks.push_back(nlohmann::json::parse(block));  // a malformed example fails here
        } else if (inBlock) {
            block += line + '\n';
        }
    }
    return blocks;
}

// An assets folder with the game's own folders and only the given scenes.
fs::path assetsWithScenes(const fs::path& dir, const std::vector<nlohmann::json>& scenes) {
    const fs::path game = VELSTRAND_ASSETS_DIR;
    const fs::path assets = dir / "assets";
    fs::create_directories(assets / "scenes");
    for (const auto& entry : fs::directory_iterator(game)) {
        const std::string name = entry.path().filename().string();
        // "scenes" and "build.json" are left out because this function makes its own. A link named
        // build.json would send the write below through to the game's own file.
        if (name != "scenes" && name != "build.json") fs::create_directory_symlink(entry.path(), assets / name);
    }
    nlohmann::json build = {{"scenes", nlohmann::json::array()}};
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        // The first scene is "Example", the second "Example1", the third "Example2"; the test
        // builds the same names from the index.
        const std::string name = i == 0 ? "Example" : "Example" + std::to_string(i);
        std::ofstream(assets / "scenes" / (name + ".json")) << scenes[i].dump(1);
        build["scenes"].push_back(name);
    }
    std::ofstream(assets / "build.json") << build.dump();
    return assets;
}

TEST(ReadmeExamplesTest, EveryJsonExampleRunsAsWritten) {
    std::vector<nlohmann::json> scenes, scripts;
    // Each block is moved out of the temporary list, which the range-for keeps alive until the
    // loop ends. A block of another shape is reported and the sorting goes on, so one run names
    // every such block.
    for (auto& b : readmeJsonBlocks()) {
        if (b.is_object() && b.contains("objects")) scenes.push_back(std::move(b));
        else if (b.is_array()) scripts.push_back(std::move(b));
        else ADD_FAILURE() << "a README example that is neither a scene nor a script: " << b.dump();
    }
    // Without these two checks an empty list would let the loops below pass with nothing run.
    ASSERT_FALSE(scenes.empty()) << "the README shows a scene";
    ASSERT_FALSE(scripts.empty()) << "the README shows a play-test script";

    const fs::path dir = TestWorld::makeTempDir("velstrand-readme");
    const fs::path assets = assetsWithScenes(dir, scenes);
    const std::string common = "--headless --assets " + assets.string() + " --data-dir " + (dir / "data").string();
    // Starts at 1 because the script runs below play scene 0.
    for (std::size_t i = 1; i < scenes.size(); ++i) {
        const auto r = runVelstrand(common + " --max-seconds 1 --scene Example" + std::to_string(i));
        EXPECT_EQ(r.exitCode, 0) << r.output;
    }
    // The scripts play on the first scene example, named as a file the way a new user may type it.
    for (std::size_t i = 0; i < scripts.size(); ++i) {
        const fs::path script = dir / ("script" + std::to_string(i) + ".json");
        std::ofstream(script) << scripts[i].dump();
        const auto r = runVelstrand(common + " --max-seconds 4 --scene Example.json --script " + script.string() +
                                    " --report " + (dir / "r.json").string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        for (const auto& action : scripts[i]) {
            // The trailing " on " or " = " ends the name, so a line for "loadIndex" cannot stand
            // in for a missing "load".
            const std::string what =
                action.contains("method")
                    ? action["component"].get<std::string>() + "." + action["method"].get<std::string>() + " on "
                    : action["component"].get<std::string>() + "." + action["field"].get<std::string>() + " = ";
            EXPECT_NE(r.output.find("Script: " + what), std::string::npos) << "not applied: " << action.dump() << "\n"
                                                                           << r.output;
        }
        EXPECT_EQ(r.output.find("Script warning"), std::string::npos) << r.output;
        std::ifstream in(dir / "r.json");
        EXPECT_EQ(nlohmann::json::parse(in)["scene"], "Example");
    }
    fs::remove_all(dir);
}

}  // namespace
