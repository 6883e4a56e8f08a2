/*
 * Checks that settings and save files survive closing, killed processes, damaged bytes and failed
 * writes, and that folders are chosen in the right order. Both suites run on one fixture that
 * gives each test a fresh temporary folder, so what a test finds on disk comes from its own steps.
 * The store tests write through one Prefs instance, close or kill it, and read through another,
 * which proves the values came from the file. Captured log lines are checked along with the
 * results, because a recovery has to report itself once and normal work has to stay silent.
 */
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/core/World.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::Paths;
using engine::Prefs;

// Both suites use this class under an alias. The names PrefsTest and PathsTest only group the
// tests; setup and teardown are the same for both.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        engine::setLogToStderr(false);
        dir = testing_support::TestWorld::makeTempDir("velstrand-prefs");
        store = dir / "prefs.sqlite";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // A directory is listed in no particular order, so the names are sorted before they are
    // compared with a fixed list.
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The fallback text keeps a missing file apart from an empty one when contents are compared.
    static std::string bytesOf(const fs::path& file) { return Paths::readFile(file).value_or("<missing>"); }

    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // bytes are in the file on return.
    static void writeBytes(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path dir;
    fs::path store;
};

// ---------------------------------------------------------------- Prefs

using PrefsTest = TempFolder;

