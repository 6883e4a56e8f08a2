// Level selection and the progress file, on the game's own "LevelSelection" scene and button template.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/level/GameManager.h"
#include "game/level/PrefKeys.h"
#include "game/menus/UIManager.h"
#include "game/progression/LevelData.h"
#include "game/progression/LevelManager.h"
#include "game/progression/Levels.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/core/ReportFields.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace {

using game::LevelData;
using game::LevelManager;
using testing_support::TestWorld;

// Drives LevelManager through its own scene, its progress file and the preferences. A test may
// write a LevelData first; open() loads the selection, where the manager reads the file, and win()
// records a level and lets the scene reload. Results are then read from the file, the manager and
// the buttons. LevelManager::ins outlives scene loads and keeps its progress in memory, so a test
// that rewrites the file for a second start has to reset it before open(). Levels count from 1,
// their entries in Stars and Levels from 0.
class LevelManagerTest : public ::testing::Test {
protected:
    TestWorld t{TestWorld::Options::game()};

    std::filesystem::path file() const { return t.dataDir() / "LevelData.dat"; }

    // The lists are written at whatever length they are given, so a test can store an older or
    // empty table. `first` true makes the next start discard the progress. A failed write ends
    // this helper and not the calling test.
    void writeProgress(std::vector<int> stars, std::vector<bool> levels, bool first = false) {
        LevelData d;
        d.Stars = std::move(stars);
        d.Levels = std::move(levels);
        d.IsGameStartedFirstTime = first;
        ASSERT_TRUE(engine::Paths::writeFileAtomically(file(), d.serialize()));
    }
    LevelData readProgress() const {
        // A function that returns a value cannot use ASSERT_*, so a missing or unusable file is
        // reported and an empty LevelData comes back; callers that index Stars depend on the file
        // being there.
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
    LevelManager& manager() {
        EXPECT_TRUE(LevelManager::ins);
        return *LevelManager::ins;
    }
    game::selection::Levels& button(int n) {
        auto* o = t->find("Canvas/Grid/" + std::to_string(n));
        EXPECT_NE(o, nullptr) << "no button " << n;
        return *o->getComponent<game::selection::Levels>();
    }
    static int starsShown(const game::selection::Levels& b) {
        int n = 0;
        for (const auto& s : b.Stars) n += s->activeSelf() ? 1 : 0;
        return n;
    }
    /// Records a win of level `n` as the next-level action does, and lets the scene reload.
    void win(int n) {
        // LevelCompleted receives only the stars and takes the level number from this preference,
        // so it has to be set first.
        t->prefs().setInt(game::keys::kComplete, n);
        manager().LevelCompleted(3);
        t.step(3);
    }

    static std::vector<bool> unlockedUpTo(int last, int total = 10) {
        std::vector<bool> v(static_cast<std::size_t>(total), false);
        // unlockedUpTo(2) gives two true flags and eight false ones; `last` must not exceed
        // `total`, as the index is not checked.
        for (int i = 0; i < last; ++i) v[static_cast<std::size_t>(i)] = true;
        return v;
    }
};

TEST_F(LevelManagerTest, FirstStartUnlocksLevelOneAndWritesTheFile) {
    ASSERT_FALSE(std::filesystem::exists(file()));
    open();
    EXPECT_EQ(manager().currentLevel, 1);
    EXPECT_EQ(manager().Levels, unlockedUpTo(1));
    EXPECT_EQ(manager().Stars, std::vector<int>(10, 0));

    const LevelData d = readProgress();
    // The flag has to be cleared in the file, or the next start would take it for a first one
    // again and drop the progress.
    EXPECT_FALSE(d.IsGameStartedFirstTime);
    EXPECT_EQ(d.Levels, unlockedUpTo(1));

    game::selection::Levels& first = button(1);
    EXPECT_TRUE(first.Unlock);
    EXPECT_TRUE(first.btn->interactable);
    EXPECT_FALSE(first.LockIcon->activeSelf());
    EXPECT_TRUE(first.CurrentLevel->activeSelf());
    EXPECT_TRUE(first.LevelNo->object().activeSelf());
    game::selection::Levels& second = button(2);
    EXPECT_FALSE(second.Unlock);
    EXPECT_FALSE(second.btn->interactable);
    EXPECT_TRUE(second.LockIcon->activeSelf());
    EXPECT_FALSE(second.CurrentLevel->activeSelf());
}

TEST_F(LevelManagerTest, WinningLevelOneOfTenUnlocksLevelTwoWithThreeStars) {
    open();
    // Kept to compare after the reload: the manager of the first visit must still be the one in
    // charge.
    LevelManager* first = LevelManager::ins.get();
    win(1);
    EXPECT_EQ(LevelManager::ins.get(), first) << "the reloaded scene's manager removes itself";
    EXPECT_EQ(t->activeScene().name, "LevelSelection");

    const LevelData d = readProgress();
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

TEST_F(LevelManagerTest, AButtonReadsTheEntryBeforeItsNumber) {
    // Entry 2 holds 2 stars and its neighbours 3 and 0, so button 3 reading one entry too early or
    // too late would show a wrong count. Four unlocked flags make level 4 the current one.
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

TEST_F(LevelManagerTest, AReplayRestoresThreeStarsAndUnlocksNothingNew) {
    // Level 2 goes from one star to three. Level 3 is already open, so the flags stay as they are
    // and the current level remains 5 instead of falling back to 3.
    writeProgress({3, 1, 3, 3, 0, 0, 0, 0, 0, 0}, unlockedUpTo(5));
    open();
    win(2);
    const LevelData d = readProgress();
    EXPECT_EQ(d.Stars[1], 3);
    EXPECT_EQ(d.Levels, unlockedUpTo(5));
    EXPECT_EQ(manager().currentLevel, 5);
}

TEST_F(LevelManagerTest, AnyWonLevelRecordsItsStarsKeepingTheBestAndUnlockingStopsAtTheLast) {
    struct Case {
        int won;
        int star;
        int storedStars;
        int expectStars;
    };
    // Level 10 is the last: its win records its stars; once all are unlocked replays still count.
    const Case cases[] = {{10, 3, 0, 3}, {4, 3, 1, 3}, {6, 1, 3, 3}, {10, 2, 3, 3}};
    // The better of stored and won stars is kept: level 4 rises from 1 to 3, while level 6, won
    // with 1, stays at 3.
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.won) + " won with " + std::to_string(c.star));
        std::vector<int> stars(10, 3);
        stars[static_cast<std::size_t>(c.won - 1)] = c.storedStars;
        writeProgress(stars, unlockedUpTo(10));
        // Without this the manager of the previous round would live on with its own progress and
        // the new file would not be read.
        LevelManager::ins.reset();
        open();
        t->prefs().setInt(game::keys::kComplete, c.won);
        manager().LevelCompleted(c.star);
        t.step(3);
        stars[static_cast<std::size_t>(c.won - 1)] = c.expectStars;
        EXPECT_EQ(readProgress().Stars, stars);
        EXPECT_EQ(readProgress().Levels, unlockedUpTo(10)) << "nothing past the last level";
        EXPECT_EQ(manager().currentLevel, 10);
    }
    // The last level reached for the first time (all ten unlocked by winning level 9) records its stars too.
    writeProgress({3, 3, 3, 3, 3, 3, 3, 3, 0, 0}, unlockedUpTo(9));
    LevelManager::ins.reset();
    open();
    // Level 9 has to be won first, since that is what unlocks level 10; the second win then fills
    // entry 9 and has nothing further to unlock.
    win(9);
    win(10);
    EXPECT_EQ(readProgress().Stars, std::vector<int>(10, 3));
    EXPECT_EQ(starsShown(button(9)), 3);
}

