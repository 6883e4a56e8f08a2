// velstrand_soak: the bot plays a long stretch of simulated time headless, and the run checks that
// nothing grows: the live scene objects at every level start, the resident memory after warm-up and,
// in a sanitizer build, what LeakSanitizer finds once the world is gone.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "soak/SoakRun.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC defines the macro tested above in an AddressSanitizer build, while Clang can be asked
// through __has_feature. That query has its own nested #if because a preprocessor without
// __has_feature could not parse the call.
#define VELSTRAND_SOAK_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELSTRAND_SOAK_LSAN 1
#endif
#endif
#ifdef VELSTRAND_SOAK_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The exit status is 0 for a sound run. This one also covers a scene or data load that threw and a
// report that could not be written; kUsageError means the run never began.
constexpr int kFaults = 1;
constexpr int kUsageError = 2;
constexpr double kMiB = 1024.0 * 1024.0;

// A fresh folder for the run's data under the temporary folder; empty when none could be made.
std::filesystem::path freshDataDir() {
    // The error_code overload keeps a missing temporary folder from throwing; /tmp is tried
    // instead.
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    // mkdtemp needs the six X at the end and overwrites them in place, so after the call this
    // string holds the real folder name.
    std::string pattern = (base / "velstrand-soak-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

// Prints the figures for a person to read and judges nothing; the verdict comes from findFaults.
void printSummary(const soak::SoakResult& r, const soak::SoakLimits& limits, double realSeconds) {
    const soak::SoakFigures& f = r.figures;
    int wins = 0;
    int losses = 0;
    int restarts = 0;
    int highest = 0;
    for (const soak::LevelRecord& l : f.levels) {
        // Each comparison adds 0 or 1. A level still running at the end has an empty outcome and
        // adds to none, so the three counts can sum to less than the level starts.
        wins += l.outcome == "success";
        losses += l.outcome == "failure";
        restarts += l.outcome == "restart";
        highest = std::max(highest, l.level);
    }
    fmt::print("Soak: {:.0f} s simulated in {:.1f} s; {} level starts up to level {}: {} won, {} lost, {} restarted\n",
               f.simulatedSeconds, realSeconds, f.levels.size(), highest, wins, losses, restarts);
    // The second level start and the first return to the selection after a level are what every later
    // one is held to (the faults below name any that differ).
    auto line = [](const engine::WorldCensus& c) {
        return fmt::format("{} live objects, {} components, {} event subscriptions", c.liveObjects, c.components,
                           c.eventSubscriptions);
    };
    // Index 1 is the reference findFaults compares with. Its constant is local to SoakCheck.cpp,
    // so a change there has to be repeated here and for the arrivals below.
    if (f.levels.size() > 1) {
        fmt::print("Soak: level starts from the second: {} (the first: {})\n", line(f.levels[1].atStart),
                   line(f.levels[0].atStart));
    }
    if (f.between.size() > 1) {
        fmt::print("Soak: returns to the level selection: {} (before the first level: {})\n", line(f.between[1].census),
                   line(f.between[0].census));
    }
    if (const soak::MemorySample* base = soak::memoryBaseline(f, limits)) {
        // Starting from the baseline keeps the peak from falling below it, so the plus sign in the
        // text is right even when memory shrank.
        std::size_t peak = base->resident;
        for (const soak::MemorySample& m : f.memory) {
            if (m.at >= base->at) peak = std::max(peak, m.resident);
        }
        fmt::print("Soak: resident memory {:.1f} MiB after warm-up ({:.0f} s), peak {:.1f} MiB (+{:.1f} %){}\n",
                   static_cast<double>(base->resident) / kMiB, base->at, static_cast<double>(peak) / kMiB,
                   100.0 * (static_cast<double>(peak) / static_cast<double>(base->resident) - 1.0),
                   limits.checkMemory ? fmt::format(", limit {:.0f} %", 100.0 * limits.memoryGrowth)
                                      : std::string(", not checked under AddressSanitizer"));
    }
}

}  // namespace

// Parses the options, plays the run, gathers faults from the figures and the leak check, then
// prints the summary, writes the report and lists the faults. The report comes before the verdict,
// so sound and faulty runs both leave one.
int main(int argc, char** argv) {
    CLI::App cli{
        "The bot plays SECONDS of simulated time headless; the run fails when live objects, event "
        "subscriptions or resident memory grow from level to level, or LeakSanitizer finds a leak."};
    soak::SoakOptions options;
    soak::SoakLimits limits;
    // Stays empty unless the option is given, because the default depends on SECONDS, which is
    // known only after parsing.
    std::optional<double> warmUp;
    std::string reportFile;
    std::string dataDir;
    bool keepData = false;
    // Options are bound by reference: one that is not passed leaves the value its struct was
    // initialised with, and capture_default_str shows that value in the help.
    cli.add_option("SECONDS", options.seconds, "Simulated seconds of play")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cli.add_option("--seed", options.seed, "Seed of the world's random source")->capture_default_str();
    // The default_str text is only what the help shows; the value itself is worked out after the
    // parse, so the two must be changed together.
    cli.add_option("--warm-up", warmUp, "Simulated seconds before the resident memory is taken as the baseline")
        ->check(CLI::NonNegativeNumber)
        ->default_str("a quarter of the run, at most 300");
    cli.add_option("--memory-growth", limits.memoryGrowth, "Largest resident growth after warm-up, as a fraction")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cli.add_option("--scene", options.startScene, "Scene the run starts in")->capture_default_str();
    cli.add_option("--data-dir", dataDir, "Data folder of the run (it should start empty)")
        ->default_str("a fresh temporary folder");
    cli.add_flag("--keep-data", keepData, "Keep the temporary data folder (its velstrand.log) after a sound run");
    cli.add_option("--restart-every", options.restartEvery,
                   "Every N level starts, restart one from the pause menu while it runs (0: never)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    cli.add_flag("--offline", options.offline, "The network counts as not reachable: no ads");
    cli.add_option("--report", reportFile, "Write the figures of every level as JSON to this file");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help arrives here as an exception too. exit prints the text and returns 0
        // for it, and any other code becomes kUsageError.
        const int code = cli.exit(e);
        return code == 0 ? 0 : kUsageError;
    }
    // A run of 600 s warms up for 150 s; one of 3600 s would get 900 and is held to 300.
    limits.warmUpSeconds = warmUp.value_or(std::min(300.0, options.seconds / 4.0));
#ifdef VELSTRAND_SOAK_LSAN
    limits.checkMemory = false;  // the sanitizer's quarantine keeps freed blocks resident on purpose
#endif

    // Remembered now because options.dataDir is filled either way, and only a folder made here may
    // be deleted at the end.
    const bool tempData = dataDir.empty();
    options.dataDir = tempData ? freshDataDir() : std::filesystem::path(dataDir);
    if (options.dataDir.empty()) {
        std::fprintf(stderr, "velstrand_soak: cannot make a temporary data folder\n");
        return kUsageError;
    }
    engine::setLogToStderr(false);

    // A steady clock, so setting the system time during a long run does not distort the duration.
    const auto began = std::chrono::steady_clock::now();
    soak::SoakResult result;
    try {
        result = soak::runSoak(options);
    } catch (const engine::LoadError& e) {
        // No figures come back in this case, so there is no summary or report, and the data folder
        // stays with its log.
        std::fprintf(stderr, "velstrand_soak: %s\n", e.what());
        return kFaults;
    }
    // Taken before the checks, so the time of the leak scan is not counted as play.
    const double realSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    std::vector<std::string> faults = soak::findFaults(result.figures, limits);
    // Put first, ahead of the differences in the figures, since failed data may be what caused
    // them.
    if (!result.error.empty()) faults.insert(faults.begin(), "designer data failed: " + result.error);
    std::string leakCheck = "not in this build (./test.sh --sanitize or scripts/soak runs it)";
#ifdef VELSTRAND_SOAK_LSAN
    // The world is gone: whatever it allocated and nothing points to any more is a leak.
    if (__lsan_do_recoverable_leak_check() != 0) {
        // The recoverable check prints its findings and returns instead of ending the process, so
        // the summary and report below still come out.
        leakCheck = "leaks found (above)";
        faults.push_back("LeakSanitizer found leaks once the world was gone");
    } else {
        leakCheck = "nothing found";
    }
#endif

    printSummary(result, limits, realSeconds);
    fmt::print("Soak: LeakSanitizer {}\n", leakCheck);
    if (!reportFile.empty()) {
        nlohmann::json report = soak::figuresReport(result.figures, limits);
        report["simulated_seconds"] = result.figures.simulatedSeconds;
        report["seed"] = options.seed;
        report["bot"] = result.bot;
        report["leak_check"] = leakCheck;
        report["faults"] = faults;
        // If the file cannot be opened, the stream is already in its failed state and the write
        // does nothing, so the one test afterwards catches that as well.
        std::ofstream out(reportFile);
        out << report.dump(2) << '\n';
        if (!out) {
            std::fprintf(stderr, "velstrand_soak: cannot write the report to %s\n", reportFile.c_str());
            return kFaults;
        }
    }
    for (const std::string& f : faults) fmt::print("Soak fault: {}\n", f);
    if (!faults.empty()) {
        fmt::print("Soak: {} fault(s); the run's log is {}\n", faults.size(),
                   (options.dataDir / "velstrand.log").string());
        // LeakSanitizer's own check at exit ends the process without flushing what is buffered.
        std::fflush(stdout);
        return kFaults;
    }
    fmt::print("Soak: sound\n");
    std::fflush(stdout);
    // A faulty run has returned above, so its log is kept. A folder named with --data-dir is left
    // alone whatever the outcome.
    if (tempData && !keepData) {
        std::error_code ec;
        // The error_code overload does not throw for a file that cannot be removed, and a sound
        // run still ends with 0.
        std::filesystem::remove_all(options.dataDir, ec);
    }
    return 0;
}
