// The player profile: "player.dat", its not-found line and defaults, and the texts on screen.

#include <filesystem>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "game/progression/Player.h"
#include "game/progression/PlayerData.h"
#include "game/progression/SaveSystem.h"
#include "platform/core/Paths.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;

// The tests change a Player's fields, pass them through SaveSystem to player.dat and back, and
// check the fields, the two on-screen texts, the log and the file itself. SetUp wires the texts to
// the player before any step, because the player copies its values into them during a step. A load
// that finds no usable profile leaves the fields as they were, so several tests put in a marker
// value first and expect to see it again.
class PlayerProfileTest : public ::testing::Test {
protected:
    TestWorld t;
    game::Player* player = nullptr;
    engine::ui::Text* level = nullptr;
    engine::ui::Text* stamina = nullptr;

    void SetUp() override {
        level = t.makeWith<engine::ui::Text>("Level");
        stamina = t.makeWith<engine::ui::Text>("Stamina");
        player = t.makeWith<game::Player>("Profile");
        player->txtLevel = level;
        player->txtStamina = stamina;
    }
    std::filesystem::path file() const { return t.dataDir() / "player.dat"; }
};

TEST_F(PlayerProfileTest, LoadingBeforeAnySaveLogsThePathAndKeepsTheDefaults) {
    player->LoadPalyer();
    EXPECT_TRUE(t.log().contains("Save file not found in " + file().string()));
    EXPECT_EQ(game::SaveSystem::path, file().string());
    EXPECT_EQ(player->level, 3);
    EXPECT_EQ(player->health, 40);
    EXPECT_EQ(player->xp, 10);
    EXPECT_EQ(player->stamina, 50.f);
    // The labels follow the fields on the next step, not at the moment of loading.
    t.step();
    EXPECT_EQ(level->text, "3");
    EXPECT_EQ(stamina->text, "50");
}

TEST_F(PlayerProfileTest, SaveChangeLoadRestoresTheSavedValues) {
    // Stamina is saved as 50 + 1 + 0.5 = 51.5 and then drops by 60 to -8.5. Halves are exact in a
    // float, so plain equality works here.
    player->Changestamina(1);
    player->stamina += 0.5f;
    player->SavePlayer();
    ASSERT_TRUE(std::filesystem::exists(file()));
    player->ChangeLevel(2);
    player->ChangeHealth(-50);
    player->ChangeXp(5);
    player->Changestamina(-60);
    EXPECT_EQ(player->health, -10) << "nothing is clamped";
    EXPECT_EQ(player->stamina, -8.5f);
    player->LoadPalyer();
    EXPECT_EQ(player->level, 3);
    EXPECT_EQ(player->health, 40);
    EXPECT_EQ(player->xp, 10);
    EXPECT_EQ(player->stamina, 51.5f);
    t.step();
    EXPECT_EQ(stamina->text, "51.5");
}

TEST_F(PlayerProfileTest, AProfileOfAnotherClassLoadsAsNone) {
    // This local holds the fixture's bytes and hides the text member of the same name.
    auto level = engine::Paths::readFile(testing_support::fixture("data/mono-LevelData.bin"));
    ASSERT_TRUE(engine::Paths::writeFileAtomically(file(), *level));
    // 7 is not the default of 3, so a load that fell back to the defaults would be noticed.
    player->level = 7;
    EXPECT_FALSE(game::SaveSystem::LoadPlayer());
    player->LoadPalyer();
    EXPECT_EQ(player->level, 7);
}

TEST_F(PlayerProfileTest, AFailedSaveIsReportedAndLeavesWhatWasThere) {
    // A directory at the target path makes the write fail without any need for special
    // permissions.
    std::filesystem::create_directories(file());  // something that is not a file sits where the profile goes
    EXPECT_FALSE(game::SaveSystem::SavePlayer(*player));
    EXPECT_TRUE(std::filesystem::is_directory(file()));
}

TEST_F(PlayerProfileTest, ADamagedProfileIsKeptAsideWithOneLineAndLoadKeepsTheShownValues) {
    player->SavePlayer();
    std::string bytes = *engine::Paths::readFile(file());
    // The first case loses its second half; the second keeps its length and has a different first
    // byte.
    for (const std::string& damaged : {bytes.substr(0, bytes.size() / 2), std::string(1, '\x5a') + bytes.substr(1)}) {
        SCOPED_TRACE(damaged.size());
        ASSERT_TRUE(engine::Paths::writeFileAtomically(file(), damaged));
        player->level = 9;
        // Cleared in each round, so that the line count below covers this load alone.
        t.log().clear();
        player->LoadPalyer();
        EXPECT_EQ(player->level, 9);
        std::filesystem::path aside = file();
        // The suffix is appended to the full name, giving "player.dat.corrupt-1" beside the
        // original.
        aside += ".corrupt-1";
        EXPECT_EQ(engine::Paths::readFile(aside), damaged) << "the damaged file is kept whole";
        EXPECT_FALSE(std::filesystem::exists(file()));
        int lines = 0;
        // The comparison adds 1 for a line that contains the text and 0 otherwise; exactly one is
        // expected per load.
        for (const std::string& line : t.log().lines())
            lines += line.find("player.dat cannot be used") != std::string::npos;
        EXPECT_EQ(lines, 1);
        EXPECT_TRUE(t.log().containsSubstring("it is kept as " + aside.string()));
        // The load moved the damaged file away, so this save writes to a free path.
        player->SavePlayer();
        EXPECT_TRUE(game::SaveSystem::LoadPlayer()) << "the next save starts a good file";
        // Removed so that the next round can expect the number 1 again.
        std::filesystem::remove(aside);
    }
}

TEST_F(PlayerProfileTest, ValuesAtTheEndsOfTheirRangeSaturateInsteadOfWrapping) {
    player->xp = std::numeric_limits<int>::max();
    player->SavePlayer();
    // Zeroed so that the maximum seen after the load must have come from the file.
    player->xp = 0;
    player->LoadPalyer();
    player->ChangeXp(10);
    EXPECT_EQ(player->xp, std::numeric_limits<int>::max());
    player->SavePlayer();
    EXPECT_EQ(game::SaveSystem::LoadPlayer()->xp, std::numeric_limits<int>::max()) << "the saved value did not wrap";
    // Five above the minimum, minus 50, would pass the lower end by 45, so the result stops at the
    // minimum.
    player->health = std::numeric_limits<int>::min() + 5;
    player->ChangeHealth(-50);
    EXPECT_EQ(player->health, std::numeric_limits<int>::min());
    // One below the maximum plus 1 lands exactly on the limit. The following -2 then counts down
    // from there as usual, so a saturated value is not stuck.
    player->level = std::numeric_limits<int>::max() - 1;
    player->ChangeLevel(1);
    EXPECT_EQ(player->level, std::numeric_limits<int>::max());
    player->ChangeLevel(-2);
    EXPECT_EQ(player->level, std::numeric_limits<int>::max() - 2);
}

}  // namespace