TEST_F(PrefsTest, ValuesSurviveReopen) {
    engine::LogCapture log;
    {
        // The inner scope closes this instance before the store is opened again.
        Prefs prefs(store);
        EXPECT_TRUE(prefs.isPersistent());
        prefs.setInt("Score", 120);
        prefs.setInt("Score", 450);  // the later write wins
        // The smallest int is spelled as a subtraction because 2147483648 does not fit an int
        // literal.
        prefs.setInt("negative", -2147483647 - 1);
        prefs.setFloat("MusicVolume", 0.7f);
        prefs.setString("ID_0", "ca-app-pub-1234");
        prefs.setInt("gone", 1);
        prefs.deleteKey("gone");
    }
    Prefs reopened(store);
    EXPECT_EQ(reopened.getInt("Score"), 450);
    EXPECT_EQ(reopened.getInt("negative"), -2147483647 - 1);
    // Compared exactly on purpose: a float must come back bit for bit, not merely close.
    EXPECT_EQ(reopened.getFloat("MusicVolume"), 0.7f);
    EXPECT_EQ(reopened.getString("ID_0"), "ca-app-pub-1234");
    EXPECT_FALSE(reopened.hasKey("gone"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PrefsTest, KilledWriterKeepsEverythingItWrote) {
    constexpr int kKeys = 50;
    // The writer runs in a child process so that it can be killed without taking the test runner
    // along.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No destructor, no close: the process dies with the store open right after its last write.
        auto* prefs = new Prefs(store);
        // Writes k0 = 0 up to k49 = 147. Afterwards k7 is overwritten and k8 deleted, so the last
        // change to a key has to survive as well as the first.
        for (int i = 0; i < kKeys; ++i) prefs->setInt("k" + std::to_string(i), i * 3);
        prefs->setString("last", "written before the kill");
        prefs->setInt("k7", -7);
        prefs->deleteKey("k8");
        ::kill(::getpid(), SIGKILL);
        ::_exit(3);  // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Rules out a child that ended some other way, in which case the checks below would say
    // nothing about a kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with status " << status;

    engine::LogCapture log;
    Prefs prefs(store);
    for (int i = 0; i < kKeys; ++i) {
        if (i == 7 || i == 8) continue;
        // The default of -1 differs from every expected value, so a lost k0, whose value is 0, is
        // noticed too.
        EXPECT_EQ(prefs.getInt("k" + std::to_string(i), -1), i * 3) << "key k" << i;
    }
    EXPECT_EQ(prefs.getInt("k7"), -7);
    EXPECT_FALSE(prefs.hasKey("k8"));
    EXPECT_EQ(prefs.getString("last"), "written before the kill");
    EXPECT_TRUE(log.lines().empty()) << "a store left by a killed process is not damaged";
}

// The data folder may be a few dozen KiB shared with the logs: the store, open or closed, is its file
// and one journal that does not grow with the number of writes.
TEST_F(PrefsTest, TheStoreKeepsToItsFileAndOneSmallJournal) {
    // Sums the sizes of all files in the folder, so the journal counts against the limit as well.
    const auto footprint = [&] {
        std::uintmax_t bytes = 0;
        for (const auto& e : fs::directory_iterator(dir)) bytes += fs::file_size(e.path());
        return bytes;
    };
    const std::vector<std::string> storeFiles{"prefs.sqlite", "prefs.sqlite-journal"};
    Prefs prefs(store);
    ASSERT_TRUE(prefs.isPersistent());
    // Eight rounds rewrite the same 30 keys, 240 float writes in all. The data hardly grows, so a
    // footprint that rose with the number of writes would show.
    for (int round = 0; round < 8; ++round) {
        for (int i = 0; i < 30; ++i) prefs.setFloat("setting" + std::to_string(i), static_cast<float>(round * i));
        prefs.setString("name", std::string(static_cast<std::size_t>(round), 'n'));
    }
    EXPECT_EQ(filesInDir(), storeFiles) << "while the store is open";
    EXPECT_LE(footprint(), 32u * 1024) << "while the store is open";
    EXPECT_TRUE(prefs.flush());
    // The values alone come to 20000 bytes, more than the 16 KiB the journal may keep, and
    // deleteAll then removes them all in one go.
    for (int i = 0; i < 200; ++i) prefs.setString("bulk" + std::to_string(i), std::string(100, 'b'));
    prefs.deleteAll();
    prefs.setInt("Score", 5);
    EXPECT_LE(fs::file_size(dir / "prefs.sqlite-journal"), 16u * 1024) << "after a bulk write the journal is cut back";
    EXPECT_EQ(filesInDir(), storeFiles);
    // The first instance is still open here, so this also shows that two can share the file.
    EXPECT_EQ(Prefs(store).getInt("Score"), 5) << "a second instance reads the same store";
}

TEST_F(PrefsTest, ReadsAnswerTheDefaultForAnotherType) {
    struct Case {
        const char* stored;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*write)(Prefs&);
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Defaults used below: int -1, float -1, text "default".
    const Case cases[] = {
        {"int", [](Prefs& p) { p.setInt("k", 7); }, 7, -1.f, "default"},
        {"float with a whole value", [](Prefs& p) { p.setFloat("k", 2.f); }, -1, 2.f, "default"},
        {"text of digits", [](Prefs& p) { p.setString("k", "12"); }, -1, -1.f, "12"},
        {"empty text", [](Prefs& p) { p.setString("k", std::string_view{}); }, -1, -1.f, ""},
        {"text replaced by an int",
         [](Prefs& p) {
             // The second write changes the type under the same key; the old text must not remain
             // readable beside the new int.
             p.setString("k", "x");
             p.setInt("k", 0);
         },
         0, -1.f, "default"},
        {"int replaced by a text",
         [](Prefs& p) {
             p.setInt("k", 5);
             p.setString("k", "5");
         },
         -1, -1.f, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs prefs(store);
        // All cases share one store file, so the key left by the previous case is removed first.
        prefs.deleteAll();
        c.write(prefs);
        // The key exists whatever its type; only the typed read falls back to its default.
        EXPECT_TRUE(prefs.hasKey("k"));
        EXPECT_EQ(prefs.getInt("k", -1), c.asInt);
        EXPECT_EQ(prefs.getFloat("k", -1.f), c.asFloat);
        EXPECT_EQ(prefs.getString("k", "default"), c.asString);
    }
}

TEST_F(PrefsTest, AbsentKeysAnswerTheirDefaults) {
    Prefs prefs(store);
    EXPECT_FALSE(prefs.hasKey("Score"));
    EXPECT_EQ(prefs.getInt("Score"), 0);
    EXPECT_EQ(prefs.getInt("CurrentLevel", 1), 1);
    EXPECT_EQ(prefs.getFloat("SFXVolume", 0.9f), 0.9f);
    // Without a default of the caller's own, an absent text reads as empty and an absent int as 0.
    EXPECT_EQ(prefs.getString("ID_3"), "");
    EXPECT_EQ(prefs.getString("ID_3", "fallback"), "fallback");
}

TEST_F(PrefsTest, KeysMatchExactly) {
    Prefs prefs(store);
    prefs.setInt("coins", 10);
    // Each of these differs from the stored key only by case, by a space or by one missing letter,
    // which a loose comparison would accept.
    for (const char* other : {"Coins", "COINS", "coins ", " coins", "coin"}) {
        EXPECT_FALSE(prefs.hasKey(other)) << other;
        EXPECT_EQ(prefs.getInt(other), 0) << other;
    }
    prefs.setInt("Coins", 3);
    EXPECT_EQ(prefs.getInt("coins"), 10);
    EXPECT_EQ(prefs.getInt("Coins"), 3);
}

TEST_F(PrefsTest, AnyBytesAreKeysAndValues) {
    // The length is given because a string built from the bare literal would end at the NUL.
    const std::string nul("a\0b", 3);
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"x'); DROP TABLE prefs; --", "'; DELETE FROM prefs; --"},
        {"", "the empty key"},
        {"empty value", ""},
        {nul, std::string("value\0with nul", 14)},
        {"Übung ✓", "日本語"},
        {"%s?1:key", "?2"},
    };
    {
        Prefs prefs(store);
        for (const auto& [k, v] : entries) prefs.setString(k, v);
    }
    Prefs prefs(store);
    // The default "absent" keeps a lost entry apart from the one whose stored value is empty.
    for (const auto& [k, v] : entries) EXPECT_EQ(prefs.getString(k, "absent"), v) << k;
    EXPECT_FALSE(prefs.hasKey("a")) << "a key is not cut at its first NUL";
    // This replaces the text stored under the empty key in the list above.
    prefs.setInt(std::string_view{}, 3);
    EXPECT_EQ(prefs.getInt(""), 3) << "a view without data is the empty key";
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
    Prefs prefs(store);
    prefs.setInt("a", 1);
    prefs.setString("b", "two");
    prefs.deleteKey("a");
    // Deleting a key that was never written must leave the other entries alone.
    prefs.deleteKey("never-written");
    EXPECT_FALSE(prefs.hasKey("a"));
    EXPECT_EQ(prefs.getString("b"), "two");
    prefs.deleteAll();
    EXPECT_FALSE(prefs.hasKey("b"));
    prefs.setInt("a", 4);  // the store keeps working after being emptied
    EXPECT_EQ(prefs.getInt("a"), 4);
}

TEST_F(PrefsTest, NotANumberIsRefused) {
    engine::LogCapture log;
    Prefs prefs(store);
    prefs.setFloat("MusicVolume", 0.5f);
    // The refused write must leave the earlier 0.5 in place rather than clear the key.
    prefs.setFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(prefs.getFloat("MusicVolume"), 0.5f);
    EXPECT_TRUE(log.contains("Prefs: \"MusicVolume\" was not saved: the value is not a number"));
}

// A valid store whose second page has been overwritten: the header is fine, the data is not.
std::string damagedStoreBytes(const fs::path& scratch) {
    {
        Prefs prefs(scratch);
        // 300 entries with 40-byte values fill more than three pages, so the overwritten range
        // lies well inside the file.
        for (int i = 0; i < 300; ++i) prefs.setString("key" + std::to_string(i), std::string(40, 'v'));
    }
    // The bytes are read after the inner scope has closed the store, so they are those of a
    // finished file.
    std::string bytes = Paths::readFile(scratch).value();
    EXPECT_GT(bytes.size(), 3 * 4096u);
    for (std::size_t i = 4096; i < 4096 + 512; ++i) bytes[i] = static_cast<char>(0xA5);
    return bytes;
}

// A whole store whose header byte `offset` is set to `value`.
std::string storeWithHeaderByte(const fs::path& scratch, std::size_t offset, char value) {
    {
        Prefs prefs(scratch);
        prefs.setInt("key1", 1);
        prefs.flush();
    }
    // Only one byte of the closed file changes, so its data pages stay whole and the header alone
    // is at fault.
    std::string bytes = Paths::readFile(scratch).value();
    bytes[offset] = value;
    return bytes;
}

TEST_F(PrefsTest, DamagedStoreIsMovedAsideAndReplaced) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"garbage bytes", std::string("this is not a database at all, just text\n") + std::string(5000, '\x7f')},
        {"damaged page", damagedStoreBytes(dir / "scratch.sqlite")},
        // The write-version byte of the header: SQLite would open such a file read-only, so every write
        // of the run (and of every later run) would fail.
        {"damaged header write version", storeWithHeaderByte(dir / "scratch-write.sqlite", 18, '\x05')},
        {"damaged header read version", storeWithHeaderByte(dir / "scratch-read.sqlite", 19, '\x05')},
    };
    // Each case has its own file name, so the store moved aside gets the suffix .corrupt-1 every
    // time.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / (std::string(c.name) + ".sqlite");
        writeBytes(file, c.bytes);
        const fs::path aside = fs::path(file.string() + ".corrupt-1");

        engine::LogCapture log;
        {
            Prefs prefs(file);
            EXPECT_TRUE(prefs.isPersistent());
            // Apart from the garbage bytes, the damaged files were made from stores holding key1.
            // Finding it would mean the old data was still in use.
            EXPECT_FALSE(prefs.hasKey("key1"));
            prefs.setInt("Score", 9);
        }
        // The whole recovery is reported in a single line that names both the damaged file and
        // where it went.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(aside.string()), std::string::npos) << log.lines()[0];
        EXPECT_EQ(bytesOf(aside), c.bytes) << "the damaged file is kept as it was";

        // Opens the replacement again to show that it was written to disk and is not only in
        // memory.
        Prefs fresh(file);
        EXPECT_EQ(fresh.getInt("Score"), 9);
        EXPECT_EQ(log.lines().size(), 1u) << "the fresh store opens quietly";
    }
}

