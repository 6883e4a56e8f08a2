// The inputs the fuzzers found (tests/fixtures/fuzz/<kind>/): each once crashed, hung, broke a
// property the fuzz target checks or ended the process with an uncaught exception. A "reject-" input
// now stops with a load error (or is refused as no save record, no document, no picture, no table), a
// "load-" input loads and runs; none takes the test program down.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/FuzzTarget.h"

namespace {

namespace fs = std::filesystem;

struct Found {
    std::string kind;
    fs::path file;
};

std::vector<Found> foundInputs() {
    std::vector<Found> out;
    for (const std::string& kind : fuzz::kinds()) {
        const fs::path folder = fs::path(VELSTRAND_FIXTURES_DIR) / "fuzz" / kind;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            if (entry.is_regular_file() && entry.path().extension() == fuzz::extension(kind))
                out.push_back({kind, entry.path()});
        }
    }
    std::sort(out.begin(), out.end(), [](const Found& a, const Found& b) { return a.file < b.file; });
    return out;
}

class FuzzFixtureTest : public ::testing::TestWithParam<Found> {};

TEST_P(FuzzFixtureTest, LoadsOrFailsWithALoadErrorButNeverCrashes) {
    const Found& f = GetParam();
    std::ifstream in(f.file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string input = text.str();
    std::string error;
    const fuzz::Outcome outcome =
        fuzz::runOne(f.kind, reinterpret_cast<const std::uint8_t*>(input.data()), input.size(), &error);
    const std::string name = f.file.filename().string();
    if (name.starts_with("reject-")) {
        EXPECT_EQ(outcome, fuzz::Outcome::Rejected) << name;
        EXPECT_FALSE(error.empty()) << name << ": the refusal says why";
        EXPECT_LT(error.size(), 2000u) << name
                                       << ": one readable line, not a dump of the input: " << error.substr(0, 300);
    } else {
        EXPECT_EQ(outcome, fuzz::Outcome::Loaded) << name << ": " << error;
    }
}

INSTANTIATE_TEST_SUITE_P(Found, FuzzFixtureTest, ::testing::ValuesIn(foundInputs()), [](const auto& info) {
    std::string n = info.param.kind + "_" + info.param.file.stem().string();
    for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return n;
});

TEST(FuzzSeedsTest, EveryKindHasSeedsThatLoad) {
    for (const std::string& kind : fuzz::kinds()) {
        const auto seeds = fuzz::seeds(kind);
        ASSERT_FALSE(seeds.empty()) << kind;
        int loaded = 0;
        for (const std::string& s : seeds) {
            loaded +=
                fuzz::runOne(kind, reinterpret_cast<const std::uint8_t*>(s.data()), s.size()) == fuzz::Outcome::Loaded;
        }
        EXPECT_GT(loaded, 0) << kind << ": the mutations start from inputs that load";
    }
}

}  // namespace
