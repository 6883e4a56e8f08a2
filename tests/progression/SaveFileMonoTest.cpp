// The two progress files against Mono's binary formatter: it reads what we write, we read what it writes.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/level/PrefKeys.h"
#include "game/progression/LevelData.h"
#include "game/progression/LevelManager.h"
#include "game/progression/Player.h"
#include "game/progression/PlayerData.h"
#include "game/progression/SaveSystem.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "support/MonoPeer.h"
#include "support/TestWorld.h"

namespace {

using testing_support::MonoPeer;
using testing_support::TestWorld;

// These tests pass save files between the game and a helper process running Mono, in both
// directions, for LevelData and PlayerData. What the game writes is compared with the one-line
// text that MonoPeer::read prints, and what Mono writes is loaded through the game's own readers
// and finally through the level selection scene. SetUp requires the peer first, so without Mono
// the test bodies do not run.
class SaveFileMonoTest : public ::testing::Test {
protected:
    void SetUp() override { VELSTRAND_REQUIRE_MONO_PEER(); }
    TestWorld t{TestWorld::Options::game()};

    std::string q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }
};

TEST_F(SaveFileMonoTest, MonoReadsTheFilesTheGameWrites) {
    t->loadSceneNow("LevelSelection");
    t.step(2);
    t->prefs().setInt(game::keys::kComplete, 1);
    game::LevelManager::ins->LevelCompleted(3);
    // No step is needed before reading: LevelCompleted and Reset both write the file during the
    // call.
    EXPECT_EQ(
        MonoPeer::read(t.dataDir() / "LevelData.dat"),
        "LevelData Stars=[3,0,0,0,0,0,0,0,0,0] highScore=0 Levels=[1,1,0,0,0,0,0,0,0,0] IsGameStartedFirstTime=0");
    // Reset undoes the win above: stars back to zero, level 1 alone unlocked, and the first-time
    // flag set to 1.
    game::LevelManager::ins->Reset();
    EXPECT_EQ(
        MonoPeer::read(t.dataDir() / "LevelData.dat"),
        "LevelData Stars=[0,0,0,0,0,0,0,0,0,0] highScore=0 Levels=[1,0,0,0,0,0,0,0,0,0] IsGameStartedFirstTime=1");

    auto* player = t.makeWith<game::Player>("Profile");
    // Experience goes from its default 10 to 7, and level 3 and health 40 are left at their
    // defaults, so the line shows changed and unchanged fields together.
    player->ChangeXp(-3);
    player->stamina = 50.5f;
    ASSERT_TRUE(game::SaveSystem::SavePlayer(*player));
    EXPECT_EQ(MonoPeer::read(t.dataDir() / "player.dat"), "PlayerData level=3 health=40 xp=7 stamina=50.5");
}

TEST_F(SaveFileMonoTest, TheGameReadsTheFilesMonoWrites) {
    const auto dir = t.dataDir();
    // `args` lists stars, high score, levels and the first-time flag in that order, and the other
    // members hold what the game should read from them.
    struct Case {
        std::string args;
        std::vector<int> stars;
        int highScore;
        std::vector<bool> levels;
        bool first;
    };
    // A null array and an empty one both arrive as an empty vector. The quotes in '' make the
    // shell pass an empty argument instead of dropping it.
    for (const Case& c : std::vector<Case>{{"3,3,1 7 1,1,1 0", {3, 3, 1}, 7, {true, true, true}, false},
                                           {"null 0 null 1", {}, 0, {}, true},
                                           {"'' -5 '' 0", {}, -5, {}, false}}) {
        ASSERT_EQ(MonoPeer::run("write-level " + q(dir / "l.dat") + " " + c.args).exitCode, 0) << c.args;
        const auto d = game::LevelData::deserialize(*engine::Paths::readFile(dir / "l.dat"));
        ASSERT_TRUE(d) << c.args;
        EXPECT_EQ(d->Stars, c.stars) << c.args;
        EXPECT_EQ(d->highScore, c.highScore) << c.args;
        EXPECT_EQ(d->Levels, c.levels) << c.args;
        EXPECT_EQ(d->IsGameStartedFirstTime, c.first) << c.args;
    }

    ASSERT_EQ(MonoPeer::run("write-player " + q(dir / "player.dat") + " 12 -4 900 0.1").exitCode, 0);
    const auto p = game::SaveSystem::LoadPlayer();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->level, 12);
    EXPECT_EQ(p->health, -4);
    EXPECT_EQ(p->xp, 900);
    // 0.1 has no exact binary form, so equality with 0.1f shows that the same single-precision
    // value came through.
    EXPECT_EQ(p->stamina, 0.1f);

    // Overwrites the file that has just loaded correctly, so the refusal below is due to its
    // content and not to the path.
    ASSERT_EQ(MonoPeer::run("write-foreign " + q(dir / "player.dat")).exitCode, 0);
    EXPECT_FALSE(game::SaveSystem::LoadPlayer()) << "a record of another class";

    // A progress file from Mono is the game's progress.
    ASSERT_EQ(MonoPeer::run("write-level " + q(dir / "LevelData.dat") + " 3,3,3,0,0,0,0,0,0,0 0 1,1,1,1,0,0,0,0,0,0 0")
                  .exitCode,
              0);
    // The scene is loaded after Mono has written the file, so the manager starts from it: four
    // unlocked levels make level 4 the current one.
    t->loadSceneNow("LevelSelection");
    t.step(2);
    EXPECT_EQ(game::LevelManager::ins->currentLevel, 4);
}

// Run as a program of its own with no Mono on its PATH: under CI=true the interop test fails (a skip
// would count as a pass), elsewhere it is skipped.
TEST(MonoPeerRequirementTest, AMissingPeerFailsTheInteropTestUnderCiAndSkipsItElsewhere) {
    // The child runs this same binary with the variable set, and this check keeps it from starting
    // children of its own.
    if (std::getenv("VELSTRAND_MONO_REQUIREMENT_CHILD")) GTEST_SKIP() << "the child run checks the interop test only";
    // On Linux this link names the running executable. The absolute path still works in the child,
    // whose PATH leads nowhere.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string run = " VELSTRAND_MONO_REQUIREMENT_CHILD=1 PATH=/nonexistent '" + self +
                            "' --gtest_filter=SaveFileMonoTest.MonoReadsTheFilesTheGameWrites";
    const testing_support::RunResult ci = testing_support::runCommand("env CI=true" + run);
    EXPECT_NE(ci.exitCode, 0) << ci.output;
    EXPECT_NE(ci.output.find("CI=true needs the Mono peer: Mono is not installed"), std::string::npos) << ci.output;
    // `-u CI` removes an inherited CI variable, so this half gives the same result when the suite
    // itself runs under CI.
    const testing_support::RunResult local = testing_support::runCommand("env -u CI" + run);
    EXPECT_EQ(local.exitCode, 0) << local.output;
    // A skipped run exits with 0 just as a passed one does, so the output has to tell them apart.
    EXPECT_NE(local.output.find("[  SKIPPED ]"), std::string::npos) << local.output;
}

}  // namespace