TEST_F(PrefsTest, DamagedStoreKeepsItsJournalBesideIt) {
    {
        Prefs prefs(store);
        for (int i = 0; i < 300; ++i) prefs.setString("key" + std::to_string(i), std::string(40, 'v'));
    }
    // A writer killed with the store open leaves its journal next to the file.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The instance is never deleted, so no destructor tidies up the journal before the kill.
        auto* prefs = new Prefs(store);
        prefs->setString("key150", "changed");
        ::kill(::getpid(), SIGKILL);
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const fs::path journal = store.string() + "-journal";
    ASSERT_TRUE(fs::exists(journal));
    // The journal is copied before the store is opened again, since opening is what moves it away.
    const std::string journalBytes = bytesOf(journal);
    std::string bytes = bytesOf(store);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    // Unlike the 512 bytes damaged in the test above, this overwrites the whole second page, bytes
    // 4096 to 8191.
    for (std::size_t i = 4096; i < 2 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);  // the table's root page
    writeBytes(store, bytes);

    engine::LogCapture log;
    Prefs prefs(store);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(prefs.isPersistent());
    EXPECT_FALSE(prefs.hasKey("key150")) << "the old journal must not leak into the fresh store";
    // Comparing inside EXPECT_TRUE keeps a failure from printing the binary contents of both
    // journals.
    EXPECT_TRUE(bytesOf(store.string() + ".corrupt-1-journal") == journalBytes) << "the journal is kept with its file";
    prefs.setInt("new", 1);
    EXPECT_EQ(prefs.getInt("new"), 1);
}