TEST_F(LevelManagerTest, ACompletionOfALevelOutsideTheTableIsNotRecorded) {
    open();
    // Taken after open(), which has written fresh progress, so the comparison is byte for byte
    // against a real file. The numbers tried lie just outside levels 1 to 10.
    const auto before = engine::Paths::readFile(file());
    for (int n : {0, -1, 11}) {
        win(n);
        EXPECT_EQ(engine::Paths::readFile(file()), before) << "Complete = " << n;
        EXPECT_TRUE(t.log().containsSubstring("cannot be recorded as completed")) << n;
    }
}

/// The `.corrupt-<n>` files kept beside a save file, with their content.
std::vector<std::string> keptAside(const std::filesystem::path& file) {
    std::vector<std::string> kept;
    // Counts up from 1 and stops at the first missing number, so entry 0 is the file ending in 1
    // and anything after a gap is not returned.
    for (int n = 1;; ++n) {
        std::filesystem::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        if (!std::filesystem::exists(aside)) return kept;
        kept.push_back(engine::Paths::readFile(aside).value_or(""));
    }
}

TEST_F(LevelManagerTest, AFileThatCannotBeUsedIsKeptAsideWithOneLineAndFreshProgressStarts) {
    LevelData good;
    good.Stars = std::vector<int>(10, 3);
    good.Levels = unlockedUpTo(10);
    const std::string whole = good.serialize();
    std::string damaged = whole;
    damaged[0] = static_cast<char>(damaged[0] ^ 0x5a);  // the header record's type byte
    const auto player = engine::Paths::readFile(testing_support::fixture("data/mono-PlayerData.bin"));
    // Cut short, one damaged byte, another class's file, not a save file, and one too large to read.
    const std::vector<std::string> contents = {whole.substr(0, whole.size() - 3), damaged, *player,
                                               std::string("not a save file"), std::string(70 * 1024, 'x')};
    std::vector<std::string> expectedAside;
    for (const std::string& content : contents) {
        SCOPED_TRACE(content.size());
        // Makes sure the sample is truly rejected; one that still parsed would be loaded as
        // progress and test nothing here.
        ASSERT_FALSE(LevelData::deserialize(content));
        ASSERT_TRUE(engine::Paths::writeFileAtomically(file(), content));
        t.log().clear();
        LevelManager::ins.reset();
        t->loadSceneNow("LevelSelection");
        t.step(2);
        EXPECT_EQ(manager().currentLevel, 1);
        EXPECT_EQ(readProgress().Levels, unlockedUpTo(1)) << "fresh progress is written in its place";
        // The list grows with each round, so the comparison also catches a later file overwriting
        // one kept earlier.
        expectedAside.push_back(content);
        EXPECT_EQ(keptAside(file()), expectedAside) << "the unreadable file is kept whole, beside the earlier ones";
        int lines = 0;
        for (const std::string& line : t.log().lines()) {
            // All three phrases must be in the same line, and the number is that of the file kept
            // in this round; the comparison adds 1 or 0.
            lines += line.find("LevelData.dat cannot be used") != std::string::npos &&
                     line.find(".corrupt-" + std::to_string(expectedAside.size())) != std::string::npos &&
                     line.find("fresh progress starts with level 1 open") != std::string::npos;
        }
        EXPECT_EQ(lines, 1);
    }
    // The log was cleared at the start of the last round, so this line can only belong to the
    // oversized text, 70 * 1024 = 71680 bytes.
    EXPECT_TRUE(t.log().containsSubstring("is more than a save file holds, so it was not read); it is kept as"));
}

