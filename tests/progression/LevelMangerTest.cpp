// Level selection and the progress file, on the game's own "LevelSelection" scene and button template.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "level/PrefKeys.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/LevelData.h"
#include "progression/LevelManger.h"
#include "progression/Levels.h"
#include "support/TestWorld.h"

namespace {

using game::LevelData;
using game::LevelManger;
using testing_support::TestWorld;

// The tests put a LevelData.dat in the data directory or leave it out, load the LevelSelection
// scene so that LevelManger::ins takes its state from that file, and compare the manager's fields,
// the file read back and the buttons on the canvas. A seeded file has to be written before open(),
// and manager() and button() need the scene to be loaded. A win goes through a stored preference,
// the manager and a scene reload, so button references taken before it should be fetched again
// afterwards.
class LevelMangerTest : public ::testing::Test {
protected:
    TestWorld t{TestWorld::Options::game()};

    std::filesystem::path file() const { return t.dataDir() / "LevelData.dat"; }

    // ASSERT_TRUE needs a function returning void. A failed write is recorded and leaves this
    // helper, while the calling test carries on.
    void writeProgress(std::vector<int> stars, std::vector<bool> levels, bool first = false) {
        LevelData d;
        d.Stars = std::move(stars);
        d.Levels = std::move(levels);
        d.IsGameStartedFirstTime = first;
        ASSERT_TRUE(engine::Paths::writeFileAtomically(file(), d.serialize()));
    }
    // The fallbacks turn a missing or unreadable file into recorded failures plus a default
    // LevelData, instead of a dereference of an empty optional.
    LevelData readProgress() const {
        auto bytes = engine::Paths::readFile(file());
        EXPECT_TRUE(bytes) << "no progress file";
        auto d = LevelData::deserialize(bytes.value_or(""));
        EXPECT_TRUE(d) << "the progress file does not hold a LevelData";
        return d.value_or(LevelData{});
    }

    void open() {
        t->loadSceneNow("LevelSelection");
        t.step(2);
    }
    // Looked up again on each call, because a test may reset ins and load the scene anew.
    LevelManger& manager() {
        EXPECT_TRUE(LevelManger::ins);
        return *LevelManger::ins;
    }
    // Buttons are found by their level number, counted from 1, while the Stars and Levels vectors
    // count from 0: button 3 shows entry 2.
    game::selection::Levels& button(int n) {
        auto* o = t->find("Canvas/Grid/" + std::to_string(n));
        EXPECT_NE(o, nullptr) << "no button " << n;
        return *o->getComponent<game::selection::Levels>();
    }
    // Counts the star objects that are switched on; stars that are present but inactive do not
    // count.
    static int starsShown(const game::selection::Levels& b) {
        int n = 0;
        for (const auto& s : b.Stars) n += s->activeSelf() ? 1 : 0;
        return n;
    }
    /// Records a win of level `n` as the next-level action does, and lets the scene reload.
    void win(int n) {
        // The preference has to be set first: LevelCompleted receives just the star count and
        // takes the level number from kComplete.
        t->prefs().setInt(game::keys::kComplete, n);
        manager().LevelCompleted(3);
        t.step(3);
    }