TEST_F(PrefsTest, SecondDamagedStoreGetsTheNextFreeName) {
    writeBytes(store, "garbage one, long enough to be read as a header.............................");
    { Prefs prefs(store); }
    // This overwrites the fresh store that the first recovery created. The name ending in
    // corrupt-1 is now taken, so the next one has to be used and the first copy kept.
    writeBytes(store, "garbage two, long enough to be read as a header.............................");
    // The capture starts after the first recovery, so just the second one is counted.
    engine::LogCapture log;
    { Prefs prefs(store); }
    EXPECT_EQ(bytesOf(dir / "prefs.sqlite.corrupt-1").substr(0, 11), "garbage one");
    EXPECT_EQ(bytesOf(dir / "prefs.sqlite.corrupt-2").substr(0, 11), "garbage two");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("prefs.sqlite.corrupt-2"), std::string::npos);
}

TEST_F(PrefsTest, UnopenableStoreFallsBackToMemory) {
    // A file where the folder should be: no store can be created there, even by root.
    writeBytes(dir / "blocked", "x");
    // The parent of this path is a regular file, so opening fails whatever the permissions are.
    const fs::path file = dir / "blocked" / "prefs.sqlite";
    engine::LogCapture log;
    Prefs prefs(file);
    EXPECT_FALSE(prefs.isPersistent());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos);
    EXPECT_NE(log.lines()[0].find("in-memory"), std::string::npos);
    prefs.setInt("Score", 5);
    prefs.setString("name", "kept for the run");
    EXPECT_EQ(prefs.getInt("Score"), 5);
    EXPECT_EQ(prefs.getString("name"), "kept for the run");
    // The fallback is reported once, at opening; later writes to memory add no lines.
    EXPECT_EQ(log.lines().size(), 1u);
}

