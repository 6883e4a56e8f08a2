// The run log: its size cap, the lines logged before it opens, and remote text kept out of it.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// The log target is process-wide state, so each test lets go of its file in TearDown before the
// folder under it is removed.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override { engine::setLogToStderr(false); }
    void TearDown() override {
        engine::setLogFile({});
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir = testing_support::TestWorld::makeTempDir("velstrand-log");
};

TEST_F(LogTest, ARunLogStopsAtItsCapWithOneLineSayingSo) {
    constexpr std::uintmax_t cap = 4096;
    const fs::path file = dir / "velstrand.log";
    ASSERT_TRUE(engine::startRunLog(file, 3, cap));
    // With its line end this takes at least 100 bytes, so 200 lines offer about five times the cap
    // of 4096.
    const std::string line(99, 'a');
    for (int i = 0; i < 200; ++i) engine::log(line);
    engine::log("after the cap");
    engine::setLogFile({});
    const std::string content = engine::Paths::readFile(file).value_or("");
    EXPECT_LE(content.size(), cap);
    // The lower bound leaves room for a last line that did not fit; a log that stopped much too
    // early would fail here.
    EXPECT_GT(content.size(), cap - 200) << "the file is used up to its cap";
    EXPECT_NE(content.find("reached its size limit of 4096 bytes; later lines go to stderr only"), std::string::npos);
    EXPECT_EQ(content.find("after the cap"), std::string::npos);

    // The next run starts a file of its own under the same cap; the rotated one is kept as it was.
    ASSERT_TRUE(engine::startRunLog(file, 3, cap));
    for (int i = 0; i < 200; ++i) engine::log(line);
    engine::setLogFile({});
    EXPECT_LE(fs::file_size(file), cap);
    // The second run must have moved the first file to the .1 name without adding to it or cutting
    // it.
    EXPECT_EQ(engine::Paths::readFile(fs::path(file.string() + ".1")), content);

    // Appending to an existing file adds at most the cap.
    const std::uintmax_t before = fs::file_size(file);
    // Here the cap counts from the existing size: 50 lines offer some 5000 bytes, and at most 1000
    // may be added.
    engine::setLogFile(file, 1000);
    for (int i = 0; i < 50; ++i) engine::log(line);
    engine::setLogFile({});
    EXPECT_LE(fs::file_size(file), before + 1000);
}

TEST_F(LogTest, ADownloadedTextIsLoggedAsItsSizeAndFirstLines) {
    std::string body = "<?xml version=\"1.0\"?>\n<root>\n\x1b[31mred\x1b[0m\n";
    for (int i = 0; i < 20000; ++i) body += "<link href=\"http://example.com/" + std::to_string(i) + "\"/>\n";
    // One unbroken line of 1 MiB, at the end of many short ones, makes the body far larger than
    // any summary of it may be.
    body += std::string(1 << 20, 'z');
    const std::string summary = engine::textSummary(body);
    EXPECT_LT(summary.size(), 600u);
    // Searching backwards from position 0 can only match at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(
        summary.rfind(std::to_string(body.size()) + " bytes; first lines: <?xml version=\"1.0\"?> | <root> | ", 0), 0u)
        << summary;
    EXPECT_NE(summary.find("\\x1b[31mred\\x1b[0m"), std::string::npos) << "control characters are written out";
    EXPECT_EQ(summary.find('\x1b'), std::string::npos);
    EXPECT_EQ(summary.find('\n'), std::string::npos);
    EXPECT_EQ(engine::textSummary(""), "0 bytes");
    EXPECT_EQ(engine::textSummary("one line"), "8 bytes; first lines: one line");
}

}  // namespace
