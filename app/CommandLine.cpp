/*
 * Turns command-line arguments into an `Options` value, or into a message saying why not.
 * `parseCommandLine` has `addOptions` bind each option to its field, and the validators judge
 * single values while CLI11 parses. Afterwards `valueThatIsAnOption` looks for swallowed options
 * and `checkOptions` for combinations that cannot work together. Throughout, an empty string means
 * accepted and other text is the error to show.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "game/register/AdSettings.h"
#include "platform/ui/Density.h"
#include "platform/ui/SafeArea.h"

namespace app {
namespace {

// CLI11's own range check prints the whole range of a double; this one says what is wanted.
const CLI::Validator kPositive(
    [](std::string& text) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // `end` stays at the start when no number was read and stops early at trailing text, so
        // "abc" and "5s" both fail while "1e3" passes. `strtod` also reads "inf" and "nan", hence
        // the finite check.
        if (end == text.c_str() || *end != '\0' || !std::isfinite(v) || v <= 0) return "must be a positive number";
        return {};
    },
    "> 0", "POSITIVE");

const CLI::Validator kNotNegative(
    [](std::string& text) -> std::string {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // The same test as `kPositive`, except that 0 is accepted.
        if (end == text.c_str() || *end != '\0' || !std::isfinite(v) || v < 0)
            return "must be a number of seconds >= 0";
        return {};
    },
    ">= 0", "NONNEGATIVE");

const CLI::Validator kInsets(
    [](std::string& text) -> std::string {
        // The message takes its limit from `SafeArea`, so it follows a change of that constant.
        return engine::ui::SafeArea::parse(text)
                   ? std::string()
                   : fmt::format("must be four pixel counts from 0 to {}: left,top,right,bottom",
                                 engine::ui::SafeArea::kMaxInsetPixels);
    },
    "L,T,R,B", "INSETS");

const CLI::Validator kDensity(
    [](std::string& text) -> std::string {
        // The range is written out in the text, so a change to what `Density::parse` accepts has
        // to be repeated here.
        return engine::ui::Density::parse(text) ? std::string() : "must be pixels per dp, a number from 0.5 to 8";
    },
    "PX_PER_DP", "DENSITY");

// Only digits, and no more than a 64-bit seed holds: CLI11 alone would wrap "-1" and take "".
const CLI::Validator kSeed(
    [](std::string& text) -> std::string {
        std::uint64_t v = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // Three ways to fail: no number at the start, a value past 64 bits, or text left over. For
        // "12x" the parse succeeds, but `ptr` stops at the x. An unsigned `from_chars` accepts no
        // minus sign, so "-1" is refused instead of wrapping.
        if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
            return "must be a whole number from 0 to 18446744073709551615";
        }
        return {};
    },
    "", "SEED");

const CLI::Validator kWindowSide(
    [](std::string& text) -> std::string {
        int v = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // Here a minus sign does parse, since `v` is signed; "-5" is refused by the range test
        // instead.
        if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || v <= 0 || v > kMaxWindowSide) {
            return fmt::format("must be a positive number of pixels, at most {}", kMaxWindowSide);
        }
        return {};
    },
    "", "PIXELS");

// A run writes its report and recording by replacing the file, so only a file (or a new name) may be
// named: replacing a device node or a pipe with a regular file would break whatever else uses it.
std::string notAFile(const char* option, const std::string& path) {
    if (path.empty()) return {};
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    // A path that does not exist yet is fine, as the run creates it. `status` follows symbolic
    // links, so a link is judged by its target; a folder is refused.
    if (ec || status.type() == std::filesystem::file_type::not_found ||
        status.type() == std::filesystem::file_type::regular) {
        return {};
    }
    return fmt::format("{} {}: not a regular file; a run writes only to files", option, path);
}

}  // namespace

// Binds the options to the fields of `o` by reference, and the callback below keeps its address,
// so `o` must outlive `cli`. The `default_str` texts appear only in the help and set no field; the
// real defaults are those `o` already holds.
void addOptions(CLI::App& cli, Options& o) {
    cli.add_flag("--headless", o.headless, "Run without a window, GL or sound device, at a fixed frame time of 1/60 s");
    cli.add_option("--scene", o.scene, "Scene to start in: a name from assets/scenes (MainMenu or MainMenu.json)")
        ->default_str("the first scene of assets/build.json");
    cli.add_option("--level", o.level,
                   "Start this level (1-based) as its level button does: through the level selection and the loading "
                   "screen into the game scene, unlocking nothing")
        ->check(CLI::PositiveNumber);
    cli.add_option("--max-seconds", o.maxSeconds, "Stop after this many seconds (simulated when headless)")
        ->check(kPositive)
        ->default_str("10 headless; a window runs until it is closed");
    // `capture_default_str` copies the field's present value into the help, so `o` must hold its
    // defaults before this call.
    cli.add_option("--seed", o.seed, "Seed of the world's random source")->check(kSeed)->capture_default_str();
    cli.add_option("--data-dir", o.dataDir, "Persistent data folder (prefs, saves, log, caches)")
        ->default_str("$XDG_DATA_HOME/velstrand, else ~/.local/share/velstrand");
    cli.add_option("--cache-dir", o.cacheDir, "Cache folder (navigation meshes; rebuilt when missing)")
        ->default_str("DATA_DIR/cache with --data-dir, else $XDG_CACHE_HOME/velstrand, else ~/.cache/velstrand");
    cli.add_option("--assets", o.assetsDir, "Assets folder, or an app package of it (tools/pack_assets.py)")
        ->default_str("the game's own");
    cli.add_option("--report", o.reportFile, "Write the run report (JSON) to this file at the end of the run");
    cli.add_option("--script", o.scriptFile, "Play-test script: a JSON list of timed actions (window or headless)");
    // Kept so that `--screenshot-at` can require it: a time without a picture to take is an error.
    auto* shot = cli.add_option("--screenshot", o.screenshotFile,
                                "Render the frame at --screenshot-at into this PNG, then quit");
    cli.add_option("--screenshot-at", o.screenshotAt, "Second at which --screenshot is taken")
        ->check(kNotNegative)
        ->capture_default_str()
        ->needs(shot);
    cli.add_flag("--fullscreen", o.fullscreen, "Open the window full screen (F11 or Alt+Enter toggles it)");
    cli.add_option("--safe-insets", o.safeInsets,
                   "Test display insets in pixels (notch, corners): UI keeps out of them")
        ->check(kInsets);
    cli.add_option("--density", o.density,
                   "Screen density in pixels per dp (a phone: its dpi / 160), kept in the window.density setting")
        ->check(kDensity)
        ->default_str("the window.density setting, else 1");
    cli.add_option("--quality", o.quality,
                   "Graphics quality for this run (low, medium, high); the settings panel keeps the player's choice")
        ->check(CLI::IsMember({"low", "medium", "high"}));
    cli.add_flag("--gles", o.gles, "Render through OpenGL ES 3.0, as on phones (the window.gles setting keeps it on)");
    auto* width =
        cli.add_option("--width", o.width, "Window width in pixels")->check(kWindowSide)->capture_default_str();
    auto* height =
        cli.add_option("--height", o.height, "Window height in pixels")->check(kWindowSide)->capture_default_str();
    auto* record = cli.add_option("--record", o.recordFile,
                                  "Write the run's options, play script and input, frame by frame, to this file");
    cli.add_option("--replay", o.replayFile,
                   "Replay a --record file headless (its seed, scene, script, input and frame times)")
        ->excludes(record);
    // Runs after parsing and records whether a size was typed at all, which the values cannot
    // tell: a `--width` equal to the default still counts. The option pointers are captured by
    // value because the local variables are gone by then.
    cli.callback([&o, width, height] { o.sizeGiven = width->count() > 0 || height->count() > 0; });
    cli.add_option("--ad-config-host", o.adConfigHost,
                   "Host of the ad configuration server, HOST or HOST:PORT (kept in the preference store)")
        ->check([](const std::string& host) {
            return game::isValidAdConfigHost(host) ? std::string() : "expected HOST or HOST:PORT, got '" + host + "'";
        });
    // Kept because `--touch` and `--human` only change how the bot plays, and each is refused
    // without it.
    auto* autoplay =
        cli.add_flag("--autoplay", o.autoplay,
                     "The bot plays like a person: from the main menu level after level until --max-seconds; "
                     "with --level it plays that level and stops at its outcome panel");
    cli.add_flag("--touch", o.touch,
                 "With --autoplay: the bot plays through the touch screen only (taps on buttons, the joystick, the "
                 "touch buttons)")
        ->needs(autoplay);
    cli.add_flag(
           "--human", o.human,
           "With --autoplay: the bot has a person's limits (sees on-screen and minimap enemies a quarter second late, "
           "turns and aims like a thumb on a stick, no frame-exact timing), seeded by --seed")
        ->needs(autoplay);
    cli.add_flag("--verbose", o.verbose,
                 "Print every log line (and, headless, the whole report) to the terminal; without it the terminal gets "
                 "warnings, progress and a one-line result, and velstrand.log in the data folder keeps the rest");
    cli.add_flag("--offline", o.offline, "Report the network as not reachable: the game runs without ads");
}

// Catches an option that swallowed the next one: in "--report --headless" the report file would be
// named "--headless" and the run would open a window. As a result no value may begin with two
// dashes; one dash, as in "-1", is left to the validators.
std::string valueThatIsAnOption(const CLI::App& cli) {
    for (const CLI::Option* option : cli.get_options()) {
        if (option->get_type_size() == 0) continue;  // a flag
        for (const std::string& value : option->results()) {
            if (value.starts_with("--")) {
                return fmt::format("{} is missing its value (it took {} as its value)", option->get_name(), value);
            }
        }
    }
    return {};
}

std::string checkOptions(const Options& o) {
    // Both checks run before the loop starts; if both fail, the message for `--report` is
    // returned.
    for (const std::string& why : {notAFile("--report", o.reportFile), notAFile("--record", o.recordFile)}) {
        if (!why.empty()) return why;
    }
    if (!o.replayFile.empty() && !o.screenshotFile.empty())
        return "--replay runs headless; --screenshot needs a window";
    if (o.headless && !o.screenshotFile.empty()) {
        return "--screenshot needs the renderer, which --headless leaves out; drop --headless (without a display, "
               "set SDL_VIDEODRIVER=offscreen)";
    }
    // Applies only when a limit was given. A picture exactly at the limit is allowed: 10 with
    // `--max-seconds 10` passes, 10.5 is refused.
    if (o.maxSeconds && !o.screenshotFile.empty() && o.screenshotAt > *o.maxSeconds) {
        return fmt::format("--screenshot-at {} is after the end of the run (--max-seconds {})", o.screenshotAt,
                           *o.maxSeconds);
    }
    return {};
}

// Takes the arguments without the program name. The options are written into `o` before the last
// checks run, so after a non-empty answer `o` may be partly or wholly filled and should not be
// used for a run.
std::string parseCommandLine(const std::vector<std::string>& args, Options& o) {
    CLI::App cli;
    addOptions(cli, o);
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
        cli.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // Unknown options, missing values and refused values all arrive here as one exception type
        // and leave as plain text.
        return e.what();
    }
    // Comes before `checkOptions`, so a swallowed option is named as such and not reported as a
    // conflict it caused.
    if (std::string why = valueThatIsAnOption(cli); !why.empty()) return why;
    return checkOptions(o);
}
}  // namespace app