// ---------------------------------------------------------------- Paths

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied because the pointer from getenv may become invalid once the variable
    // changes. A null value unsets the variable, while an empty string sets it to empty.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }

private:
    // Only the pointer is kept, so the name has to outlive the object; the tests pass string
    // literals.
    const char* m_name;
    // Empty means the variable was not set before, which is different from set to an empty text.
    std::optional<std::string> m_old;
};

using PathsTest = TempFolder;

TEST_F(PathsTest, DataDirFollowsOptionThenXdgThenHome) {
    const std::string home = (dir / "home").string();
    const std::string xdg = (dir / "xdg").string();
    struct Case {
        const char* name;
        fs::path explicitDir;
        const char* xdgValue;
        fs::path expected;
    };
    // An empty path in the second column stands for no option given. The first row sets XDG too,
    // which shows that the option takes precedence.
    const Case cases[] = {
        {"option wins", dir / "given" / "deeper", xdg.c_str(), dir / "given" / "deeper"},
        {"absolute XDG", {}, xdg.c_str(), dir / "xdg" / "velstrand"},
        {"relative XDG is ignored", {}, "relative/data", dir / "home" / ".local" / "share" / "velstrand"},
        {"empty XDG", {}, "", dir / "home" / ".local" / "share" / "velstrand"},
        {"no XDG", {}, nullptr, dir / "home" / ".local" / "share" / "velstrand"},
    };
    ScopedEnv homeEnv("HOME", home.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one round, so the next case starts from the restored value.
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgValue);
        const fs::path resolved = Paths::resolveDataDir(c.explicitDir);
        EXPECT_EQ(resolved, c.expected);
        // Resolving also creates the folder, with missing parents such as the one above "deeper".
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(PathsTest, CacheDirFollowsXdgThenHomeAndNeverTheAssets) {
    const std::string home = (dir / "home").string();
    ScopedEnv homeEnv("HOME", home.c_str());
    const std::string xdgDir = (dir / "xdg").string();
    // The null entry leaves XDG_CACHE_HOME unset; like the relative path, it leads to the folder
    // under HOME.
    const std::pair<const char*, fs::path> cases[] = {
        {xdgDir.c_str(), dir / "xdg" / "velstrand"},
        {"relative/cache", dir / "home" / ".cache" / "velstrand"},
        {nullptr, dir / "home" / ".cache" / "velstrand"},
    };
    for (const auto& [xdg, expected] : cases) {
        ScopedEnv xdgEnv("XDG_CACHE_HOME", xdg);
        EXPECT_EQ(Paths::resolveCacheDir(), expected) << (xdg ? xdg : "(unset)");
    }
}

TEST_F(PathsTest, DataDirThatCannotBeCreatedIsLogged) {
    writeBytes(dir / "blocked", "x");
    engine::LogCapture log;
    // The requested path is still returned when it cannot be created; the failure shows only in
    // the log.
    EXPECT_EQ(Paths::resolveDataDir(dir / "blocked" / "data"), dir / "blocked" / "data");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("--data-dir"), std::string::npos);
}

