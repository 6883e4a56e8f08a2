/*
 * Tests how scene JSON becomes live components through the engine's registry, and how methods are
 * then called by name. The fixture registers the component, record and enum types, and each test
 * loads a scene or builds an object in its own TestWorld. Good data is checked field by field,
 * while bad data must raise a LoadError whose text leads to the mistake. The last tests invoke
 * bound events, including ones whose targets have been removed.
 */
#include <gtest/gtest.h>

#include "core/Recorder.h"
#include "platform/core/LoadError.h"
#include "support/TestWorld.h"

using testing_support::Recorder;
using testing_support::TestWorld;

namespace {

// The numbers must agree with the name and value pairs given to the registry in SetUp, because
// scenes may use either form.
enum class Kind { NPC = 0, Car = 1, Tank = 2, Jet = 3 };

// A plain record rather than a component; it is registered by itself so that Holder can hold a
// list of them.
struct Target {
    int count = 0;
    Kind kind = Kind::NPC;
    static void describe(engine::Describe<Target>& d) { d.field("count", &Target::count).field("kind", &Target::kind); }
};

// Covers field types that Recorder lacks: a list of records, a vector, a rotation and a bool.
class Holder : public engine::Component {
public:
    std::vector<Target> targets;
    engine::Vec3 offset{0.f};
    engine::Quat facing{1.f, 0.f, 0.f, 0.f};
    bool flag = false;
    static void describe(engine::Describe<Holder>& d) {
        d.field("targets", &Holder::targets)
            .field("offset", &Holder::offset)
            .field("facing", &Holder::facing)
            .field("flag", &Holder::flag);
    }
};

// A manager kept across scene loads whose later copies remove themselves, as the game's managers are.
class Keeper : public engine::Component {
public:
    // Static, so it outlasts a test's world. Keeper never assigns it; the test that needs a
    // survivor sets it and resets it afterwards.
    static inline engine::Ref<Keeper> ins;
    int calls = 0;
    // Passing ins to liveInstance is what lets a call bound to a removed Keeper be sent to the
    // instance that ins refers to.
    static void describe(engine::Describe<Keeper>& d) { d.liveInstance(Keeper::ins).method("Call", &Keeper::call); }
    void call() { ++calls; }
};

class RegistryTest : public ::testing::Test {
protected:
    // Runs before each test but after tw is constructed, so scenes naming these types have to be
    // loaded in the test bodies.
    void SetUp() override {
        testing_support::registerRecorder();
        engine::registry().component<Keeper>("Keeper");
        engine::registry().enumeration<Kind>("Kind", {{"NPC", 0}, {"Car", 1}, {"Tank", 2}, {"Jet", 3}});
        engine::registry().record<Target>("Target");
        engine::registry().component<Holder>("Holder");
    }
    TestWorld tw;
};

TEST_F(RegistryTest, ReadsEveryKindOfField) {
    tw.loadJson(R"({"objects": [{"name": "H", "components": [{"type": "Holder",
        "targets": [{"count": 3, "kind": "Tank"}, {"count": 1, "kind": 3}],
        "offset": [1, 2, 3], "facing": [0, 90, 0], "flag": true}]}]})");
    auto* h = tw->find("H")->getComponent<Holder>();
    // Stops the test on a wrong size, since the checks below index into the list.
    ASSERT_EQ(h->targets.size(), 2u);
    EXPECT_EQ(h->targets[0].count, 3);
    // The first entry gives its kind by name, the second by number: 3 is Jet.
    EXPECT_EQ(h->targets[0].kind, Kind::Tank);
    EXPECT_EQ(h->targets[1].kind, Kind::Jet);
    EXPECT_EQ(h->offset, (engine::Vec3{1, 2, 3}));
    // The JSON gives the rotation as three angles in degrees, not four quaternion parts. Turning
    // 90 about y carries forward onto +x, and the tolerance absorbs rounding.
    EXPECT_NEAR((h->facing * engine::vec3::forward).x, 1.f, 1e-5);
    EXPECT_TRUE(h->flag);
}

// One failing scene and a piece of text its error must contain. The text is matched literally as a
// substring, not as a pattern.
struct BadData {
    const char* scene;
    const char* mustMention;
};

class RegistryErrorTest : public RegistryTest, public ::testing::WithParamInterface<BadData> {};

TEST_P(RegistryErrorTest, BadDesignerDataFailsNamingFileObjectAndField) {
    try {
        tw.loadJson(std::string(GetParam().scene), "Broken");
        // FAIL returns from the test without throwing a LoadError, so the handler below can't hide
        // a load that succeeded.
        FAIL() << "the load should have failed";
    } catch (const engine::LoadError& e) {
        const std::string msg = e.what();
        // The second argument of loadJson, "Broken", comes back in the message as the file name.
        EXPECT_NE(msg.find("Broken.json"), std::string::npos) << msg;
        EXPECT_NE(msg.find(GetParam().mustMention), std::string::npos) << msg;
    }
    EXPECT_TRUE(tw->roots().empty()) << "a failed load leaves nothing half-built";
}

