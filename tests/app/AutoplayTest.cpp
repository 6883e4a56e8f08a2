// The autoplay bot picks the form the remaining targets need — by keys and clicks, or by the touch
// screen alone — and the same seed plays the same run. (Every level won: tests/levels.)

#include <fstream>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/RunCommand.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunResult;
using testing_support::runVelstrand;
using testing_support::TestWorld;

nlohmann::json readJson(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

// The game's assets with the level table of MainScene changed by `edit` (the levels' own content is
// untouched): a level that starts in the wrong form, or one with jets on top of its ground targets.
fs::path assetsWithLevels(const fs::path& dir, const std::function<void(nlohmann::json& levels)>& edit) {
    const fs::path game = VELSTRAND_ASSETS_DIR;
    const fs::path assets = dir / "assets";
    fs::create_directories(assets / "scenes");
    for (const auto& entry : fs::directory_iterator(game)) {
        if (entry.path().filename() != "scenes")
            fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(game / "scenes")) {
        if (entry.path().filename() != "MainScene.json")
            fs::create_symlink(entry.path(), assets / "scenes" / entry.path().filename());
    }
    nlohmann::json scene = readJson(game / "scenes" / "MainScene.json");
    bool edited = false;
    for (auto& o : scene["objects"]) {
        if (o.value("name", "") != "GameManager") continue;
        for (auto& c : o["components"]) {
            if (c.value("type", "") != "GameManager") continue;
            edit(c["levels"]);
            edited = true;
        }
    }
    EXPECT_TRUE(edited) << "MainScene has no GameManager with a level table";
    std::ofstream(assets / "scenes" / "MainScene.json") << scene.dump(1);
    return assets;
}

nlohmann::json playLevel(const fs::path& dir, int level, const std::string& extra) {
    const fs::path report = dir / "report.json";
    const RunResult r =
        runVelstrand("--headless --autoplay --seed 7 --max-seconds 600 --level " + std::to_string(level) + " " + extra +
                     " --data-dir " + (dir / "data").string() + " --report " + report.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return readJson(report);
}

int groundTargets(const nlohmann::json& l) {
    return l.value("RoboTargets", 0) + l.value("CarTargets", 0) + l.value("TankTargets", 0);
}

// The first level of the table that `fits`, as an index; -1 when none does.
int firstLevel(const nlohmann::json& levels, const std::function<bool(const nlohmann::json&)>& fits) {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (fits(levels[i])) return static_cast<int>(i);
    }
    return -1;
}

// A level of the table changed so that the bot must change form: `edit` picks the level (answering its
// index) and changes it; what the bot must end in is told by the edited level.
struct FormCase {
    const char* name;
    std::function<int(nlohmann::json& levels)> edit;
    int switches;
    int landings;
    const char* uses;  // "power" or "boost": a kind the level makes the bot use
};
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }

class AutoplayFormTest : public ::testing::TestWithParam<FormCase> {
protected:
    fs::path dir = TestWorld::makeTempDir("velstrand-autoplay-form");
    void TearDown() override { fs::remove_all(dir); }
};

