// Kills a writer process at random moments while it saves the preferences, a progress file, the level
// progress and the player profile, then checks what it left behind: every file reads whole, and none
// holds less than the last write the writer had finished.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/progression/LevelData.h"
#include "game/progression/PlayerData.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "support/TestWorld.h"
#include "tests/helpers/SaveRecords.h"

namespace {

namespace fs = std::filesystem;

constexpr int kKills = 120;
// Every other kill is timed from the writer's start, so it may land while the store opens and recovers;
// the rest from its "ready" line, so they land among the saves however slowly the writer starts (a
// sanitizer build starts slowly). The seed makes a failure repeat.
constexpr int kMaxDelayUs = 30000;
constexpr unsigned kSeed = 14;

struct Completed {
    long prefs = 0;
    long file = 0;
    long levels = 0;
    long player = 0;
};

// Starts the writer with its stdout on a pipe; answers its pid and the pipe's read end.
pid_t startWriter(const fs::path& dir, int& readEnd) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);  // dup2 clears close-on-exec on the copy
        ::execl(VELSTRAND_HELPER_SAVE_WRITER, VELSTRAND_HELPER_SAVE_WRITER, dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    readEnd = fds[0];
    return pid;
}

// Reads the writer's reports until its "ready" line (or its end) into `text`.
void waitUntilReady(int fd, std::string& text) {
    char c;
    for (ssize_t n; text.find("ready") == std::string::npos && (n = ::read(fd, &c, 1)) != 0;) {
        if (n > 0) text += c;
        if (n < 0 && errno != EINTR) break;
    }
}

// Reads the writer's reports to the end, after `text` read so far, and raises `done` to the highest
// completed write of each kind.
void readReports(int fd, std::string text, Completed& done) {
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    std::istringstream lines(text);
    std::string kind;
    long number = 0;
    while (lines >> kind >> number) {
        if (kind == "prefs") done.prefs = std::max(done.prefs, number);
        if (kind == "file") done.file = std::max(done.file, number);
        if (kind == "levels") done.levels = std::max(done.levels, number);
        if (kind == "player") done.player = std::max(done.player, number);
    }
}

TEST(CrashSafetyTest, KilledWritersLeaveWholeFilesHoldingEveryCompletedWrite) {
    engine::setLogToStderr(false);
    const fs::path dir = testing_support::TestWorld::makeTempDir("velstrand-kills");
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> delayUs(0, kMaxDelayUs);
    Completed done;

    for (int kill = 0; kill < kKills; ++kill) {
        int reports = -1;
        const pid_t pid = startWriter(dir, reports);
        ASSERT_GT(pid, 0) << "cannot start " << VELSTRAND_HELPER_SAVE_WRITER;
        std::string reported;
        if (kill % 2 == 1) waitUntilReady(reports, reported);
        const int delay = delayUs(random);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with exit code " << WEXITSTATUS(status)
                                         << " (kill " << kill << ")";
        readReports(reports, reported, done);

        const std::string when = "after kill " + std::to_string(kill) + " at " + std::to_string(delay) + " us" +
                                 (kill % 2 == 1 ? " after ready" : " after the start");
        const std::optional<std::string> progress = engine::Paths::readFile(dir / save_records::kProgressFile);
        if (done.file > 0) {
            ASSERT_TRUE(progress) << "the progress file is gone " << when;
        }
        if (progress) {
            const std::optional<long> number = save_records::progressNumber(*progress);
            ASSERT_TRUE(number) << "the progress file is cut or mixed (" << progress->size() << " bytes) " << when;
            ASSERT_GE(*number, done.file) << when;
        }

        // The game's own save files: whole records of their classes, at least as new as the last save.
        const std::optional<std::string> levelFile = engine::Paths::readFile(dir / "LevelData.dat");
        if (done.levels > 0) {
            ASSERT_TRUE(levelFile) << "LevelData.dat is gone " << when;
        }
        if (levelFile) {
            const std::optional<game::LevelData> levels = game::LevelData::deserialize(*levelFile);
            ASSERT_TRUE(levels) << "LevelData.dat is not a LevelData (" << levelFile->size() << " bytes) " << when;
            ASSERT_GE(levels->highScore, done.levels) << when;
        }
        const std::optional<std::string> playerFile = engine::Paths::readFile(dir / "player.dat");
        if (done.player > 0) {
            ASSERT_TRUE(playerFile) << "player.dat is gone " << when;
        }
        if (playerFile) {
            const std::optional<game::PlayerData> profile = game::PlayerData::deserialize(*playerFile);
            ASSERT_TRUE(profile) << "player.dat is not a PlayerData (" << playerFile->size() << " bytes) " << when;
            ASSERT_GE(profile->level, done.player) << when;
            ASSERT_EQ(profile->xp, profile->level) << "a profile mixed from two saves " << when;
        }

        engine::LogCapture log;
        {
            engine::Prefs prefs(dir / save_records::kPrefsFile);
            const int stored = prefs.getInt(save_records::kPrefsKey);
            ASSERT_GE(stored, done.prefs) << when;
            // Each write commits the number, then the text: the text holds a completed write too.
            const std::string text = prefs.getString(save_records::kPrefsTextKey);
            const long textNumber = text.starts_with("write ") ? std::atol(text.c_str() + 6) : 0;
            ASSERT_GE(textNumber, done.prefs) << "\"" << text << "\" " << when;
            if (!text.empty()) {
                ASSERT_EQ(text, save_records::prefsText(textNumber)) << when;
            }
            ASSERT_LE(textNumber, stored) << when;
        }
        ASSERT_TRUE(log.lines().empty()) << "the store was not whole " << when << ": " << log.lines().front();
    }
    // The kills also fell after saves had finished, so the checks above compared real numbers.
    EXPECT_GT(done.prefs, 0);
    EXPECT_GT(done.file, 0);
    EXPECT_GT(done.levels, 0);
    EXPECT_GT(done.player, 0);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