// Each row runs as a separate test and checks one substring, so the misspelt Recordr scene appears
// twice to check two parts of its message. The expected lists spell out names and their order:
// Recorder's fields come alphabetically, not in describe order, its methods follow setEnabled, and
// Kind's names follow their values. Adding a field or method to Recorder, or a value to Kind,
// therefore means updating these strings. Among the numeric rows, 1e39 fits a double but exceeds
// the largest float, about 3.4e38, and 10000000000 exceeds a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistryErrorTest,
    ::testing::Values(
        BadData{R"({"objects": [{"name": "A", "components": [{"type": "Recordr"}]}]})",
                "unknown component type 'Recordr'; valid: "},
        BadData{R"({"objects": [{"name": "A", "components": [{"type": "Recordr"}]}]})", ", Recorder, "},
        BadData{
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "speeed": 2}]}]})",
            "field 'speeed': unknown field of Recorder; valid: counter, label, onPoke, peer, speed, target, targets"},
        BadData{
            R"({"objects": [{"name": "Root", "children": [{"name": "A", "components": [{"type": "Recorder", "target": {"ref": "Nowhere"}}]}]}]})",
            "object 'Root/A'"},
        BadData{R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "target": {"ref": "Nowhere"}}]}]})",
                "unknown reference 'Nowhere'"},
        BadData{
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "onPoke": [{"target": "A", "component": "Recorder", "method": "Bomp"}]}]}]})",
            "unknown method 'Bomp' on Recorder; valid: setEnabled, Add, Bump, Say"},
        BadData{
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "onPoke": [{"target": "A", "component": "Recorder", "method": 5}]}]}]})",
            "\"method\" must name a method"},
        BadData{
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "onPoke": [{"target": {"ref": [[[1]]]}, "component": "Recorder", "method": "Bump"}]}]}]})",
            "\"target\" must be an object path"},
        BadData{
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "onPoke": [{"target": "A", "component": ["Recorder"], "method": "Bump"}]}]}]})",
            "\"component\" must name a component type"},
        BadData{
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "peer": {"ref": "A", "component": 3}}]}]})",
            "\"component\" must name a component type"},
        BadData{R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "speed": 1e39}]}]})",
                "the number is out of range"},
        BadData{R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "counter": 10000000000}]}]})",
                "expected a whole number from -2147483648 to 2147483647"},
        BadData{
            R"({"objects": [{"name": "A", "components": [{"type": "Holder", "targets": [{"count": 1, "kind": 7}]}]}]})",
            "7 is not a value of Kind; valid: NPC, Car, Tank, Jet"},
        BadData{
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "onPoke": [{"target": "A", "component": "Recorder", "method": "Add", "arg": "x"}]}]}]})",
            "takes int"},
        BadData{R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "speed": "fast"}]}]})",
                "expected a number"},
        BadData{
            R"({"objects": [{"name": "A", "components": [{"type": "Holder", "targets": [{"count": 1, "kind": "Boat"}]}]}]})",
            "targets[0].kind': 'Boat' is not a value of Kind; valid: NPC, Car, Tank, Jet"},
        BadData{
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "peer": {"ref": "A", "component": "Holder"}}]}]})",
            "no Holder component"},
        BadData{R"({"objects": [{"name": "A", "colour": 3}]})", "unknown object setting"},
        BadData{R"({"objects": [{"instance": "templates/Missing"}]})", "unknown template 'templates/Missing'"},
        // Misspelt keys inside a reference or a call would drop their value without a word.
        BadData{
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "peer": {"ref": "A", "COMPONENT": "Recorder"}}]}]})",
            "field 'peer': unknown key \"COMPONENT\"; valid: \"ref\", \"component\""},
        BadData{
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "onPoke": [{"target": "A", "component": "Recorder", "method": "Add", "agr": 2}]}]}]})",
            "onPoke[0]': unknown key \"agr\"; valid: \"target\", \"component\", \"method\", \"arg\""},
        // The parser would keep the second value and lose the first.
        BadData{R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "speed": 1, "speed": 2}]}]})",
                "the key \"objects > components > speed\" appears twice in one object"}));

TEST_F(RegistryTest, AbsurdlyDeepHierarchiesFailWithAMessage) {
    std::string scene = R"({"objects": [)";
    // Each pass opens an object and its children array, and the next loop closes both in reverse
    // order. The text stays well-formed JSON, so 400 levels against a limit of 256 is the only
    // thing wrong with it.
    for (int i = 0; i < 400; ++i) scene += R"({"name": "N", "children": [)";
    for (int i = 0; i < 400; ++i) scene += "]}";
    scene += "]}";
    try {
        tw.loadJson(scene, "Deep");
        FAIL() << "the load should have failed";
    } catch (const engine::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("nested more than 256 levels"), std::string::npos) << e.what();
    }
}

