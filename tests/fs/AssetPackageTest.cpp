// The file layer: the assets folder and the app package (the zip archive the build packs from it) answer
// the same bytes for every file, a damaged package fails with a clear error instead of a crash, and a
// scene runs from the package as it does from the folder.

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/fs/AssetFolder.h"
#include "platform/fs/AssetPackage.h"
#include "support/RunCommand.h"
#include "support/TestWorld.h"

namespace {

using engine::AssetSource;
using engine::fs::AssetPackage;
using testing_support::TestWorld;

// Both paths come from the build. The package must be packed from the same state of the folder,
// since the tests compare the two file by file.
const std::filesystem::path kAssets = VELSTRAND_ASSETS_DIR;
const std::filesystem::path kPackage = VELSTRAND_ASSETS_PACKAGE;

// Gives an empty string when the package cannot be read, which the size check in the damage test
// catches.
std::string packageBytes() { return engine::Paths::readFile(kPackage).value_or(""); }

TEST(AssetPath, NormalizesAndRefusesPathsThatLeaveTheRoot) {
    // normalize gets no root, so it judges the text alone: "scenes/../../x" is refused because it
    // climbs two levels from a depth of one. A backslash is refused, not turned into a slash. "."
    // is refused like the empty string, as no name is left of it.
    const struct {
        const char* given;
        const char* expected;  // null: refused
    } cases[] = {
        {"scenes/MainMenu.json", "scenes/MainMenu.json"},
        {"./scenes//MainMenu.json", "scenes/MainMenu.json"},
        {"scenes/./x/", "scenes/x"},
        {"", nullptr},
        {"/etc/passwd", nullptr},
        {"../assets/build.json", nullptr},
        {"scenes/../../x", nullptr},
        {"scenes\\MainMenu.json", nullptr},
        {".", nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> got = AssetSource::normalize(c.given);
        if (c.expected) {
            EXPECT_EQ(got.value_or("(refused)"), c.expected) << c.given;
        } else {
            EXPECT_FALSE(got) << c.given;
        }
    }
}

TEST(AssetPackageTest, EveryFileOfTheFolderReadsTheSameFromThePackage) {
    engine::setLogToStderr(false);
    const AssetPackage package(kPackage);
    const engine::fs::AssetFolder folder(kAssets);
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets)) {
        if (!entry.is_regular_file()) continue;
        // generic_string writes forward slashes on any platform, the form the package expects;
        // normalize refuses a backslash.
        const std::string relative = std::filesystem::relative(entry.path(), kAssets).generic_string();
        ASSERT_TRUE(package.exists(relative)) << relative;
        const std::optional<std::string> packed = package.read(relative);
        ASSERT_TRUE(packed) << relative;
        EXPECT_EQ(*packed, folder.read(relative).value_or("(unreadable)")) << relative;
        ++files;
    }
    // The walk shows that the package has each file of the folder; equal counts show that it has
    // no others.
    EXPECT_EQ(package.fileCount(), files);
    EXPECT_FALSE(package.exists("scenes")) << "a folder is not a file";
    EXPECT_FALSE(package.exists("scenes/NoSuchScene.json"));
    EXPECT_FALSE(package.read("../velstrand-assets.zip"));
    EXPECT_EQ(package.describe("scenes/MainMenu.json"), kPackage.string() + ":scenes/MainMenu.json");
}

