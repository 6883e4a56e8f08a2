/*
 * Turns a play-test script, a JSON list of timed actions, into calls on a running world. Loading
 * checks every entry without needing its target object, throws engine::LoadError at the first bad
 * one and sorts the rest by time. A runner then passes its clock to applyDue before each tick, and
 * the cursor m_next walks the sorted list so that an applied action is not applied again. App
 * events are posted to the world's lifecycle for the runner to pick up. Other actions look up
 * their objects when due and go through the registry, which calls the method or writes the field.
 */
#include "app/PlayScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>

#include <fmt/format.h>

#include "platform/core/AppLifecycle.h"
#include "platform/core/Arg.h"
#include "platform/core/Component.h"
#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace app {

namespace {

// Deeper than any value a field takes; copies and log dumps of a value recurse, so hostile nesting stops here.
constexpr int kMaxValueDepth = 64;

// Counts container levels, not elements: with a limit of 1, [1] passes and [[1]] does not. The
// limit also bounds this function's own recursion.
bool nestedDeeperThan(const nlohmann::json& j, int limit) {
    if (!j.is_structured()) return false;
    if (limit <= 0) return true;
    for (const auto& v : j) {
        if (nestedDeeperThan(v, limit - 1)) return true;
    }
    return false;
}

// Looks at the value itself only; a list that holds such objects is not a reference here.
bool isReference(const nlohmann::json& j) { return j.is_object() && (j.contains("ref") || j.contains("asset")); }

// {"at": 3, "app": "minimize", "seconds": 2}: an event of the app's life instead of a component call.
template <class Bad>
void readAppAction(const nlohmann::json& e, PlayScript::Action& a, Bad&& bad) {
    // The caller has already checked "at", and `bad` always throws, so each line below may rely on
    // the checks above it.
    a.at = e["at"].get<double>();
    engine::AppEvent event{};
    if (!e["app"].is_string() || !engine::appEventFromName(e["app"].get<std::string>(), event)) {
        bad("\"app\" must be one of background, foreground, minimize, restore, lowMemory");
    }
    a.app = e["app"].get<std::string>();
    // Unknown keys are refused, so a misspelt "seconds" stops the load instead of being ignored.
    for (auto it = e.begin(); it != e.end(); ++it) {
        if (it.key() != "at" && it.key() != "app" && it.key() != "seconds") {
            bad("an app event has \"at\", \"app\" and, for minimize and background, \"seconds\"; not \"" + it.key() +
                "\"");
        }
    }
    if (e.contains("seconds")) {
        const bool leaves = event == engine::AppEvent::Background || event == engine::AppEvent::Minimize;
        if (!leaves) bad("\"seconds\" (the time away) belongs to minimize and background only");
        // The type test comes first because get<double> throws a JSON exception, not a LoadError,
        // on a text. Zero is refused since both runners take a time of 0 as away with no scheduled
        // return.
        if (!e["seconds"].is_number() || !(e["seconds"].get<double>() > 0) ||
            !std::isfinite(e["seconds"].get<double>())) {
            bad("\"seconds\" must be a number of seconds > 0");
        }
        a.awaySeconds = e["seconds"].get<double>();
    }
}

}  // namespace

PlayScript PlayScript::load(const std::filesystem::path& file, engine::World* world) {
    std::ifstream in(file);
    if (!in) throw engine::LoadError(file.string() + ": script file not found");
    nlohmann::json j;
    try {
        // The two flags make the parser throw on malformed text and skip comments in the script.
        j = nlohmann::json::parse(in, nullptr, true, true);
    } catch (const nlohmann::json::exception& e) {
        throw engine::LoadError(file.string() + ": malformed JSON: " + e.what());
    }
    return fromJson(j, file.string(), world);
}