TEST_F(LevelManagerTest, AFileThatUnlocksNoLevelCountsAsNoProgress) {
    // Both files can be read, unlike the damaged ones above, so they are replaced without a copy
    // being kept; the log tells the empty list from the one with ten false flags.
    for (const std::vector<bool>& levels : {std::vector<bool>{}, std::vector<bool>(10, false)}) {
        SCOPED_TRACE(levels.size());
        writeProgress(levels.empty() ? std::vector<int>{} : std::vector<int>(10, 0), levels);
        t.log().clear();
        LevelManager::ins.reset();
        open();
        EXPECT_EQ(manager().currentLevel, 1);
        EXPECT_TRUE(button(1).Unlock);
        EXPECT_TRUE(button(1).btn->interactable);
        EXPECT_EQ(readProgress().Levels, unlockedUpTo(1));
        EXPECT_TRUE(t.log().containsSubstring(levels.empty() ? "unlocks no level (its unlock flags are null or empty)"
                                                             : "unlocks no level (its unlock flags are all false)"));
        EXPECT_TRUE(keptAside(file()).empty()) << "nothing in it to keep";
    }
}

TEST_F(LevelManagerTest, BackAndResetWorkOnEveryVisitOfTheSelection) {
    writeProgress({3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, unlockedUpTo(2));
    open();
    win(2);  // the selection loads again: its own manager removes itself, its buttons stay bound to it
    ASSERT_EQ(t->activeScene().name, "LevelSelection");
    // Presses a button only when it and its parents are active, as a player could not reach it
    // otherwise.
    auto press = [&](const std::string& path) {
        engine::SceneObject* o = t->findByPath(path);
        EXPECT_NE(o, nullptr) << path;
        EXPECT_TRUE(o && o->activeInHierarchy()) << path << " is not shown";
        if (o && o->activeInHierarchy()) o->getComponent<engine::ui::Button>()->press();
    };
    press("Canvas/BackButton");
    t.step(2);
    EXPECT_EQ(t->activeScene().name, "MainMenu") << "Back leaves the selection";

    t->loadSceneNow("LevelSelection");
    t.step(2);
    // win(2) above opened level 3, so there is progress to lose when Reset is first declined and
    // then confirmed.
    ASSERT_EQ(readProgress().Levels, unlockedUpTo(3));
    press("Canvas/ResetButton");
    t.step(1);
    EXPECT_TRUE(t->findByPath("Canvas/ResetPrompt")->activeSelf()) << "Reset asks first";
    EXPECT_EQ(readProgress().Levels, unlockedUpTo(3)) << "nothing is reset before the answer";
    press("Canvas/ResetPrompt/Dialog/ResetNo");
    t.step(1);
    EXPECT_FALSE(t->findByPath("Canvas/ResetPrompt")->activeSelf());
    EXPECT_EQ(readProgress().Levels, unlockedUpTo(3)) << "declined";

    press("Canvas/ResetButton");
    t.step(1);
    press("Canvas/ResetPrompt/Dialog/ResetYes");
    t.step(3);
    EXPECT_EQ(readProgress().Levels, unlockedUpTo(1));
    EXPECT_EQ(readProgress().Stars, std::vector<int>(10, 0));
    EXPECT_EQ(manager().currentLevel, 1);
    EXPECT_FALSE(t.log().containsSubstring("was not called")) << "every bound call reached the live manager";
}

TEST_F(LevelManagerTest, ASkippedLevelIsRecordedAndTheNextOneStarts) {
    writeProgress({3, 3, 0, 0, 0, 0, 0, 0, 0, 0}, unlockedUpTo(3));
    open();
    // Level 3 is started from its button and failed; its skip video completes.
    ASSERT_TRUE(button(3).btn->press());
    t.step(1);
    // The manager from the selection scene lives through this load, which is how the skip raised
    // in the game scene still gets recorded.
    t->loadSceneNow("MainScene");
    t.step(3);
    ASSERT_TRUE(game::GameManager::ins);
    game::UIManager::skipLevel.raise();
    t.step(1);
    EXPECT_EQ(t->activeScene().name, "Loading") << "on to the next level, not back into the failed one";
    // The next level is started, so both preferences move on from 3 to 4, while the record itself
    // goes to level 3, entry 2.
    EXPECT_EQ(t->prefs().getInt(game::keys::kCurrentLevel), 4);
    EXPECT_EQ(t->prefs().getInt(game::keys::kComplete), 4);
    EXPECT_EQ(readProgress().Stars[2], 3);
    EXPECT_EQ(readProgress().Levels, unlockedUpTo(4));

    // The last level has no next one: the skip records it and returns to the selection.
    t->prefs().setInt(game::keys::kComplete, 10);
    manager().LevelSkipped(3);
    t.step(2);
    EXPECT_EQ(t->activeScene().name, "LevelSelection");
    EXPECT_EQ(readProgress().Stars[9], 3);
}

TEST_F(LevelManagerTest, ResetStoresTheFirstTimeFlagAndTheNextStartRebuildsFreshProgress) {
    writeProgress({3, 3, 0, 0, 0, 0, 0, 0, 0, 0}, unlockedUpTo(3));
    open();
    manager().Reset();
    // Has to be read before the next steps, because the reload rewrites the file with the flag
    // cleared.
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

TEST_F(LevelManagerTest, AnOlderFileWithFewerLevelsKeepsItsProgress) {
    // Three entries against ten levels: the missing ones are filled in as locked, so the last open
    // level, 3, is the current one.
    writeProgress({3, 3, 0}, {true, true, true});
    open();
    EXPECT_EQ(manager().currentLevel, 3);
    EXPECT_EQ(manager().Levels.size(), 10u);
    EXPECT_FALSE(button(10).Unlock);
    EXPECT_EQ(starsShown(button(2)), 3);
}

TEST_F(LevelManagerTest, PlayWritesTheLevelAndLoadsTheLoadingScene) {
    writeProgress(std::vector<int>(10, 0), unlockedUpTo(3));
    open();
    ASSERT_TRUE(button(3).btn->press());
    // Pressed before the scene changes, so the preferences read below also show that the refused
    // press did not replace 3 with 4.
    EXPECT_FALSE(button(4).btn->press()) << "a locked level cannot be chosen";
    t.step(1);
    EXPECT_EQ(t->prefs().getInt(game::keys::kCurrentLevel), 3);
    EXPECT_EQ(t->prefs().getInt(game::keys::kComplete), 3);
    EXPECT_EQ(t->activeScene().name, "Loading");
    EXPECT_TRUE(LevelManager::ins) << "the manager lives on for the next-level action";
}

TEST_F(LevelManagerTest, TheReportedProgressIsWhatTheFileHolds) {
    open();
    win(1);
    nlohmann::json report;
    engine::fillReport(report, t.world());
    EXPECT_EQ(report["progress"]["current_level"], 2);
    EXPECT_EQ(report["progress"]["stars"][0], 3);
    EXPECT_EQ(report["progress"]["saved"], true);

    // The file changed behind the game's back: the report says what the next start will find.
    writeProgress({3, 3, 0, 0, 0, 0, 0, 0, 0, 0}, unlockedUpTo(3));
    report = {};
    // The report compares memory with the file: the manager still holds two open levels and the
    // file three, so the level comes from the file and `saved` turns false.
    engine::fillReport(report, t.world());
    EXPECT_EQ(report["progress"]["current_level"], 3);
    EXPECT_EQ(report["progress"]["saved"], false);

    // A save that fails (a folder in the file's place) leaves the won level in memory only.
    std::filesystem::remove(file());
    std::filesystem::create_directory(file());
    win(2);
    EXPECT_FALSE(manager().lastSaveSucceeded());
    report = {};
    engine::fillReport(report, t.world());
    EXPECT_EQ(report["progress"]["saved"], false);
    std::filesystem::remove(file());
}

}  // namespace