TEST_F(PathsTest, AtomicWriteReplacesTheFileAndLeavesNothingElse) {
    const fs::path file = dir / "LevelData.dat";
    // The 16 bytes are five binary ones and the 11 characters of " level data". The length has to
    // be given because the first byte is a NUL.
    const std::string binary("\x00\x01\x02\xff\x00 level data", 16);
    // The first content is the longer one, so writing over it in place would leave its tail
    // behind.
    ASSERT_TRUE(Paths::writeFileAtomically(file, "old content that is longer than the new one"));
    ASSERT_TRUE(Paths::writeFileAtomically(file, binary));
    EXPECT_EQ(Paths::readFile(file), binary);
    // Empty data must give an empty file, not a missing one.
    ASSERT_TRUE(Paths::writeFileAtomically(file, std::string_view{}));
    EXPECT_EQ(Paths::readFile(file), "");
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"LevelData.dat"});
}

TEST_F(PathsTest, TemporariesOfInterruptedSavesAreRemovedWhenTheirWriterIsGone) {
    // A child that exits at once leaves a pid that no process holds any more.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Ends without running the exit handlers the child inherited from the test runner.
    if (child == 0) ::_exit(0);
    // The wait is needed because an ended child keeps its pid until it has been collected, and
    // would still look like a living writer.
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string gone = std::to_string(child), alive = std::to_string(::getpid());
    // Only the first two names may go. The third belongs to this running process, "player.dat" is
    // a real save, "notes.tmp-x-1" has no number for a pid, and the last one lacks the closing
    // counter.
    for (const std::string& name :
         std::vector<std::string>{"player.dat.tmp-" + gone + "-0", "LevelData.dat.tmp-" + gone + "-17",
                                  "player.dat.tmp-" + alive + "-3", "player.dat", "notes.tmp-x-1", "a.tmp-" + gone}) {
        writeBytes(dir / name, "x");
    }
    fs::create_directories(dir / "promo" / "deeper");
    writeBytes(dir / "promo" / ("pic.png.tmp-" + gone + "-4"), "x");
    writeBytes(dir / "promo" / "deeper" / ("pic.png.tmp-" + gone + "-5"), "x");
    engine::LogCapture log;
    // Two files in the folder itself and one in promo make three; the one in promo/deeper is out
    // of reach.
    EXPECT_EQ(Paths::removeStaleTemporaries(dir), 3);
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"a.tmp-" + gone, "notes.tmp-x-1", "player.dat",
                                                      "player.dat.tmp-" + alive + "-3", "promo"}))
        << "only temporaries whose writer is gone";
    EXPECT_FALSE(fs::exists(dir / "promo" / ("pic.png.tmp-" + gone + "-4"))) << "a folder in the data folder too";
    EXPECT_TRUE(fs::exists(dir / "promo" / "deeper" / ("pic.png.tmp-" + gone + "-5"))) << "not further down";
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("removed 3 temporary files"), std::string::npos) << log.lines()[0];

    // A world starting on the folder clears them before anything reads it.
    writeBytes(dir / ("prefs.sqlite.tmp-" + gone + "-1"), "x");
    { engine::World world(engine::WorldOptions{.assetsDir = {}, .dataDir = dir, .cacheDir = dir / "cache"}); }
    EXPECT_FALSE(fs::exists(dir / ("prefs.sqlite.tmp-" + gone + "-1")));
    // Nothing is left to remove, so a repeated call does no harm.
    EXPECT_EQ(Paths::removeStaleTemporaries(dir), 0);
}

