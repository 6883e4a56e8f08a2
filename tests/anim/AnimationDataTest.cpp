/*
 * Checks the animation data itself, without playing it: how keys are sampled, which events fall
 * within a step of time, and what loading sorts, accepts or refuses. The clip tests feed keys or
 * parsed JSON straight to AnimationClip. The faulty controllers go through expectLoadError, which
 * turns the LoadError into checks on its text. The last test alone needs a world, because it loads
 * through the world's assets.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ClipSet.h"
#include "platform/core/LoadError.h"
#include "tests/anim/AnimTestSupport.h"

namespace {

using engine::Vec3;
using engine::anim::AnimationClip;
using engine::anim::AnimatorController;
using nlohmann::json;

// Time 1.75 lies halfway between the keys at 1.5 and 2, so y is halfway from 0 to 4, which is 2.
// Times before the first key or after the last give that key's value. The 180 at time 1 shows that
// angles are interpolated as plain numbers: 0 to 360 is a full turn, not a standstill.
TEST(ClipCurves, SampleInterpolatesLinearlyAndHoldsAtTheEnds) {
    const std::vector<AnimationClip::Key> keys = {
        {0.5f, {0.f, 0.f, 0.f}}, {1.5f, {10.f, 0.f, 360.f}}, {2.f, {10.f, 4.f, 360.f}}};
    struct Case {
        float time;
        Vec3 expected;
    };
    const Case cases[] = {
        {0.f, {0.f, 0.f, 0.f}},     {0.5f, {0.f, 0.f, 0.f}},     {1.f, {5.f, 0.f, 180.f}},
        {1.5f, {10.f, 0.f, 360.f}}, {1.75f, {10.f, 2.f, 360.f}}, {9.f, {10.f, 4.f, 360.f}},
    };
    for (const Case& c : cases) {
        const Vec3 v = AnimationClip::sample(keys, c.time);
        EXPECT_NEAR(glm::distance(v, c.expected), 0.f, 1e-4f) << "at " << c.time;
    }
}

// A step excludes its start and includes its end, so two steps that meet at 0.5 give the event
// there to the first of them and never to both.
TEST(ClipEvents, FireOncePerCrossingOfTheirTime) {
    const AnimationClip clip = AnimationClip::fromJson(
        json::parse(R"({"length": 1.0, "events": [{"time": 0, "method": "A"}, {"time": 0.5, "method": "B"}]})"), "c",
        "test");
    struct Case {
        const char* what;
        // Play time that is not wrapped into the clip: with a length of 1, the looping step from
        // 0.9 to 1.1 crosses 1.0, which is time 0 of the next pass, and so yields A.
        double from, to;
        bool loop;
        std::vector<std::string> expected;
    };
    // Since the start is excluded, a play has to begin just below 0 to catch an event at time 0.
    // The step from 0.2 to 5.2 meets B at 0.5 before A at 1.0, yet the result is A, B: a step over
    // whole passes lists events in clip order.
    const Case cases[] = {
        {"start of play includes time 0", -1e-9, 0.1, false, {"A"}},
        {"after the start, time 0 is past", 0.0, 0.4, false, {}},
        {"up to an event includes it", 0.4, 0.5, false, {"B"}},
        {"from an event excludes it", 0.5, 0.9, false, {}},
        {"a long step passes both", -1e-9, 3.0, false, {"A", "B"}},
        {"a loop wraps onto its start", 0.9, 1.1, true, {"A"}},
        {"many passes in one step give each event once", 0.2, 5.2, true, {"A", "B"}},
        {"no time passing, no events", 0.5, 0.5, true, {}},
    };
    for (const Case& c : cases) {
        std::vector<const AnimationClip::Event*> out;
        clip.eventsBetween(c.from, c.to, c.loop, out);
        std::vector<std::string> names;
        for (const auto* e : out) names.push_back(e->method);
        EXPECT_EQ(names, c.expected) << c.what;
    }
}

TEST(ClipEvents, CarryTheirArguments) {
    // The events are written in the order 0.3, 0.1, 0.2, so the indices below hold only if loading
    // sorts them into I, T, F.
    const AnimationClip clip =
        AnimationClip::fromJson(json::parse(R"({"length": 1, "events": [{"time": 0.3, "method": "F", "arg": 1.5},
                                                  {"time": 0.1, "method": "I", "arg": 2},
                                                  {"time": 0.2, "method": "T", "arg": "hi"}]})"),
                                "c", "test");
    ASSERT_EQ(clip.events.size(), 3u);
    EXPECT_EQ(clip.events[0].method, "I") << "events are kept in time order";
    // The type follows the JSON value: 2 is held as an int and 1.5 as a float. std::get throws
    // when the variant holds another type, so a wrong type fails the test as well.
    EXPECT_EQ(std::get<int>(clip.events[0].arg), 2);
    EXPECT_EQ(std::get<std::string>(clip.events[1].arg), "hi");
    EXPECT_FLOAT_EQ(std::get<float>(clip.events[2].arg), 1.5f);
}

// Passes only when a LoadError comes out; an exception of another type is not caught here and ends
// the calling test as a failure.
void expectLoadError(const json& j, const std::string& fragment) {
    try {
        AnimatorController::fromJson(j, "anim/Bad.json", nullptr);
        ADD_FAILURE() << "loaded, but expected an error mentioning: " << fragment;
    } catch (const engine::LoadError& e) {
        const std::string what = e.what();
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix check.
        EXPECT_EQ(what.rfind("anim/Bad.json: ", 0), 0u) << what;
        EXPECT_NE(what.find(fragment), std::string::npos) << what;
    }
}

TEST(ControllerData, BadControllersFailToLoadNamingTheFileAndTheFault) {
    // Valid states and parameters shared by the cases, so that the fault named by the fragment is
    // the one that stops the load.
    const json states = json::array({{{"name", "A"}}, {{"name", "B"}}});
    const json params = json::array({{{"name", "On"}, {"type", "bool"}}, {{"name", "Go"}, {"type", "trigger"}}});
    struct Case {
        const char* what;
        json controller;
        std::string fragment;
    };
    // nlohmann turns a braced list into an object when all its elements are pairs that begin with
    // a string, so the lists of records go through json::array to stay arrays.
    const Case cases[] = {
        {"no states", json::object(), "at least one state"},
        {"unknown key", {{"states", states}, {"stats", 1}}, "unknown key 'stats'"},
        {"unknown parameter in a condition",
         {{"states", states},
          {"parameters", params},
          {"transitions", json::array({{{"from", "A"},
                                        {"to", "B"},
                                        {"conditions", json::array({{{"parameter", "Of"}, {"equals", true}}})}}})}},
         "transitions[0].conditions[0].parameter: unknown parameter 'Of'"},
        {"unknown target state",
         {{"states", states}, {"transitions", json::array({{{"from", "A"}, {"to", "C"}}})}},
         "transitions[0].to: unknown state 'C'"},
        {"unknown source state",
         {{"states", states}, {"transitions", json::array({{{"from", "Z"}, {"to", "A"}}})}},
         "transitions[0].from: unknown state 'Z'"},
        {"unknown default state", {{"states", states}, {"defaultState", "Q"}}, "defaultState: unknown state 'Q'"},
        {"duplicate state", {{"states", json::array({{{"name", "A"}}, {{"name", "A"}}})}}, "'A' is listed twice"},
        {"unknown parameter type",
         {{"states", states}, {"parameters", json::array({{{"name", "X"}, {"type", "int"}}})}},
         "neither \"bool\" nor \"trigger\""},
        {"trigger compared with a value",
         {{"states", states},
          {"parameters", params},
          {"transitions", json::array({{{"from", "A"},
                                        {"to", "B"},
                                        {"conditions", json::array({{{"parameter", "Go"}, {"equals", true}}})}}})}},
         "'Go' is a trigger"},
        {"bool without a value",
         {{"states", states},
          {"parameters", params},
          {"transitions",
           json::array({{{"from", "A"}, {"to", "B"}, {"conditions", json::array({{{"parameter", "On"}}})}}})}},
         "'On' is a bool"},
        {"unknown clip name", {{"states", json::array({{{"name", "A"}, {"clip", "run"}}})}}, "unknown clip 'run'"},
        {"clip without a length",
         {{"states", json::array({{{"name", "A"}, {"clip", json::object()}}})}},
         "needs a length"},
        {"event outside its clip",
         {{"states",
           json::array({{{"name", "A"},
                         {"clip", {{"length", 1}, {"events", json::array({{{"time", 2}, {"method", "M"}}})}}}}})}},
         "events[0].time: must lie within the clip"},
        {"keys out of order",
         {{"states",
           json::array({{{"name", "A"},
                         {"clip",
                          {{"length", 1},
                           {"tracks",
                            json::array({{{"part", "P"},
                                          {"position", json::array({{{"time", 0.5}, {"value", {0, 0, 0}}},
                                                                    {{"time", 0.2}, {"value", {1, 1, 1}}}})}}})}}}}})}},
         "keys must be in time order"},
    };
    for (const Case& c : cases) {
        // A failed check reports a line inside expectLoadError, which is the same for all cases;
        // the trace tells which case was running.
        SCOPED_TRACE(c.what);
        expectLoadError(c.controller, c.fragment);
    }
}

TEST(ControllerData, ClipSetsAndControllersLoadAsAssets) {
    testing_support::TestWorld tw(animtest::fixtureAssets());
    engine::anim::registerAnim();
    // Asset paths start at the assets directory and leave out the extension.
    auto controller = tw->assets().load<AnimatorController>("anim/Robot");
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->states.size(), 4u);
    EXPECT_EQ(controller->states[static_cast<std::size_t>(controller->defaultState)].name, "Idle");
    auto clips = tw->assets().load<engine::anim::ClipSet>("anim/RobotClips");
    // Compares addresses, so a copy of the clip with equal keys would fail. It also relies on the
    // first state in the fixture being the one that uses "walk".
    EXPECT_EQ(controller->states[0].clip.get(), &clips->clips[static_cast<std::size_t>(clips->find("walk"))])
        << "the controller shares the clip set's clips";
    EXPECT_EQ(tw->assets().load<AnimatorController>("anim/Robot"), controller) << "loaded once, shared";
    EXPECT_THROW(tw->assets().load<AnimatorController>("anim/Nope"), engine::LoadError);
}

}  // namespace