// `file` serves only the messages, and `world` only the context of the trial read below.
PlayScript PlayScript::fromJson(const nlohmann::json& list, const std::string& file, engine::World* world) {
    PlayScript s;
    s.m_file = file;
    if (!list.is_array()) throw engine::LoadError(file + ": a script is a list of actions");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        Action a;
        // Sorting moves the entries, so each keeps its place in the file, counted from 0, for
        // later messages.
        a.index = i;
        auto bad = [&](const std::string& what) {
            throw engine::LoadError(fmt::format("{}: entry {}: {}", file, i, what));
        };
        if (!e.is_object()) bad("expected an object");
        if (!e.contains("at") || !e["at"].is_number() || !(e["at"].get<double>() >= 0) ||
            !std::isfinite(e["at"].get<double>())) {
            bad("\"at\" must be a number of seconds >= 0");
        }
        if (e.contains("app")) {
            readAppAction(e, a, bad);
            s.m_actions.push_back(std::move(a));
            continue;
        }
        if (!e.contains("target") || !e["target"].is_string()) bad("\"target\" must be an object path or \"tag:Name\"");
        if (!e.contains("component") || !e["component"].is_string()) bad("\"component\" must name a component type");
        a.at = e["at"].get<double>();
        a.target = e["target"].get<std::string>();
        a.component = e["component"].get<std::string>();
        const engine::TypeInfo* type = engine::registry().find(a.component);
        if (!type || !type->isComponent) {
            bad("unknown component type '" + a.component + "'; " +
                engine::validNames(engine::registry().componentNames()));
        }
        const bool hasMethod = e.contains("method");
        const bool hasField = e.contains("field");
        // Equal flags mean both keys or neither.
        if (hasMethod == hasField)
            bad("an entry has either \"method\" (with an optional \"arg\") or \"field\" with \"value\"");
        if (hasMethod) {
            if (!e["method"].is_string()) bad("\"method\" must name a method");
            a.method = e["method"].get<std::string>();
            const engine::MethodInfo* m = type->method(a.method);
            if (!m)
                bad("unknown method '" + a.method + "' of " + a.component + "; " +
                    engine::validNames(type->methodNames()));
            if (e.contains("arg") && e["arg"].is_structured()) bad("\"arg\" must be a bool, a number or a text");
            a.arg = e.value("arg", nlohmann::json());
            engine::Arg converted;
            // Only the success of the conversion matters here: `converted` is dropped, and apply
            // builds the argument from the stored JSON again.
            if (!engine::convertArg(engine::argFromJson(a.arg), m->arg, converted)) {
                bad(fmt::format("method '{}' takes {}", a.method, engine::argKindName(m->arg)));
            }
        } else {
            if (!e["field"].is_string()) bad("\"field\" must name a field");
            a.field = e["field"].get<std::string>();
            if (!type->field(a.field))
                bad("unknown field '" + a.field + "' of " + a.component + "; " +
                    engine::validNames(type->fieldNames()));
            if (!e.contains("value")) bad("\"field\" needs a \"value\"");
            // Must stay ahead of the copy into a.value.
            if (nestedDeeperThan(e["value"], kMaxValueDepth))
                bad(fmt::format("\"value\" is nested more than {} levels deep", kMaxValueDepth));
            a.value = e["value"];
            // The value is read into a scratch component now, so a value of the wrong type stops the run
            // before it starts. References name objects of the scene that runs, so they are checked when due.
            if (!isReference(a.value)) {
                // The scratch component belongs to no object and is destroyed at the end of this
                // block, so the trial read leaves the scene's own components alone.
                std::unique_ptr<engine::Component> scratch = engine::registry().createComponent(a.component);
                engine::LoadContext ctx;
                ctx.file = fmt::format("{}: entry {}", file, i);
                ctx.world = world;
                if (scratch) engine::registry().readComponent(*scratch, nlohmann::json{{a.field, a.value}}, ctx);
            }
        }
        s.m_actions.push_back(std::move(a));
    }
    // applyDue relies on this order. Entries with the same time keep their file order: times 2, 1,
    // 1 run as entries 1, 2, 0.
    std::stable_sort(s.m_actions.begin(), s.m_actions.end(),
                     [](const Action& x, const Action& y) { return x.at < y.at; });
    return s;
}