    // `last` is a level number, so entries 0 to last - 1 become true: unlockedUpTo(2) gives two
    // true entries and eight false ones. It must not exceed `total`.
    static std::vector<bool> unlockedUpTo(int last, int total = 10) {
        std::vector<bool> v(static_cast<std::size_t>(total), false);
        for (int i = 0; i < last; ++i) v[static_cast<std::size_t>(i)] = true;
        return v;
    }
};

TEST_F(LevelMangerTest, FirstStartUnlocksLevelOneAndWritesTheFile) {
    ASSERT_FALSE(std::filesystem::exists(file()));
    open();
    EXPECT_EQ(manager().currentLevel, 1);
    EXPECT_EQ(manager().Levels, unlockedUpTo(1));
    EXPECT_EQ(manager().Stars, std::vector<int>(10, 0));

    const LevelData d = readProgress();
    EXPECT_FALSE(d.IsGameStartedFirstTime);
    EXPECT_EQ(d.Levels, unlockedUpTo(1));

    game::selection::Levels& first = button(1);
    EXPECT_TRUE(first.Unlock);
    EXPECT_TRUE(first.btn->interactable);
    EXPECT_FALSE(first.LockIcon->activeSelf());
    // The current-level marker sits on the highest unlocked level, which is level 1 on a fresh
    // start.
    EXPECT_TRUE(first.CurrentLevel->activeSelf());
    EXPECT_TRUE(first.LevelNo->object().activeSelf());
    game::selection::Levels& second = button(2);
    EXPECT_FALSE(second.Unlock);
    EXPECT_FALSE(second.btn->interactable);
    EXPECT_TRUE(second.LockIcon->activeSelf());
    EXPECT_FALSE(second.CurrentLevel->activeSelf());
}

TEST_F(LevelMangerTest, WinningLevelOneOfTenUnlocksLevelTwoWithThreeStars) {
    open();
    // Kept for an identity comparison after the reload: the same address shows that the first
    // manager survived, not that an equal one replaced it.
    LevelManger* first = LevelManger::ins.get();
    win(1);
    EXPECT_EQ(LevelManger::ins.get(), first) << "the reloaded scene's manager removes itself";
    EXPECT_EQ(t->activeScene().name, "LevelSelection");

    const LevelData d = readProgress();
    // Level 1 owns entry 0, so its win writes Stars[0] and unlocks Levels[1], and the current
    // level moves from 1 to 2.
    EXPECT_EQ(d.Levels, unlockedUpTo(2));
    EXPECT_EQ(d.Stars[0], 3);
    EXPECT_EQ(manager().currentLevel, 2);
    EXPECT_EQ(starsShown(button(1)), 3);
    for (const auto& star : button(1).Stars) {
        // The font has no star glyph: a star is a picture.
        const auto* image = star->getComponent<engine::ui::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_NE(image->sprite, nullptr);
        EXPECT_EQ(star->getComponent<engine::ui::Text>(), nullptr);
    }
    EXPECT_FALSE(button(1).CurrentLevel->activeSelf());
    EXPECT_TRUE(button(2).CurrentLevel->activeSelf());
    EXPECT_TRUE(button(2).Unlock);
}

TEST_F(LevelMangerTest, AButtonReadsTheEntryBeforeItsNumber) {
    // The star counts around entry 2 differ from it (3 before, 0 after), so an index that is off
    // by one would show the wrong number on button 3.
    writeProgress({3, 3, 2, 0, 0, 0, 0, 0, 0, 0}, unlockedUpTo(4));
    open();
    EXPECT_EQ(manager().currentLevel, 4);
    game::selection::Levels& third = button(3);
    EXPECT_TRUE(third.Unlock);
    EXPECT_EQ(starsShown(third), 2);
    EXPECT_FALSE(third.CurrentLevel->activeSelf());
    EXPECT_EQ(third.LevelNo->text, "3");
    EXPECT_TRUE(button(4).CurrentLevel->activeSelf());
    EXPECT_FALSE(button(5).Unlock);
}

TEST_F(LevelMangerTest, AReplayRestoresThreeStarsAndUnlocksNothingNew) {
    // Level 2 starts with one star and level 3 is already open. The win raises entry 1 from 1 to
    // 3, and the current level stays 5 instead of falling back to 3.
    writeProgress({3, 1, 3, 3, 0, 0, 0, 0, 0, 0}, unlockedUpTo(5));
    open();
    win(2);
    const LevelData d = readProgress();
    EXPECT_EQ(d.Stars[1], 3);
    EXPECT_EQ(d.Levels, unlockedUpTo(5));
    EXPECT_EQ(manager().currentLevel, 5);
}

TEST_F(LevelMangerTest, OnceEveryLevelIsUnlockedNothingMoreIsRecorded) {
    std::vector<int> stars(10, 3);
    // These two low counts leave room for a change: if the win of level 4 were recorded, entry 3
    // would go from 1 to 3.
    stars[9] = 0;
    stars[3] = 1;
    writeProgress(stars, unlockedUpTo(10));
    open();
    // The raw bytes are compared, so a rewrite that altered any field would show up.
    const auto before = engine::Paths::readFile(file());
    win(10);
    win(4);
    EXPECT_EQ(engine::Paths::readFile(file()), before);
    EXPECT_EQ(manager().Stars, stars);
}

TEST_F(LevelMangerTest, ACompletionOfALevelOutsideTheTableIsNotRecorded) {
    open();
    const auto before = engine::Paths::readFile(file());
    // The values lie at both ends of a ten-entry table. 0 and -1 have no entry, 11 is past the
    // end, and 10 has entry 9 but no following level to unlock.
    for (int n : {0, -1, 10, 11}) {
        win(n);
        EXPECT_EQ(engine::Paths::readFile(file()), before) << "Complete = " << n;
        EXPECT_TRUE(t.log().containsSubstring("cannot be recorded as completed")) << n;
    }
}

TEST_F(LevelMangerTest, AForeignOrBrokenFileIsTreatedAsMissing) {
    LevelData good;
    good.Stars = std::vector<int>(10, 3);
    good.Levels = unlockedUpTo(10);
    const std::string whole = good.serialize();
    const auto player = engine::Paths::readFile(testing_support::fixture("data/mono-PlayerData.bin"));
    // Three kinds of bad content: a valid record cut short by three bytes, a complete record of
    // another class, and plain text.
    for (const std::string& content : {whole.substr(0, whole.size() - 3), *player, std::string("not a save file")}) {
        ASSERT_TRUE(engine::Paths::writeFileAtomically(file(), content));
        // A living manager outlasts a scene load and the newcomer removes itself, so without this
        // reset the new file content would not be read.
        LevelManger::ins.reset();
        t->loadSceneNow("LevelSelection");
        t.step(2);
        EXPECT_EQ(manager().currentLevel, 1);
        EXPECT_EQ(readProgress().Levels, unlockedUpTo(1)) << "fresh progress is written in its place";
    }
}

TEST_F(LevelMangerTest, ResetStoresTheFirstTimeFlagAndTheNextStartRebuildsFreshProgress) {
    writeProgress({3, 3, 0, 0, 0, 0, 0, 0, 0, 0}, unlockedUpTo(3));
    open();
    manager().Reset();
    // Checked before the steps below, because the reload clears the flag again.
    EXPECT_TRUE(readProgress().IsGameStartedFirstTime);
    EXPECT_EQ(manager().currentLevel, 1);
    t.step(3);  // the scene reloads; its manager reads the flag and writes fresh progress
    const LevelData d = readProgress();
    EXPECT_FALSE(d.IsGameStartedFirstTime);
    EXPECT_EQ(d.Levels, unlockedUpTo(1));
    EXPECT_EQ(d.Stars, std::vector<int>(10, 0));
    EXPECT_TRUE(button(1).CurrentLevel->activeSelf());
    EXPECT_FALSE(button(2).Unlock);
}

TEST_F(LevelMangerTest, AnOlderFileWithFewerLevelsKeepsItsProgress) {
    // Three stored entries grow to ten: the three unlocked levels keep their stars and the added
    // ones start locked, so the current level is 3.
    writeProgress({3, 3, 0}, {true, true, true});
    open();
    EXPECT_EQ(manager().currentLevel, 3);
    EXPECT_EQ(manager().Levels.size(), 10u);
    EXPECT_FALSE(button(10).Unlock);
    EXPECT_EQ(starsShown(button(2)), 3);
}

TEST_F(LevelMangerTest, PlayWritesTheLevelAndLoadsTheLoadingScene) {
    writeProgress(std::vector<int>(10, 0), unlockedUpTo(3));
    open();
    // press() reports whether the button took the click. The scene change shows after the next
    // step.
    ASSERT_TRUE(button(3).btn->press());
    EXPECT_FALSE(button(4).btn->press()) << "a locked level cannot be chosen";
    t.step(1);
    EXPECT_EQ(t->prefs().getInt(game::keys::kCurrentLevel), 3);
    // Play stores the level in kComplete as well, which is where LevelCompleted later looks for
    // the level that was won.
    EXPECT_EQ(t->prefs().getInt(game::keys::kComplete), 3);
    EXPECT_EQ(t->activeScene().name, "Loading");
    EXPECT_TRUE(LevelManger::ins) << "the manager lives on for the next-level action";
}

}  // namespace