TEST(AssetPackageTest, ADamagedPackageIsRefusedWithItsFaultAndADamagedEntryReadsAsNone) {
    engine::LogCapture log;
    const std::string good = packageBytes();
    // Half of the archive must still be long enough to get past the too-short check, so that the
    // two cut cases reach the faults they name.
    ASSERT_GT(good.size(), 1000u);
    // A zip archive ends with a record that gives the place of its directory. The front half loses
    // that record. The back half keeps it, but with an offset counted from the old start: in
    // 100,000 bytes with the directory at 98,000, the remaining 50,000 cannot contain that place.
    const struct {
        const char* name;
        std::string bytes;
        const char* fault;
    } refused[] = {
        {"empty", "", "too short for a zip archive"},
        {"not a zip", std::string(4096, 'x'), "no end-of-directory record"},
        {"cut in half", good.substr(0, good.size() / 2), "no end-of-directory record"},
        {"directory cut off", good.substr(good.size() / 2), "the directory lies outside the archive"},
    };
    for (const auto& c : refused) {
        try {
            AssetPackage p(c.bytes, c.name);
            ADD_FAILURE() << c.name << " was taken for a package";
        } catch (const engine::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << c.name << ": " << e.what();
        }
    }

    // A flipped byte inside one deflated entry: the package opens, that entry fails its check, others read.
    const std::string name = "scenes/MainMenu.json";
    const std::string text = engine::Paths::readFile(kAssets / name).value_or("");
    const std::size_t header = good.find(name);  // the first copy of the name is in the entry's local header
    ASSERT_NE(header, std::string::npos);
    std::string damaged = good;
    // In a local header the name is followed by an optional extra field and then the data, so with
    // a short extra field 40 bytes past the name falls in the compressed bytes and leaves the
    // header intact. XOR with a nonzero value is sure to change the byte.
    damaged[header + name.size() + 40] ^= 0x55;
    const AssetPackage p(damaged, "damaged.zip");
    EXPECT_FALSE(p.read(name));
    EXPECT_TRUE(log.containsSubstring("App package damaged.zip: 'scenes/MainMenu.json' cannot be read"));
    EXPECT_EQ(p.read("build.json"), engine::Paths::readFile(kAssets / "build.json"));
}

TEST(AssetPackageTest, AWorldRunsTheMainMenuFromThePackage) {
    TestWorld::Options o = TestWorld::Options::game();
    // assetsDir takes the archive's path in place of a folder.
    o.assetsDir = kPackage;
    TestWorld tw(o);
    EXPECT_EQ(tw->buildList().front(), "MainMenu");
    tw->loadSceneNow("MainMenu");
    tw.step(30);
    EXPECT_EQ(tw->activeScene().name, "MainMenu");
    EXPECT_TRUE(tw->lastLoadError().empty()) << tw->lastLoadError();
    EXPECT_NE(tw->find("Showcase"), nullptr);
    EXPECT_NE(tw->find("UIManager"), nullptr) << "the template the scene creates, read from the package too";
}

TEST(AssetPackageTest, ALevelPlayedFromThePackageEndsAsFromTheFolder) {
    const auto dir = TestWorld::makeTempDir("velstrand-package-run");
    const std::string script = testing_support::fixture("level/kills.json").string();
    // Runs the level in a separate process with its own data directory, so nothing saved by the
    // folder run can affect the package run. A report that is not valid JSON gives a discarded
    // value, not a parse exception.
    auto play = [&](const std::string& assets, const std::string& tag) {
        const auto report = dir / (tag + ".json");
        const auto r = testing_support::runVelstrand("--headless --level 1 --max-seconds 8 --assets " + assets +
                                                     " --data-dir " + (dir / tag).string() + " --script " + script +
                                                     " --report " + report.string());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::ifstream in(report);
        return nlohmann::json::parse(in, nullptr, false);
    };
    const nlohmann::json fromFolder = play(kAssets.string(), "folder");
    const nlohmann::json fromPackage = play(kPackage.string(), "package");
    EXPECT_EQ(fromPackage["outcome"], "success");
    // Equal frames as well as equal score and progress show that both runs went the same way, not
    // merely to the same outcome.
    for (const char* field : {"scene", "outcome", "score", "targets_left", "progress", "frames"}) {
        EXPECT_EQ(fromPackage[field], fromFolder[field]) << field;
    }
    const auto missing = testing_support::runVelstrand("--headless --assets " + (dir / "none.zip").string());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("no assets folder or package here"), std::string::npos) << missing.output;
    std::filesystem::remove_all(dir);
}

}  // namespace
