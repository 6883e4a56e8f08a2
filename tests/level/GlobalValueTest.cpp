/*
 * Checks the static accessors of GlobalValue against a real preference store on disk: called
 * without an argument they read a number under a fixed key, with one they write it. The fixture
 * directs them to its own store through useStore, a setting shared by the whole process, so it
 * must be cleared before that store is destroyed. The world tests clear it first, to reach the
 * current world's store or, with no world, the plain defaults. The last test needs no store and
 * checks how indexed keys are spelled.
 */
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/level/GlobalValue.h"
#include "game/level/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/World.h"
#include "support/TestWorld.h"

namespace {

using game::GlobalValue;

class GlobalValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        m_dir = testing_support::TestWorld::makeTempDir("velstrand-globalvalue");
        prefs = std::make_unique<engine::Prefs>(m_dir / "prefs.sqlite");
        GlobalValue::useStore(prefs.get());
    }
    // The order matters: the accessors let go of the store, then the store is closed, then its
    // folder is deleted. With the error code, a failed delete does not throw.
    void TearDown() override {
        GlobalValue::useStore(nullptr);
        prefs.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // The accessors hold only a raw pointer to this store, so a test that replaces it must call
    // useStore again.
    std::unique_ptr<engine::Prefs> prefs;

private:
    std::filesystem::path m_dir;
};

TEST_F(GlobalValueTest, EmptyStoreAnswersFirstRunValues) {
    EXPECT_EQ(GlobalValue::CurrentLevel(), 1);
    EXPECT_EQ(GlobalValue::PlayerId(), 0);
    EXPECT_EQ(GlobalValue::TotalCoins(), 0);
    EXPECT_EQ(GlobalValue::WeaponId(), 0);
    EXPECT_EQ(GlobalValue::KickAtk(), 0);
    EXPECT_EQ(GlobalValue::ShootAtk(), 0);
    for (std::string_view key : {game::keys::kScore, game::keys::kSetTexture, game::keys::kComplete}) {
        // getInt gives 0 for a missing key, so hasKey is needed to show that nothing was stored.
        EXPECT_EQ(prefs->getInt(key), 0) << key;
        EXPECT_FALSE(prefs->hasKey(key)) << key;
    }
    EXPECT_FALSE(prefs->hasKey(GlobalValue::LevelNo)) << "a read does not create the key";
}

TEST_F(GlobalValueTest, PropertiesStoreUnderTheirKeyTexts) {
    struct Case {
        const char* keyText;
        // Each property is a pair of overloads under one name; the pointer type of the field picks
        // the writer here and the reader below.
        void (*set)(int);
        int (*get)();
    };
    // The texts are written out here on purpose: they are what players' stores already hold.
    const Case cases[] = {
        {"coins", &GlobalValue::TotalCoins, &GlobalValue::TotalCoins},
        {"PlayerIndex", &GlobalValue::PlayerId, &GlobalValue::PlayerId},
        {"CurrentLevel", &GlobalValue::CurrentLevel, &GlobalValue::CurrentLevel},
        {"WeaponIndex", &GlobalValue::WeaponId, &GlobalValue::WeaponId},
        {"KickAtk", &GlobalValue::KickAtk, &GlobalValue::KickAtk},
        {"ProjectileAtk", &GlobalValue::ShootAtk, &GlobalValue::ShootAtk},
    };
    int value = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyText);
        // Every case gets its own number, so a mixed-up key would show: coins is written as 41,
        // then 141 is put in the store directly and must come back through the reader. The -1
        // default marks a missing key.
        c.set(++value);
        EXPECT_EQ(prefs->getInt(c.keyText, -1), value);
        prefs->setInt(c.keyText, value + 100);
        EXPECT_EQ(c.get(), value + 100);
    }
}

TEST_F(GlobalValueTest, LiteralCurrentLevelWriteIsWhatThePropertyReads) {
    prefs->setInt("CurrentLevel", 7);
    EXPECT_EQ(GlobalValue::CurrentLevel(), 7);
    prefs->setString("CurrentLevel", "8");  // a text under the key is not a level number
    // The answer is the first-run value 1, neither 8 parsed from the text nor the earlier 7.
    EXPECT_EQ(GlobalValue::CurrentLevel(), 1);
}

TEST_F(GlobalValueTest, KeyCaseMatters) {
    prefs->setInt("Coins", 5);
    EXPECT_EQ(GlobalValue::TotalCoins(), 0);
    GlobalValue::TotalCoins(12);
    EXPECT_EQ(prefs->getInt("Coins"), 5);
    EXPECT_EQ(prefs->getInt("coins"), 12);
}

TEST_F(GlobalValueTest, ValuesReachTheStoreFile) {
    GlobalValue::CurrentLevel(3);
    GlobalValue::PlayerId(2);
    // A copy, because the store that reports the path is about to be destroyed.
    const std::filesystem::path file = prefs->file();
    GlobalValue::useStore(nullptr);
    // The new store is built before the assignment destroys the old one, so for a moment both
    // exist on the same file.
    prefs = std::make_unique<engine::Prefs>(file);
    GlobalValue::useStore(prefs.get());
    EXPECT_EQ(GlobalValue::CurrentLevel(), 3);
    EXPECT_EQ(GlobalValue::PlayerId(), 2);
}

TEST(GlobalValueWorldTest, UsesTheWorldsStoreWhenNoneIsSet) {
    GlobalValue::useStore(nullptr);
    testing_support::TestWorld world;
    GlobalValue::CurrentLevel(4);
    EXPECT_EQ(world->prefs().getInt("CurrentLevel"), 4);
    world->prefs().setInt("PlayerIndex", 6);
    EXPECT_EQ(GlobalValue::PlayerId(), 6);
}

TEST(GlobalValueWorldTest, WithoutAWorldReadsAnswerDefaultsAndSay) {
    GlobalValue::useStore(nullptr);
    ASSERT_EQ(engine::World::current(), nullptr);
    // Starts after the setup, so the count covers just the read and the write below, which
    // together log two lines.
    engine::LogCapture log;
    EXPECT_EQ(GlobalValue::CurrentLevel(), 1);
    GlobalValue::TotalCoins(3);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(PrefKeysTest, IndexedKeysAppendThePlainDecimalIndex) {
    using namespace game::keys;
    const struct {
        std::string_view prefix;
        int index;
        const char* expected;
    } cases[] = {
        {kIdPrefix, 0, "ID_0"},
        {kIdPrefix, 11, "ID_11"},
        {kStoreLinkPrefix, 3, "storeLink3"},
        {kImgLinkPrefix, 10, "imgLink10"},
        {kImageNamePrefix, 2, "ImageName_2"},
        {kImageClickPrefix, 105, "Imageclick_105"},
        {kIdPrefix, 2147483647, "ID_2147483647"},
    };
    // The prefix brings its own separator, if it has one: "ID_" with 11 gives "ID_11", "storeLink"
    // with 3 gives "storeLink3". The index gets no padding, up to the largest 32-bit int.
    for (const auto& c : cases) EXPECT_EQ(indexedKey(c.prefix, c.index), c.expected);
}

}  // namespace
