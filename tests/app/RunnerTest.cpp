// The velstrand binary run headless, as play-testers and the end-to-end checks run it.

#include <gtest/gtest.h>

#include <iterator>

#include <algorithm>
#include <cctype>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/PlayScript.h"
#include "platform/core/LoadError.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "support/Emulation.h"
#include "support/RunCommand.h"
#include "support/TestWorld.h"

using testing_support::TestWorld;

namespace {

using testing_support::RunResult;
using testing_support::runVelstrand;

// Fixture for tests that start the real binary. GoogleTest builds a new object for each test, so
// each has its own temporary folder holding the script, the report and the data folder. Tests that
// need a scene of the game itself, such as PhysicsDemo or MainMenu, leave out common(), because it
// points --assets at the small test assets.
class RunnerTest : public ::testing::Test {
protected:
    std::filesystem::path dir = TestWorld::makeTempDir("velstrand-runner");
    std::string assets = testing_support::fixture("app/assets").string();
    std::string common() const { return "--headless --assets " + assets + " --data-dir " + (dir / "data").string(); }
    // Reads what the latest run given --report r.json left behind. If no such file was written the
    // parse throws, so check the exit code first.
    nlohmann::json report() const {
        std::ifstream in(dir / "r.json");
        return nlohmann::json::parse(in);
    }
    // The temporary stream closes at the end of the statement, so the whole script is on disk
    // before the binary starts.
    void writeScript(const std::string& text) const { std::ofstream(dir / "script.json") << text; }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(RunnerTest, HeadlessRunWritesTheReport) {
    const RunResult r = runVelstrand(common() + " --scene Start --max-seconds 2 --report " + (dir / "r.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto rep = report();
    EXPECT_EQ(rep["scene"], "Start");
    // A headless run steps 60 frames for each simulated second, so 2 s make exactly 120 frames
    // however long the run really takes.
    EXPECT_EQ(rep["frames"], 120);
    EXPECT_NEAR(rep["simulated_seconds"].get<double>(), 2.0, 1e-6);
    EXPECT_TRUE(rep.contains("log_lines"));
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "velstrand.log"));
}

// A plain run tells the terminal its problems, its progress and its result; the log file has the rest.
TEST_F(RunnerTest, TheTerminalGetsWarningsAndAOneLineResultAndTheLogKeepsEverything) {
    // Due at 30 s in a run of 1 s, the action gives a warning without making the run fail: a
    // harmless way to have something that must reach the terminal.
    writeScript(R"([{"at": 30, "target": "Menu", "component": "SceneSwitcher", "method": "reload"}])");
    const RunResult quiet = testing_support::runVelstrandQuietly(common() + " --scene Start --max-seconds 1 --script " +
                                                                 (dir / "script.json").string());
    ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
    EXPECT_NE(quiet.output.find("Script warning:"), std::string::npos) << quiet.output;
    EXPECT_NE(quiet.output.find("Result: exit 0, scene Start, 60 frames, 1.00 s"), std::string::npos) << quiet.output;
    // An ordinary log line: absent from the quiet terminal here, yet found in the log file below.
    EXPECT_EQ(quiet.output.find("Scene Start loaded"), std::string::npos) << quiet.output;
    EXPECT_EQ(quiet.output.find("\"log_lines\""), std::string::npos) << "the report stays out of the terminal:\n"
                                                                     << quiet.output;
    std::ifstream logFile(dir / "data" / "velstrand.log");
    const std::string logged((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("Scene Start loaded"), std::string::npos) << logged;

    // The quiet run's log was read before this point, because another run in the same data folder
    // starts a new velstrand.log.
    const RunResult verbose = runVelstrand(common() + " --scene Start --max-seconds 1");
    EXPECT_NE(verbose.output.find("Scene Start loaded"), std::string::npos) << verbose.output;
    EXPECT_NE(verbose.output.find("\"log_lines\""), std::string::npos) << verbose.output;
}

TEST_F(RunnerTest, ScriptDrivesTheRunThroughTheRegistry) {
    writeScript(R"([{"at": 0.5, "target": "Menu", "component": "SceneSwitcher", "method": "load", "arg": "Other"}])");
    const RunResult r = runVelstrand(common() + " --scene Start --max-seconds 1 --script " +
                                     (dir / "script.json").string() + " --report " + (dir / "r.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The report names the scene the run ended in, not the one it was started with, so "Other"
    // proves that the scripted load took place.
    EXPECT_EQ(report()["scene"], "Other");
}

TEST_F(RunnerTest, SameSeedAndInputsReplayTheSameRun) {
    // The physics demo moves bodies, an agent and animations: any hidden non-determinism shows here.
    std::string hashes[2];
    // Both runs write the same r.json, so each hash is copied out before the next run replaces the
    // file.
    for (auto& h : hashes) {
        const RunResult r =
            runVelstrand("--headless --data-dir " + (dir / "data").string() +
                         " --scene PhysicsDemo --seed 7 --max-seconds 3 --report " + (dir / "r.json").string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
        h = report()["state_hash"].get<std::string>();
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

TEST_F(RunnerTest, WindowRunPlaysTheScriptAndReportsFps) {
    // The window's clock is real time, and under an emulator the first frames take seconds.
    const double s = testing_support::kRealTimeScale;
    writeScript(nlohmann::json::array({{{"at", 0.3 * s},
                                        {"target", "Menu"},
                                        {"component", "SceneSwitcher"},
                                        {"method", "load"},
                                        {"arg", "Other"}}})
                    .dump());
    // Spelled out rather than taken from common(), which would add --headless and so leave no
    // window to test.
    const std::string args = "--assets " + assets + " --data-dir " + (dir / "data").string() +
                             " --scene Start --max-seconds " + std::to_string(1.0 * s) + " --script " +
                             (dir / "script.json").string() + " --report " + (dir / "r.json").string();
    // The second argument goes in front of the command. The offscreen driver lets SDL open a
    // window on a machine with no display.
    const RunResult r = runVelstrand(args, "SDL_VIDEODRIVER=offscreen");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto rep = report();
    EXPECT_EQ(rep["scene"], "Other");
    // Must be an ASSERT: rep is const, and reading a missing key of a const JSON object is
    // undefined behaviour.
    ASSERT_TRUE(rep.contains("fps")) << rep.dump();
    EXPECT_GT(rep["fps"].get<double>(), 0.0);
    EXPECT_NE(r.output.find("Scene Other loaded (build index 1)"), std::string::npos) << r.output;
}

TEST_F(RunnerTest, WithoutADisplayAWindowRunSaysSoAndExitsWithCode2) {
    // All three variables are removed for this command: either display variable could lead SDL to
    // a real screen, and an inherited SDL_VIDEODRIVER could choose a driver that needs none.
    const RunResult r = runVelstrand("--assets " + assets + " --data-dir " + (dir / "data").string() + " --scene Start",
                                     "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("no display: run with --headless, or set SDL_VIDEODRIVER=offscreen for screenshots"),
              std::string::npos)
        << r.output;
}

TEST_F(RunnerTest, EachRunLogsItsStartAndEndIntoAFileOfItsOwnAndKeepsTheLastRuns) {
    // Seven runs are more than the folder keeps: the current log and four older ones make five
    // files, so the logs of the first two runs must be gone.
    for (int run = 0; run < 7; ++run) {
        const RunResult r =
            runVelstrand(common() + " --scene Start --max-seconds 0.5 --report " + (dir / "r.json").string());
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    std::vector<std::string> lines;
    {
        std::ifstream in(dir / "data" / "velstrand.log");
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    // An ASSERT because front() and back() below need a line to read.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(lines.front().starts_with("Velstrand ")) << lines.front();
    for (const char* part : {" UTC, pid ", ", data folder "})
        EXPECT_NE(lines.front().find(part), std::string::npos) << lines.front();
    EXPECT_NE(lines.front().find((dir / "data").string()), std::string::npos) << lines.front();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Scene Start loaded (build index 0)"), lines.end());
    // The log without a number belongs to the newest run: 0.5 s at 60 frames a second is 30
    // frames.
    EXPECT_TRUE(lines.back().starts_with("Exit 0 after 30 frames")) << lines.back();
    // The two can be compared because r.json, like velstrand.log, now comes from the seventh run.
    EXPECT_EQ(report()["log_lines"].get<std::size_t>(), lines.size()) << "every line of the run, its exit line too";
    for (int kept = 1; kept <= 4; ++kept) {
        EXPECT_TRUE(std::filesystem::exists(dir / "data" / ("velstrand.log." + std::to_string(kept)))) << kept;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "velstrand.log.5")) << "older runs are dropped";
}

TEST_F(RunnerTest, ARunGivenADataFolderWritesOnlyThereAndNamesWhatItFoundDamagedInItsLog) {
    const std::filesystem::path data = dir / "data";
    std::filesystem::create_directories(data);
    {
        // The store lives in a block of its own so that it is closed before its file is read and
        // changed as plain bytes.
        engine::Prefs prefs(data / "prefs.sqlite");
        prefs.setInt("Score", 7);
        prefs.flush();
    }
    // A header byte that makes SQLite open the store read-only: every write of the run would be lost.
    std::string store = engine::Paths::readFile(data / "prefs.sqlite").value();
    // Only this one byte changes. The damaged bytes stay in the variable, to be compared at the
    // end with the copy the run sets aside.
    store[18] = '\x05';
    ASSERT_TRUE(engine::Paths::writeFileAtomically(data / "prefs.sqlite", store));
    // Home and the XDG folders point into the test's folder, so a stray write would land where the
    // checks below can find it and not in the user's real home.
    const std::string env = "HOME='" + (dir / "home").string() + "' XDG_CACHE_HOME='" + (dir / "xdg").string() +
                            "' XDG_DATA_HOME='" + (dir / "xdgdata").string() + "' ";
    const RunResult r = testing_support::runCommand(
        env + VELSTRAND_BINARY + " --headless --level 1 --max-seconds 4 --data-dir '" + data.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    // The test never creates these folders, so if one exists the run made it. The two under home
    // are the usual places when the XDG variables are not followed.
    for (const char* outside : {"xdg", "xdgdata", "home/.cache", "home/.local"}) {
        EXPECT_FALSE(std::filesystem::exists(dir / outside)) << outside;
    }
    // is_empty throws when the folder does not exist, so a cache that was never created fails the
    // test as well.
    EXPECT_FALSE(std::filesystem::is_empty(data / "cache")) << "the navigation cache is inside the data folder";
    // Compares whole contents. A file that could not be read holds no value and so differs from
    // the saved bytes.
    EXPECT_EQ(engine::Paths::readFile(data / "prefs.sqlite.corrupt-1"), store) << "the damaged store is kept as it was";
    const std::string log = engine::Paths::readFile(data / "velstrand.log").value_or("");
    EXPECT_NE(log.find("Prefs: " + (data / "prefs.sqlite").string() + " was damaged or not a preference store"),
              std::string::npos)
        << log.substr(0, 2000);
    // Opened only after the run has ended, so the value comes from the file on disk and not from
    // the run's memory.
    engine::Prefs reopened(data / "prefs.sqlite");
    EXPECT_EQ(reopened.getInt("CurrentLevel"), 1) << "the run saved into a new store on disk";
}

// A data folder of 64 KiB (a small partition or quota), shared by the logs, the cache and the saves: run
// after run the settings are written to disk and none of them falls back to memory.
TEST_F(RunnerTest, RunsInASmallDataFolderKeepTheirSettingsOnDisk) {
    // A size-limited folder needs a mount of its own, made in a private namespace so no privilege is
    // needed and nothing outlives the command.
    if (testing_support::runCommand("unshare -rm true").exitCode != 0) {
        // The probe runs a command that does nothing inside new user and mount namespaces. It
        // fails where the system forbids them, and the test is then skipped, since that says
        // nothing about the game.
        GTEST_SKIP() << "this system gives no private mount namespace for a size-limited folder";
    }
    // "small" is where the limited folder gets mounted; "kept" stays on the normal disk. The mount
    // vanishes with its namespace, so the results have to be copied to "kept" before the shell
    // ends.
    const std::filesystem::path small = dir / "small", kept = dir / "kept";
    std::filesystem::create_directories(small);
    std::filesystem::create_directories(kept);
    std::string runs;
    for (int run = 0; run < 3; ++run) {
        // Without "|| exit 7" the shell would go on after a failed run, and a successful copy at
        // the end would hide it. The first one also covers the mount: in "mount && run || exit 7"
        // a failed mount skips the run and exits with 7.
        runs += std::string(VELSTRAND_BINARY) + " --headless --level 1 --max-seconds 3 --data-dir '" + small.string() +
                "' || exit 7; ";
    }
    const RunResult r =
        testing_support::runCommand("unshare -rm sh -c \"mount -t tmpfs -o size=64k tmpfs '" + small.string() +
                                    "' && " + runs + "cp -a '" + small.string() + "/.' '" + kept.string() + "'\"");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    // Three runs leave the current log and two older ones, so every run is checked and not just
    // the last.
    for (const char* name : {"velstrand.log", "velstrand.log.1", "velstrand.log.2"}) {
        // The placeholder makes a lost log fail the first check below; the second looks for absent
        // text and would pass on a missing file.
        const std::string log = engine::Paths::readFile(kept / name).value_or("<missing>");
        EXPECT_NE(log.find("Scene MainScene loaded"), std::string::npos) << name << ":\n" << log.substr(0, 2000);
        // The store's problems are logged with this prefix, as the damaged-store test above shows,
        // so no such line may appear in any run.
        EXPECT_EQ(log.find("Prefs:"), std::string::npos) << name << ":\n" << log.substr(0, 2000);
    }
    engine::Prefs prefs(kept / "prefs.sqlite");
    EXPECT_TRUE(prefs.isPersistent());
    EXPECT_EQ(prefs.getInt("CurrentLevel"), 1);
    for (const char* key : {"audio.musicVolume", "audio.sfxVolume"}) EXPECT_TRUE(prefs.hasKey(key)) << key;
}

// The main menu's Quit button (Escape) asks first: Back (Escape) closes the question, Quit (Enter) ends the run.
TEST_F(RunnerTest, TheMainMenuAsksBeforeItQuits) {
    // The steps in order: 0.2 s opens the question, 0.3 s closes it, 0.4 s presses the hidden
    // Quit, which must do nothing, 0.6 s opens the question again and 0.8 s confirms.
    writeScript(R"([{"at": 0.2, "target": "Canvas/QuitButton", "component": "Button", "method": "press"},
                    {"at": 0.3, "target": "Canvas/QuitPrompt/Dialog/QuitNo", "component": "Button", "method": "press"},
                    {"at": 0.4, "target": "Canvas/QuitPrompt/Dialog/QuitYes", "component": "Button", "method": "press"},
                    {"at": 0.6, "target": "Canvas/QuitButton", "component": "Button", "method": "press"},
                    {"at": 0.8, "target": "Canvas/QuitPrompt/Dialog/QuitYes", "component": "Button", "method": "press"}])");
    const RunResult r = runVelstrand("--headless --data-dir " + (dir / "data").string() +
                                     " --scene MainMenu --max-seconds 3 --script " + (dir / "script.json").string() +
                                     " --report " + (dir / "r.json").string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Quit from the game"), std::string::npos) << r.output;
    const double ended = report()["simulated_seconds"].get<double>();
    // The run must end close to the press at 0.8 s. Had the press at 0.4 s counted, it would have
    // ended near 0.4 s; with no quit at all it would last the full 3 s.
    EXPECT_GT(ended, 0.75) << "a press of Quit behind a closed question does nothing";
    EXPECT_LT(ended, 0.9);
}

// One faulty scene or script and the text that its message must contain. The name also becomes
// part of the test's name, so two names must still differ once their spaces have turned into
// underscores.
struct BadRun {
    const char* name;
    const char* args;    // after the common options
    const char* script;  // written to script.json when not empty
    const char* mustMention;
};

// Takes the folder, common() and writeScript() from RunnerTest and adds the case as a parameter.
class RunnerErrorTest : public RunnerTest, public ::testing::WithParamInterface<BadRun> {};

TEST_P(RunnerErrorTest, BadDesignerDataStopsWithAMessageAndNonZeroExit) {
    const BadRun& b = GetParam();
    // The time limit ends the run even when the fault goes unnoticed, so such a case fails on its
    // exit code instead of hanging.
    std::string args = common() + " --max-seconds 1 " + b.args;
    // Looks at the first character, so a case without a script must give "" and never a null
    // pointer.
    if (*b.script) {
        writeScript(b.script);
        args += " --script " + (dir / "script.json").string();
    }
    const RunResult r = runVelstrand(args);
    // Any failure code will do here; the message below tells whether the run stopped for the
    // expected reason.
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find(b.mustMention), std::string::npos) << r.output;
}

// Entries are counted from 0 in the messages, so "entry 1" is the second; the wrong-type case puts
// a valid entry first to show that the index is right. In the last case Start loads well and the
// fault comes only at 0.1 s, when the script loads a broken scene: an error in mid-run must stop
// the program too.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerErrorTest,
    ::testing::Values(
        BadRun{"misspelt field", "--scene Misspelt", "", "Misspelt.json: object 'Root/Gate': field 'sceneNmae'"},
        BadRun{"malformed json", "--scene Malformed", "", "Malformed.json: malformed JSON"},
        BadRun{"missing scene", "--scene Nowhere", "",
               "Nowhere.json: file not found; scenes of the build list: Start, Other"},
        BadRun{"script field of the wrong type", "--scene Start",
               R"([{"at": 0.5, "target": "Menu", "component": "SceneSwitcher", "method": "reload"},
                   {"at": 0.5, "target": "Menu", "component": "Text", "field": "fontSize", "value": "large"}])",
               "entry 1: field 'fontSize': expected a whole number"},
        BadRun{"script names a valid method list", "--scene Start",
               R"([{"at": 0, "target": "Menu", "component": "SceneSwitcher", "method": "Load"}])",
               "unknown method 'Load' of SceneSwitcher; valid: load, loadIndex, quit, reload"},
        BadRun{"script method that is no text", "--scene Start",
               R"([{"at": 0, "target": "Menu", "component": "SceneSwitcher", "method": {"a": 1}}])",
               "entry 0: \"method\" must name a method"},
        BadRun{"script argument beyond int", "--scene Start",
               R"([{"at": 0, "target": "Menu", "component": "SceneSwitcher", "method": "loadIndex", "arg": 1e30}])",
               "method 'loadIndex' takes int"},
        BadRun{"unknown method", "--scene Start",
               R"([{"at": 0, "target": "Menu", "component": "SceneSwitcher", "method": "lode"}])",
               "entry 0: unknown method 'lode'"},
        BadRun{"unknown target", "--scene Start",
               R"([{"at": 0.2, "target": "Nobody", "component": "SceneSwitcher", "method": "reload"}])",
               "entry 0 (target 'Nobody'): no such object"},
        BadRun{"scene broken mid-run", "--scene Start",
               R"([{"at": 0.1, "target": "Menu", "component": "SceneSwitcher", "method": "load", "arg": "Misspelt"}])",
               "field 'sceneNmae'"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so
        // "misspelt field" becomes "misspelt_field".
        std::string n = info.param.name;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// A command line that must be refused and part of its message. There is no name field, so
// GoogleTest numbers the cases from 0, and a case put in the middle shifts the numbers after it.
struct OptionCase {
    const char* args;
    const char* mustMention;
};

// Uses RunnerTest for its folder only. The cases write out their own options instead of using
// common(), because some of them must run without --headless.
class OptionErrorTest : public RunnerTest, public ::testing::WithParamInterface<OptionCase> {};

// Options that cannot work stop at once with exit code 2, before any window or world.
TEST_P(OptionErrorTest, ContradictoryOrOutOfRangeOptionsStopWithUsageError) {
    // --data-dir comes last, so a case must not end in an option that still waits for its value:
    // it would swallow --data-dir, and the log check below would look in the wrong folder.
    const RunResult r = runVelstrand(std::string(GetParam().args) + " --data-dir " + (dir / "data").string());
    // Exactly 2, the code for wrong usage, where the faulty scenes and scripts above need only be
    // non-zero.
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(GetParam().mustMention), std::string::npos) << r.output;
    // A run that starts writes its log here, so a missing file shows that the options were refused
    // before that.
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "velstrand.log")) << "nothing ran";
}

// Several cases sit just past a limit: 0 for the sizes and the time, and 18446744073709551616, one
// more than a 64-bit unsigned number can hold, for the seed. "--seed=" has an empty value, which
// must not pass as 0. The late screenshot is wrong only as a pair, since 5 s lies beyond a run of
// 2 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionErrorTest,
    ::testing::Values(
        OptionCase{"--headless --width 0", "--width: must be a positive number"},
        OptionCase{"--headless --height -5", "--height: must be a positive number"},
        OptionCase{"--headless --max-seconds 0", "--max-seconds: must be a positive number"},
        OptionCase{"--headless --max-seconds -1", "--max-seconds: must be a positive number"},
        OptionCase{"--headless --screenshot /tmp/velstrand-never.png", "--screenshot needs the renderer"},
        OptionCase{"--screenshot-at 2", "--screenshot-at requires --screenshot"},
        OptionCase{"--screenshot /tmp/velstrand-never.png --screenshot-at 5 --max-seconds 2",
                   "--screenshot-at 5 is after the end of the run"},
        // A value option followed by another option has no value; it must not take the option.
        OptionCase{"--headless --report --offline", "--report is missing its value (it took --offline"},
        OptionCase{"--headless --record --touch", "--record is missing its value (it took --touch"},
        OptionCase{"--headless --seed -1", "--seed: must be a whole number from 0 to 18446744073709551615"},
        OptionCase{"--headless --seed 18446744073709551616", "--seed: must be a whole number"},
        OptionCase{"--headless --seed=", "--seed: must be a whole number"},
        OptionCase{"--headless --safe-insets 1e9,0,0,0", "--safe-insets: must be four pixel counts from 0 to 4096"},
        OptionCase{"--headless --width 100000", "--width: must be a positive number of pixels, at most 16384"},
        // Reports and recordings replace their file; a device or a pipe is not replaced.
        OptionCase{"--headless --report /dev/full", "--report /dev/full: not a regular file"},
        OptionCase{"--headless --record /dev/null", "--record /dev/null: not a regular file"}));

TEST_F(RunnerTest, HelpShowsTheDefaults) {
    const RunResult r = runVelstrand("--help");
    EXPECT_EQ(r.exitCode, 0);
    // These pieces pin the defaults as the help prints them, so a changed default, or a changed
    // way of printing it, needs a change here too.
    for (const char* d :
         {"=1280", "=720", "--seed UINT=1", "~/.local/share/velstrand", "--screenshot-at FLOAT:>= 0=1"}) {
        EXPECT_NE(r.output.find(d), std::string::npos) << d << "\n" << r.output;
    }
}

TEST_F(RunnerTest, LateScriptActionsAreNamedAtStartAndTheSceneNameMayBeAFileName) {
    // Entry 0 falls inside the run and only reloads Start, so the scene in the report stays the
    // same; entry 1 at 30 s is far past the end at 1 s.
    writeScript(R"([{"at": 0.5, "target": "Menu", "component": "SceneSwitcher", "method": "reload"},
                    {"at": 30, "target": "Menu", "component": "SceneSwitcher", "method": "reload"}])");
    const RunResult r = runVelstrand(common() + " --scene Start.json --max-seconds 1 --script " +
                                     (dir / "script.json").string() + " --report " + (dir / "r.json").string());
    // An action that comes too late is worth a warning but is no error, so the run still succeeds.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Script warning: " + (dir / "script.json").string() +
                            ": entry 1 is due at 30 s, after the end of the run (1 s); it will not run"),
              std::string::npos)
        << r.output;
    // Given as "Start.json" and reported as "Start": the ending is dropped from the scene's name.
    EXPECT_EQ(report()["scene"], "Start");
}

TEST(PlayScriptTest, FieldAndTagTargetsApplyAtTheirTimes) {
    TestWorld tw;
    // Both objects carry the same tag, so a single tagged entry has to act on two targets.
    tw.loadJson(R"({"objects": [{"name": "A", "tag": "Marker", "components": [{"type": "SceneSwitcher"}]},
                               {"name": "B", "tag": "Marker", "components": [{"type": "SceneSwitcher"}]}]})");
    // The later action is written first on purpose: entries apply by their time, not by their
    // place in the list. Index 99 lies outside the build list and leaves a log line that is easy
    // to look for.
    auto script = app::PlayScript::fromJson(nlohmann::json::parse(R"([
        {"at": 1.0, "target": "tag:Marker", "component": "SceneSwitcher", "method": "reload"},
        {"at": 0.5, "target": "A", "component": "SceneSwitcher", "method": "loadIndex", "arg": 99}
    ])"),
                                            "s.json");
    // Time is passed in as the total so far, not as a step. At 0.4 nothing is due yet; at 0.5 the
    // second entry applies, so an action is due as soon as the time equals its own.
    script.applyDue(tw.world(), 0.4);
    EXPECT_FALSE(tw.log().containsSubstring("build index 99"));
    script.applyDue(tw.world(), 0.5);
    EXPECT_TRUE(tw.log().containsSubstring("build index 99"));
    script.applyDue(tw.world(), 1.0);
    EXPECT_TRUE(tw.log().contains("Script: SceneSwitcher.reload on A"));
    EXPECT_TRUE(tw.log().contains("Script: SceneSwitcher.reload on B"));
    // True here because both entries have been applied, the tagged one to both of its objects.
    EXPECT_TRUE(script.finished());
}

TEST(PlayScriptTest, MalformedEntriesAreRejectedAtLoad) {
    TestWorld tw;
    // In order: an object instead of a list, a negative time, an unknown component, a number where
    // load takes text, an unknown field, and an entry with neither a method nor a field.
    const char* bad[] = {
        R"({"at": 1})",
        R"([{"at": -1, "target": "A", "component": "SceneSwitcher", "method": "reload"}])",
        R"([{"at": 1, "target": "A", "component": "Nope", "method": "reload"}])",
        R"([{"at": 1, "target": "A", "component": "SceneSwitcher", "method": "load", "arg": 3}])",
        R"([{"at": 1, "target": "A", "component": "SceneSwitcher", "field": "speed", "value": 3}])",
        R"([{"at": 1, "target": "A", "component": "SceneSwitcher"}])",
    };
    for (const char* text : bad) {
        // fromJson gets no world, so the entries are judged without looking for object "A". The
        // texts themselves must be valid JSON: a parse error has another type than LoadError and
        // would fail the check.
        EXPECT_THROW(app::PlayScript::fromJson(nlohmann::json::parse(text), "s.json"), engine::LoadError) << text;
    }
}

}  // namespace