// The pointers lead into this script's own list and must not outlive it. The test is the exact
// opposite of the one in applyDue and ignores what has really been applied.
std::vector<const PlayScript::Action*> PlayScript::actionsAfter(double seconds) const {
    std::vector<const Action*> late;
    for (const Action& a : m_actions) {
        if (a.at > seconds + 1e-9) late.push_back(&a);
    }
    return late;
}

void PlayScript::fail(const Action& a, const std::string& what) const {
    throw engine::LoadError(fmt::format("{}: entry {} (target '{}'): {}", m_file, a.index, a.target, what));
}

// One call runs every action that has come due, so a long frame loses none. The slack absorbs
// rounding in the clock: an action at 3 runs when the clock reads 2.9999999995.
void PlayScript::applyDue(engine::World& world, double simulatedSeconds) {
    while (m_next < m_actions.size() && m_actions[m_next].at <= simulatedSeconds + 1e-9) {
        apply(world, m_actions[m_next]);
        // Advances only after apply returns; an action that threw stays the next one.
        ++m_next;
    }
}

void PlayScript::apply(engine::World& world, const Action& a) const {
    if (!a.app.empty()) {
        engine::AppEvent event{};
        // The result can be ignored, as loading accepted the name.
        engine::appEventFromName(a.app, event);
        if (a.awaySeconds > 0) {
            engine::logf("Script: app {} for {} s", a.app, a.awaySeconds);
        } else {
            engine::logf("Script: app {}", a.app);
        }
        // Nothing happens to the app yet: the headless runner takes the event later in the same
        // frame, the window runner on its next pass.
        world.lifecycle().post(event, a.awaySeconds);
        return;
    }
    std::vector<engine::SceneObject*> targets;
    const bool byTag = a.target.starts_with("tag:");
    if (byTag) {
        // Drops the four characters of the prefix: "tag:Enemy" looks for "Enemy". Without the
        // prefix, a path match wins over a name match.
        world.findAllWithTag(a.target.substr(4), targets);
    } else if (engine::SceneObject* o = world.findByPath(a.target)) {
        targets.push_back(o);
    } else if (engine::SceneObject* byName = world.find(a.target)) {
        targets.push_back(byName);
    }
    if (targets.empty() && !byTag) fail(a, "no such object");
    const engine::TypeInfo* type = engine::registry().find(a.component);
    // A tag names a set: its members without the component are skipped, and an empty set is only noted.
    int applied = 0;
    for (engine::SceneObject* o : targets) {
        engine::Component* c = nullptr;
        for (const auto& comp : o->components()) {
            // The first matching component is the only one used, even if the object has several.
            if (comp->typeInfo() && comp->typeInfo()->isA(*type)) {
                c = comp.get();
                break;
            }
        }
        if (!c && byTag) continue;
        // Reached only for a target given by path or name; fail throws, so `c` is not null below.
        if (!c) fail(a, fmt::format("object '{}' has no {} component", o->path(), a.component));
        ++applied;
        if (!a.method.empty()) {
            engine::logf("Script: {}.{} on {}", a.component, a.method, o->path());
            engine::registry().call(*c, a.method, engine::argFromJson(a.arg));
        } else {
            engine::LoadContext ctx;
            ctx.file = m_file;
            ctx.objectPath = o->path();
            ctx.world = &world;
            // References that loading left unchecked are resolved here against the running scene,
            // by path only, without the fallback to a name that targets have.
            ctx.resolveObject = [&world](std::string_view p) { return world.findByPath(p); };
            engine::logf("Script: {}.{} = {} on {}", a.component, a.field, a.value.dump(), o->path());
            // Wraps the value as an object with the field as its single key, the same shape the
            // trial read used at load.
            engine::registry().readComponent(*c, nlohmann::json{{a.field, a.value}}, ctx);
        }
    }
    // Covers both a tag that found nothing and one whose objects all lack the component.
    if (byTag && applied == 0) {
        engine::logf("Script: entry {}: no active object tagged '{}' has a {} component", a.index, a.target.substr(4),
                     a.component);
    }
}

}  // namespace app