TEST_F(PathsTest, AWorldGivenADataFolderKeepsItsCacheInside) {
    const std::string xdg = (dir / "xdg").string(), home = (dir / "home").string();
    ScopedEnv xdgEnv("XDG_CACHE_HOME", xdg.c_str());
    // HOME points into the temporary folder because the last world below is given no data folder
    // and would otherwise use the real user's.
    ScopedEnv homeEnv("HOME", home.c_str());
    ScopedEnv dataEnv("XDG_DATA_HOME", nullptr);
    {
        engine::World world(engine::WorldOptions{.assetsDir = {}, .dataDir = dir / "data"});
        // The cache goes inside the given data folder although XDG_CACHE_HOME is set.
        EXPECT_EQ(world.cacheDir(), dir / "data" / "cache");
    }
    {
        engine::World world(
            engine::WorldOptions{.assetsDir = {}, .dataDir = dir / "data", .cacheDir = dir / "elsewhere"});
        EXPECT_EQ(world.cacheDir(), dir / "elsewhere") << "a cache folder set apart";
    }
    {
        engine::World world(engine::WorldOptions{});
        EXPECT_EQ(world.cacheDir(), dir / "xdg" / "velstrand") << "no data folder given: the user's cache";
    }
}

TEST_F(PathsTest, ReadOfAnAbsentFileIsQuiet) {
    engine::LogCapture log;
    // An absent file is an ordinary answer, kept apart from an empty file, which reads as an empty
    // string.
    EXPECT_EQ(Paths::readFile(dir / "player.dat"), std::nullopt);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PathsTest, FailedWriteLogsAndLeavesNoTemporaryFile) {
    fs::create_directory(dir / "player.dat");  // a folder where the file should go: the rename fails
    // The two targets fail at different stages: in the first no temporary can be created at all,
    // in the second it exists already and has to be removed again.
    const fs::path cases[] = {dir / "missing-folder" / "player.dat", dir / "player.dat"};
    for (const fs::path& target : cases) {
        SCOPED_TRACE(target.string());
        engine::LogCapture log;
        EXPECT_FALSE(Paths::writeFileAtomically(target, "data"));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find(target.string()), std::string::npos);
    }
    // The folder in the way must still be there, with no temporary beside it.
    EXPECT_TRUE(fs::is_directory(dir / "player.dat"));
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"player.dat"});
}

TEST_F(PathsTest, FullDiskKeepsTheOldFile) {
    const fs::path file = dir / "player.dat";
    const std::string old = "the player's previous profile";
    ASSERT_TRUE(Paths::writeFileAtomically(file, old));
    // The file size limit stands in for a full disk; it is set in a child so the test runner keeps its own.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process when a write passes the limit. Ignored, the
        // write returns an error instead, as it would on a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered. It allows 1 KiB, so the 64 KiB written below cannot fit.
        limit.rlim_cur = 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child reports back through its exit code, turned round: 0 means the write was
        // refused, as it should be.
        const bool written = Paths::writeFileAtomically(file, std::string(64 * 1024, 'n'));
        ::_exit(written ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the oversized write must report failure";
    // The old profile is still whole because the data never went into the target file itself.
    EXPECT_EQ(Paths::readFile(file), old);
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"player.dat"});
}

}  // namespace
