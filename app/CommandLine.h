#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace app {

/// Exit code of a command line that cannot run: an unknown or malformed option, a value out of range,
/// options that contradict each other.
constexpr int kUsageError = 2;
constexpr double kHeadlessDefaultSeconds = 10.0;
/// The largest window side asked for; more than any display or GL implementation gives.
constexpr int kMaxWindowSide = 16384;

/// What the command line asks of a run.
struct Options {
    bool headless = false;
    std::string scene;
    int level = 0;
    std::optional<double> maxSeconds;
    std::uint64_t seed = 1;
    std::string dataDir;
    std::string cacheDir;
    std::string assetsDir;
    std::string reportFile;
    std::string scriptFile;
    std::string screenshotFile;
    double screenshotAt = 1.0;
    bool fullscreen = false;
    bool gles = false;
    std::string quality;  // empty: the stored "GraphicsQuality"
    std::string safeInsets;
    std::string density;
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;
    std::string adConfigHost;
    bool offline = false;
    std::string recordFile;
    std::string replayFile;
    bool autoplay = false;
    bool touch = false;
    bool human = false;
    bool verbose = false;
};

/// Declares every option on `cli`, each with its check, writing into `o`.
void addOptions(CLI::App& cli, Options& o);

/// A value option that took the next option as its value (`--data-dir --headless` would make a folder
/// named "--headless"), as a message; empty when there is none. No path, name or number the game takes
/// begins with "--", so every such value is refused.
std::string valueThatIsAnOption(const CLI::App& cli);

/// Combinations the parser cannot see, and output files that are not files; empty when the options
/// make sense together.
std::string checkOptions(const Options& o);

/// Parses `args` (without the program name) as the executable does: empty when they can run, else the
/// message the executable prints before it exits with kUsageError.
std::string parseCommandLine(const std::vector<std::string>& args, Options& o);

}  // namespace app