TEST_F(RegistryTest, MethodsAreCalledByNameWithConvertedArguments) {
    auto* r = tw.makeWith<Recorder>("R");
    EXPECT_TRUE(engine::registry().call(*r, "Add", engine::Arg{5}));
    // The float 2.0 is converted to the int that Add takes, so counter ends at 5 + 2 = 7.
    EXPECT_TRUE(engine::registry().call(*r, "Add", engine::Arg{2.0f}));
    EXPECT_EQ(r->counter, 7);
    // A string has no conversion to int here, so the call reports false. An unknown method name
    // also returns false and is written to the log.
    EXPECT_FALSE(engine::registry().call(*r, "Add", engine::Arg{std::string("x")}));
    EXPECT_FALSE(engine::registry().call(*r, "Missing"));
    EXPECT_TRUE(tw.log().containsSubstring("Missing"));
}

TEST_F(RegistryTest, BoundEventsCallDesignerTargetsThenRunTimeListeners) {
    // The second binding names no component, so setActive is called on the Panel object itself.
    tw.loadJson(R"({"objects": [
        {"name": "Panel", "active": false},
        {"name": "Btn", "components": [{"type": "Recorder", "onPoke": [
            {"target": "Btn", "component": "Recorder", "method": "Add", "arg": 2},
            {"target": "Panel", "method": "setActive", "arg": true}]}]}]})");
    auto* r = tw->find("Btn")->getComponent<Recorder>();
    int listened = 0;
    // The lambda captures listened by reference, so that local has to outlive the later
    // invocations.
    r->onPoke.addListener([&] { ++listened; });
    r->onPoke.invoke();
    EXPECT_EQ(r->counter, 2);
    EXPECT_NE(tw->find("Panel"), nullptr);
    EXPECT_EQ(listened, 1);
    // Drops only listeners added at run time. The bindings from the scene stay, so the next invoke
    // raises counter from 2 to 4 while listened remains 1.
    r->onPoke.removeAllListeners();
    r->onPoke.invoke();
    EXPECT_EQ(r->counter, 4);
    EXPECT_EQ(listened, 1);
}

TEST_F(RegistryTest, ACallBoundToARemovedCopyReachesTheSurvivorAndOtherwiseIsLoggedOnce) {
    tw.loadJson(R"({"objects": [
        {"name": "Survivor", "components": [{"type": "Keeper"}]},
        {"name": "Copy", "components": [{"type": "Keeper"}]},
        {"name": "Gone", "components": [{"type": "Recorder"}]},
        {"name": "Btn", "components": [{"type": "Recorder", "onPoke": [
            {"target": "Copy", "component": "Keeper", "method": "Call"},
            {"target": "Gone", "component": "Recorder", "method": "Bump"}]}]}]})");
    Keeper* survivor = tw->find("Survivor")->getComponent<Keeper>();
    // Set by hand because loading two Keepers does not choose a survivor; the redirect depends on
    // this reference.
    Keeper::ins = survivor;
    tw->remove(*tw->find("Copy"));
    tw->remove(*tw->find("Gone"));
    // The world is stepped before the event fires, and the assertion after it confirms that Copy
    // can no longer be found.
    tw.step(1);
    ASSERT_EQ(tw->find("Copy"), nullptr);
    auto* btn = tw->find("Btn")->getComponent<Recorder>();
    // Emptied so that the count below sees only lines caused by the two invocations that follow.
    tw.log().clear();
    btn->onPoke.invoke();
    btn->onPoke.invoke();
    EXPECT_EQ(survivor->calls, 2) << "the copy's call goes to the surviving instance";
    int skipped = 0;
    // Each matching line adds one. Bump is skipped on both invocations, so a total of 1 shows that
    // the repeat was not logged.
    for (const std::string& line : tw.log().lines())
        skipped += line.find("Bump was not called: its target Gone was removed") != std::string::npos;
    EXPECT_EQ(skipped, 1) << "a call with no target left is logged the first time only";

    // Without a live instance the Copy binding has nowhere to go, even though Survivor still
    // exists, so calls stays at 2. Both earlier calls on this binding were redirected, making this
    // its first skip, which is why the log-once rule still lets the message through.
    Keeper::ins.reset();
    btn->onPoke.invoke();
    EXPECT_EQ(survivor->calls, 2);
    EXPECT_TRUE(tw.log().containsSubstring("Call was not called: its target Copy was removed"));
}

}  // namespace
