/*
 * Checks how the soak run's figures are judged and reported, using figures made by hand instead of
 * a long run. A steady run serves as the base; each case changes one thing in a fresh copy, or in
 * the limits, and lists the exact faults that must come out. Counts are compared with the second
 * level start or the second arrival between levels, and memory with the first sample after the
 * warm-up. The last test feeds the same base to the JSON report.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "soak/SoakCheck.h"

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

// Builds a snapshot whose figures all follow from the arguments. The order of the services
// matters, since cases below reach ignored pairs as services[1] and web requests as services[2].
// The extra flag on web requests marks a count that may differ from one snapshot to the next
// without being a fault.
engine::WorldCensus census(std::size_t objects, std::size_t subscriptions = 8, std::size_t ignoredPairs = 0) {
    engine::WorldCensus c;
    c.liveObjects = objects;
    c.components = objects * 2;
    c.eventSubscriptions = subscriptions;
    c.routines = 2;
    c.services = {{"physics bodies", 7}, {"ignored collision pairs", ignoredPairs}, {"web requests", 0, true}};
    return c;
}

// Four levels and their returns to the selection, every figure steady from the second level on (the
// first level start lacks the subscriptions the menu manager adds at its first frame), and a flat
// resident memory sampled every 50 s over 600 s.
soak::SoakFigures steadyRun() {
    soak::SoakFigures f;
    for (int i = 0; i < 4; ++i) {
        soak::LevelRecord l;
        l.level = i + 1;
        // Gives starts at 5, 145, 285 and 425 s, and the arrivals below fall at 0, 140, 280 and
        // 420 s. The expected fault texts quote these times, so a change here has to be made there
        // too.
        l.startedAt = 5.0 + 140.0 * i;
        l.outcome = "success";
        l.atStart = census(485, i == 0 ? 6 : 8);
        f.levels.push_back(l);
        f.between.push_back({"LevelSelection", 140.0 * i, census(i == 0 ? 112 : 207, i == 0 ? 0 : 3)});
    }
    // Thirteen samples, one every 50 s, so index 10 is the sample at 500 s and the last is at 600
    // s.
    for (int t = 0; t <= 600; t += 50) f.memory.push_back({static_cast<double>(t), 40 * kMiB});
    f.simulatedSeconds = 600.0;
    return f;
}

// One change to the steady run and the faults it must cause, in order. Despite the field's name,
// each text is compared as a whole.
struct Case {
    const char* what;
    std::function<void(soak::SoakFigures&, soak::SoakLimits&)> change;
    std::vector<std::string> faultsContaining;  // one entry per expected fault
};

TEST(SoakCheckTest, FaultsNameWhatGrewWhereAndASteadyRunHasNone) {
    const std::vector<Case> cases = {
        {"steady", [](soak::SoakFigures&, soak::SoakLimits&) {}, {}},
        {"an object left behind by every level from the third on",
         [](soak::SoakFigures& f, soak::SoakLimits&) {
             // Only the object count is raised. The component count keeps its old value, so each
             // of the two level starts yields one fault and not two.
             f.levels[2].atStart.liveObjects = 486;
             f.levels[3].atStart.liveObjects = 487;
         },
         {"level start 3 (level 3, 285.0 s): 486 live objects, the second had 485",
          "level start 4 (level 4, 425.0 s): 487 live objects, the second had 485"}},
        {"a listener left behind, seen in the level selection",
         [](soak::SoakFigures& f, soak::SoakLimits&) { f.between[3].census.eventSubscriptions = 4; },
         {"arrival 4 in LevelSelection (420.0 s): 4 event subscriptions, the second had 3"}},
        {"ignored pairs piling up in the physics service",
         [](soak::SoakFigures& f, soak::SoakLimits&) { f.between[2].census.services[1].count = 259; },
         {"arrival 3 in LevelSelection (280.0 s): 259 ignored collision pairs, the second had 0"}},
        {"a download under way at a level start is no fault",
         [](soak::SoakFigures& f, soak::SoakLimits&) { f.levels[3].atStart.services[2].count = 1; },
         {}},
        {"fewer routines than the second level start is no fault, more is",
         [](soak::SoakFigures& f, soak::SoakLimits&) {
             // Level 3 has fewer routines than the second start and level 4 has more. Only the
             // second is reported, so the check looks for growth, not for any difference.
             f.levels[2].atStart.routines = 1;
             f.levels[3].atStart.routines = 3;
         },
         {"level start 4 (level 4, 425.0 s): 3 timed routines, the second had 2"}},
        {"growth during the warm-up does not count",
         [](soak::SoakFigures& f, soak::SoakLimits& l) {
             // The low sample at 0 s lies before the warm-up ends. Taken as the base, the later 40
             // MiB would look like growth of 300 %.
             l.warmUpSeconds = 150.0;
             f.memory[0].resident = 10 * kMiB;
         },
         {}},
        {"9 % over the memory after warm-up is within the limit",
         [](soak::SoakFigures& f, soak::SoakLimits&) { f.memory.back().resident = 40 * kMiB * 109 / 100; },
         {}},
        {"11 % over the memory after warm-up is not",
         [](soak::SoakFigures& f, soak::SoakLimits& l) {
             // With this warm-up the sample at 100 s is the base. 40 MiB times 1.11 is 44.4 MiB at
             // 500 s, just over the limit of 10 %.
             l.warmUpSeconds = 100.0;
             f.memory[10].resident = 40 * kMiB * 111 / 100;
         },
         {"resident memory 44.4 MiB at 500 s is 11.0 % above the 40.0 MiB after warm-up (100 s); the limit is 10 %"}},
        {"without the memory check (AddressSanitizer) memory is not judged",
         [](soak::SoakFigures& f, soak::SoakLimits& l) {
             l.checkMemory = false;
             f.memory.back().resident = 80 * kMiB;
         },
         {}},
        {"two level starts prove nothing",
         [](soak::SoakFigures& f, soak::SoakLimits&) { f.levels.resize(2); },
         {"2 level start(s) in 600 s: at least three are needed to compare"}},
        {"a run that ends inside the warm-up proves nothing about memory",
         [](soak::SoakFigures&, soak::SoakLimits& l) { l.warmUpSeconds = 900.0; },
         {"no memory sample after the warm-up of 900 s (the run lasted 600 s)"}},
    };
    for (const Case& c : cases) {
        soak::SoakFigures figures = steadyRun();
        soak::SoakLimits limits;
        // Set before the case's change is applied, so that a case can replace it.
        limits.warmUpSeconds = 60.0;
        c.change(figures, limits);
        const std::vector<std::string> faults = soak::findFaults(figures, limits);
        // The loop below uses one index for both lists, so unequal sizes have to stop the test
        // here.
        ASSERT_EQ(faults.size(), c.faultsContaining.size()) << c.what << ": " << (faults.empty() ? "" : faults.front());
        for (std::size_t i = 0; i < faults.size(); ++i) EXPECT_EQ(faults[i], c.faultsContaining[i]) << c.what;
    }
}

TEST(SoakCheckTest, TheReportCarriesEveryLevelAndTheMemoryAfterWarmUp) {
    soak::SoakFigures figures = steadyRun();
    figures.memory.back().resident = 41 * kMiB;
    soak::SoakLimits limits;
    limits.warmUpSeconds = 60.0;
    const nlohmann::json r = soak::figuresReport(figures, limits);
    ASSERT_EQ(r["levels"].size(), 4u);
    EXPECT_EQ(r["levels"][1]["at_start"]["objects"], 485);
    EXPECT_EQ(r["levels"][1]["at_start"]["services"]["physics bodies"], 7);
    EXPECT_EQ(r["between_levels"][3]["census"]["event_subscriptions"], 3);
    EXPECT_EQ(r["memory"]["after_warm_up_kib"], 40 * 1024);  // the sample at 100 s
    EXPECT_EQ(r["memory"]["peak_kib"], 41 * 1024);
    // From 40 MiB after the warm-up to 41 MiB at the end is 1/40, or 2.5 %.
    EXPECT_DOUBLE_EQ(r["memory"]["growth_percent"].get<double>(), 2.5);
}

}  // namespace
