/*
 * Judges what a soak run measured and turns the same figures into JSON. findFaults holds later
 * level starts and selection arrivals against the second of their kind through compare, then holds
 * resident memory against the sample memoryBaseline picks. figuresReport works out its memory
 * range from that same baseline but passes no judgement, so report and verdict agree on where
 * warm-up ends. The functions only read the figures and keep nothing between calls, so their order
 * is free.
 */
#include "soak/SoakCheck.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/RunReport.h"

namespace soak {
namespace {

constexpr double kMiB = 1024.0 * 1024.0;
constexpr std::size_t kFirstCompared = 1;  // index of the level start (and selection arrival) others match

// The member pointer lets one loop read the same count out of two censuses, so a further count
// needs only a row in the table below.
struct Figure {
    const char* name;
    std::size_t engine::WorldCensus::*member;
    bool mustMatch;  // false: may be lower than the first, never higher
};

constexpr Figure kFigures[] = {
    {"live objects", &engine::WorldCensus::liveObjects, true},
    {"components", &engine::WorldCensus::components, true},
    {"event subscriptions", &engine::WorldCensus::eventSubscriptions, true},
    {"timed routines", &engine::WorldCensus::routines, false},
    {"delayed calls", &engine::WorldCensus::pendingInvokes, false},
    {"delayed removals", &engine::WorldCensus::pendingRemovals, false},
};

// One line per figure of `now` that left the first census's value.
void compare(const engine::WorldCensus& first, const engine::WorldCensus& now, const std::string& where,
             std::vector<std::string>& faults) {
    for (const Figure& f : kFigures) {
        const std::size_t a = first.*f.member;
        const std::size_t b = now.*f.member;
        // With 5 timed routines at first, 4 now passes and 6 is a fault; with 120 live objects,
        // 119 is as much a fault as 121.
        if (b == a || (!f.mustMatch && b < a)) continue;
        // The words "the second" are fixed text and hold only while kFirstCompared is 1.
        faults.push_back(fmt::format("{}: {} {}, the second had {}", where, b, f.name, a));
    }
    // What the services hold may be lower at a load, never higher; work in flight (a download, an
    // ad load) is whatever happens to run at that moment.
    for (const engine::CensusFigure& f : now.services) {
        if (f.inFlight) continue;
        // Matched by name, so the two service lists need not have the same order or length.
        const auto was = std::find_if(first.services.begin(), first.services.end(),
                                      [&](const engine::CensusFigure& w) { return w.name == f.name; });
        // A figure the first census lacks counts as 0 there, so holding even one is a fault. One
        // that has since vanished is not looked at, which fits the rule that lower is fine.
        const std::size_t a = was == first.services.end() ? 0 : was->count;
        if (f.count > a) faults.push_back(fmt::format("{}: {} {}, the second had {}", where, f.count, f.name, a));
    }
}

}  // namespace

// The result points into figures.memory and is valid only while that vector is unchanged. The
// search takes the first match in stored order, so samples must be in time order.
const MemorySample* memoryBaseline(const SoakFigures& figures, const SoakLimits& limits) {
    for (const MemorySample& m : figures.memory) {
        if (m.at >= limits.warmUpSeconds) return &m;
    }
    return nullptr;
}

std::vector<std::string> findFaults(const SoakFigures& figures, const SoakLimits& limits) {
    std::vector<std::string> faults;
    // Index 1 is the reference and index 2 the first one held to it, hence three. The function
    // goes on after this fault, so memory is still judged in a short run.
    if (figures.levels.size() < kFirstCompared + 2) {
        faults.push_back(fmt::format("{} level start(s) in {:.0f} s: at least three are needed to compare",
                                     figures.levels.size(), figures.simulatedSeconds));
    }
    // The first level brings the objects kept across loads to life (the game scene makes the menu
    // manager, which subscribes at its first frame), so the second level start and the first return to
    // the level selection after a level are what every later one must match.
    for (std::size_t i = kFirstCompared + 1; i < figures.levels.size(); ++i) {
        const LevelRecord& l = figures.levels[i];
        compare(figures.levels[kFirstCompared].atStart, l.atStart,
                fmt::format("level start {} (level {}, {:.1f} s)", i + 1, l.level, l.startedAt), faults);
    }
    for (std::size_t i = kFirstCompared + 1; i < figures.between.size(); ++i) {
        const SceneVisit& v = figures.between[i];
        compare(figures.between[kFirstCompared].census, v.census,
                fmt::format("arrival {} in {} ({:.1f} s)", i + 1, v.scene, v.at), faults);
    }
    if (!limits.checkMemory) return faults;
    const MemorySample* base = memoryBaseline(figures, limits);
    if (!base) {
        faults.push_back(fmt::format("no memory sample after the warm-up of {:.0f} s (the run lasted {:.0f} s)",
                                     limits.warmUpSeconds, figures.simulatedSeconds));
        return faults;
    }
    // Samples before the baseline weigh 0, so a warm-up spike cannot win: with 500 MiB at 100 s, a
    // baseline of 400 MiB at 300 s and 430 MiB at 900 s, the peak is 430. The vector holds at
    // least the baseline, so the iterator can be dereferenced.
    const auto peak = std::max_element(
        figures.memory.begin(), figures.memory.end(), [&](const MemorySample& a, const MemorySample& b) {
            return (a.at >= base->at ? a.resident : 0) < (b.at >= base->at ? b.resident : 0);
        });
    // The growth is a fraction: 400 MiB with 0.10 allows about 440 MiB.
    const double limit = static_cast<double>(base->resident) * (1.0 + limits.memoryGrowth);
    if (static_cast<double>(peak->resident) > limit) {
        faults.push_back(
            fmt::format("resident memory {:.1f} MiB at {:.0f} s is {:.1f} % above the {:.1f} MiB after warm-up "
                        "({:.0f} s); the limit is {:.0f} %",
                        static_cast<double>(peak->resident) / kMiB, peak->at,
                        100.0 * (static_cast<double>(peak->resident) / static_cast<double>(base->resident) - 1.0),
                        static_cast<double>(base->resident) / kMiB, base->at, 100.0 * limits.memoryGrowth));
    }
    return faults;
}

nlohmann::json figuresReport(const SoakFigures& figures, const SoakLimits& limits) {
    // Whole KiB, rounded down: 2047 bytes give 1.
    auto kib = [](std::size_t bytes) { return bytes / 1024; };
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelRecord& l : figures.levels) {
        // An empty outcome is written as null, which sets a level the run ended in apart from a
        // named outcome.
        levels.push_back({{"level", l.level},
                          {"started_at", l.startedAt},
                          {"seconds", l.seconds},
                          {"outcome", l.outcome.empty() ? nlohmann::json() : nlohmann::json(l.outcome)},
                          {"at_start", app::censusReport(l.atStart)},
                          {"resident_kib", kib(l.residentAtStart)}});
    }
    nlohmann::json between = nlohmann::json::array();
    for (const SceneVisit& v : figures.between)
        between.push_back({{"scene", v.scene}, {"at", v.at}, {"census", app::censusReport(v.census)}});
    nlohmann::json memory = {
        {"samples", figures.memory.size()}, {"checked", limits.checkMemory}, {"warm_up_seconds", limits.warmUpSeconds}};
    // Without a baseline the four keys below are left out, so a reader of the report must treat
    // them as optional.
    if (const MemorySample* base = memoryBaseline(figures, limits)) {
        std::size_t low = base->resident;
        std::size_t high = base->resident;
        for (const MemorySample& m : figures.memory) {
            if (m.at < base->at) continue;
            low = std::min(low, m.resident);
            high = std::max(high, m.resident);
        }
        memory["after_warm_up_kib"] = kib(base->resident);
        memory["low_kib"] = kib(low);
        memory["peak_kib"] = kib(high);
        // Scaling by 1000, rounding and dividing by 10 keeps one decimal: 310 over a baseline of
        // 300 gives 3.3. It cannot go negative, since the high starts at the baseline.
        memory["growth_percent"] =
            std::round(1000.0 * (static_cast<double>(high) / static_cast<double>(base->resident) - 1.0)) / 10.0;
    }
    // The very first sample, warm-up or not, shows how much the warm-up itself added.
    if (!figures.memory.empty()) memory["first_kib"] = kib(figures.memory.front().resident);
    return {{"levels", levels}, {"between_levels", between}, {"memory", memory}};
}

}  // namespace soak