TEST_P(AutoplayFormTest, TheBotTakesTheFormTheRemainingTargetsNeed) {
    const FormCase& c = GetParam();
    int level = -1;
    int endForm = -1;
    const fs::path assets = assetsWithLevels(dir, [&](nlohmann::json& levels) {
        level = c.edit(levels);
        if (level < 0) return;
        const nlohmann::json& l = levels[static_cast<std::size_t>(level)];
        endForm = l.value("JetTargets", 0) > 0 ? 2 : l.value("RoboTargets", 0) > 0 ? 0 : 1;
    });
    ASSERT_GE(level, 0) << "the level table has no level to build this case from";
    for (const char* hands : {"", "--touch"}) {
        SCOPED_TRACE(*hands ? "touch" : "keys");
        const auto r = playLevel(dir, level + 1, std::string(hands) + " --assets " + assets.string());
        EXPECT_EQ(r["outcome"], "success") << r.dump(2);
        for (const char* kind : {"robots", "cars", "tanks", "jets"})
            EXPECT_LE(r["targets_left"][kind].get<int>(), 0) << kind;
        EXPECT_EQ(r["form"], endForm);
        EXPECT_EQ(r["bot"]["switch"], c.switches);
        EXPECT_EQ(r["bot"]["land"], c.landings);
        EXPECT_GE(r["bot"][c.uses].get<int>(), 1) << c.uses;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, AutoplayFormTest,
    ::testing::Values(
        // Ground targets only, starting in the jet: it comes down low enough to transform and lands as
        // the robot (robots to fight) or the car.
        FormCase{"GroundTargetsFromTheJet",
                 [](nlohmann::json& levels) {
                     const int i = firstLevel(levels, [](const nlohmann::json& l) {
                         return groundTargets(l) > 0 && l.value("JetTargets", 0) == 0 && l.value("RoboTargets", 0) > 0;
                     });
                     if (i >= 0) levels[static_cast<std::size_t>(i)]["playerNo"] = 2;
                     return i;
                 },
                 1, 1, "power"},
        // Jets only, starting as the robot: it takes off through the jet's switch button.
        FormCase{"JetsFromTheRobot",
                 [](nlohmann::json& levels) {
                     const int i = firstLevel(levels, [](const nlohmann::json& l) {
                         return groundTargets(l) == 0 && l.value("JetTargets", 0) > 0;
                     });
                     if (i >= 0) levels[static_cast<std::size_t>(i)]["playerNo"] = 0;
                     return i;
                 },
                 1, 0, "boost"},
        // A ground level started in the car with a jet level's jets on top: the ground targets first,
        // then into the air for the jets.
        FormCase{"GroundTargetsThenJets",
                 [](nlohmann::json& levels) {
                     const int g = firstLevel(levels, [](const nlohmann::json& l) {
                         return groundTargets(l) > 0 && l.value("JetTargets", 0) == 0 && l.value("playerNo", 0) == 1;
                     });
                     const int j = firstLevel(levels, [](const nlohmann::json& l) {
                         return groundTargets(l) == 0 && l.value("JetTargets", 0) > 0 && l.contains("item");
                     });
                     if (g < 0 || j < 0) return -1;
                     nlohmann::json& ground = levels[static_cast<std::size_t>(g)];
                     const nlohmann::json& jets = levels[static_cast<std::size_t>(j)];
                     ground["JetTargets"] = jets["JetTargets"];
                     ground["hasEvent"] = true;
                     if (!ground.contains("EventLevelStart")) ground["EventLevelStart"] = nlohmann::json::array();
                     ground["EventLevelStart"].push_back(
                         {{"target", jets["item"]["ref"]}, {"method", "setActive"}, {"arg", true}});
                     if (jets.value("hasEvent", false)) {
                         for (const auto& e : jets.value("EventLevelStart", nlohmann::json::array()))
                             ground["EventLevelStart"].push_back(e);
                     }
                     return g;
                 },
                 1, 0, "boost"}),
    [](const ::testing::TestParamInfo<FormCase>& i) { return std::string(i.param.name); });

TEST(AutoplayRepeatTest, TheSameSeedPlaysTheSameRun) {
    const fs::path dir = TestWorld::makeTempDir("velstrand-autoplay-twice");
    for (const char* hands : {"", "--touch"}) {
        nlohmann::json reports[2];
        for (int i = 0; i < 2; ++i) {
            const fs::path report = dir / ("r" + std::to_string(i) + ".json");
            const RunResult r = runVelstrand(
                std::string("--headless --autoplay --seed 3 --max-seconds 600 --level 1 ") + hands + " --data-dir " +
                (dir / ("d" + std::to_string(i))).string() + " --report " + report.string());
            ASSERT_EQ(r.exitCode, 0) << r.output;
            reports[i] = readJson(report);
            fs::remove_all(dir / ("d" + std::to_string(i)));
        }
        for (const char* field : {"frames", "state_hash", "outcome", "score", "health", "bot", "targets_left"}) {
            EXPECT_EQ(reports[0][field], reports[1][field]) << field << ' ' << hands;
        }
    }
    fs::remove_all(dir);
}

}  // namespace
