/*
 * Builds an AnimatorController from JSON and looks up its parameters and states by name. fromJson
 * reads parameters, clips, states and then transitions, because each later section refers to
 * earlier ones by name and stores the index or clip it finds. The first problem throws a LoadError
 * naming the source and field, so a caller gets a complete controller or none. That lets the code
 * that plays it use the stored indices without checking them again.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/anim/ClipSet.h"
#include "platform/core/LoadError.h"
#include "platform/core/World.h"

namespace engine::anim {
namespace {

// Checks the type of a JSON value before reading it, and turns a mismatch into an error that names
// the place. It keeps a reference to the source string, which must outlive it.
class Reader {
public:
    explicit Reader(const std::string& source) : m_source(source) {}

    [[noreturn]] void fail(std::string_view field, std::string_view what) const {
        throw LoadError(fmt::format("{}: {}: {}", m_source, field, what));
    }
    // Rejecting unknown keys makes a misspelt optional key fail loudly instead of being ignored.
    // It also proves that the value is an object, which the contains calls and key lookups after
    // it rely on.
    void onlyKeys(const nlohmann::json& j, std::initializer_list<std::string_view> allowed,
                  std::string_view field) const {
        if (!j.is_object()) fail(field, "expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
                fail(field, fmt::format("unknown key '{}'", it.key()));
            }
        }
    }
    // An empty name is refused like a missing one, so names that pass through here have at least
    // one character.
    std::string text(const nlohmann::json& j, std::string_view field) const {
        if (!j.is_string() || j.get<std::string>().empty()) fail(field, "expected a name");
        return j.get<std::string>();
    }
    bool boolean(const nlohmann::json& j, std::string_view field) const {
        if (!j.is_boolean()) fail(field, "expected true or false");
        return j.get<bool>();
    }
    float number(const nlohmann::json& j, std::string_view field) const {
        // Whole numbers are accepted too: both 1 and 1.0 give 1.0.
        if (!j.is_number()) fail(field, "expected a number");
        return j.get<float>();
    }
    const std::string& source() const { return m_source; }

private:
    const std::string& m_source;
};

}  // namespace

// A linear search that answers the position in the list, or -1. Conditions store this position and
// the animator keeps its values in the same order, so the list must not be reordered once
// conditions exist.
int AnimatorController::parameterIndex(std::string_view name) const {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::stateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The world is needed just for "clipSet"; without that key it may be null.
std::shared_ptr<AnimatorController> AnimatorController::fromJson(const nlohmann::json& j, std::string source,
                                                                 World* world) {
    auto c = std::make_shared<AnimatorController>();
    c->source = std::move(source);
    // Made after the move and from the controller's own copy, since the argument no longer holds
    // the text.
    const Reader r(c->source);
    r.onlyKeys(j, {"parameters", "clipSet", "clips", "defaultState", "states", "transitions"}, "controller");

    if (j.contains("parameters")) {
        const nlohmann::json& params = j["parameters"];
        if (!params.is_array()) r.fail("parameters", "expected a list");
        for (std::size_t i = 0; i < params.size(); ++i) {
            const std::string field = fmt::format("parameters[{}]", i);
            r.onlyKeys(params[i], {"name", "type", "default"}, field);
            if (!params[i].contains("name") || !params[i].contains("type")) {
                r.fail(field, "expected {\"name\": \"Walk\", \"type\": \"bool\" or \"trigger\"}");
            }
            Parameter p;
            p.name = r.text(params[i]["name"], field + ".name");
            const std::string type = r.text(params[i]["type"], field + ".type");
            if (type == "bool") {
                p.type = ParameterType::Bool;
            } else if (type == "trigger") {
                p.type = ParameterType::Trigger;
            } else {
                r.fail(field + ".type", fmt::format("'{}' is neither \"bool\" nor \"trigger\"", type));
            }
            if (params[i].contains("default")) {
                // Refused even when the default is false: a trigger may not carry the key at all.
                if (p.type == ParameterType::Trigger) r.fail(field + ".default", "a trigger starts unset");
                p.defaultValue = r.boolean(params[i]["default"], field + ".default");
            }
            // Must come before the push, or the parameter would find itself and be reported as a
            // duplicate.
            if (c->parameterIndex(p.name) >= 0) r.fail(field + ".name", fmt::format("'{}' is listed twice", p.name));
            c->parameters.push_back(std::move(p));
        }
    }

    std::shared_ptr<const ClipSet> clipSet;
    if (j.contains("clipSet")) {
        const std::string path = r.text(j["clipSet"], "clipSet");
        if (!world) r.fail("clipSet", "clip sets can only be loaded through the world's assets");
        try {
            clipSet = world->assets().load<ClipSet>(path);
        } catch (const LoadError& e) {
            // Thrown again through the reader, so the message names this controller and the path
            // as well as the cause inside the set.
            r.fail("clipSet", fmt::format("clip set '{}': {}", path, e.what()));
        }
    }
    std::vector<std::shared_ptr<const AnimationClip>> ownClips;
    if (j.contains("clips")) {
        if (!j["clips"].is_object()) r.fail("clips", "expected {\"name\": {clip}, ...}");
        for (auto it = j["clips"].begin(); it != j["clips"].end(); ++it) {
            ownClips.push_back(std::make_shared<const AnimationClip>(
                AnimationClip::fromJson(it.value(), it.key(), fmt::format("{}: clip '{}'", c->source, it.key()))));
        }
    }
    // The controller's own clips are searched first, so one of them hides a clip of the same name
    // in the set.
    auto findClip = [&](const std::string& name) -> std::shared_ptr<const AnimationClip> {
        for (const auto& clip : ownClips) {
            if (clip->name == name) return clip;
        }
        if (clipSet) {
            const int i = clipSet->find(name);
            // The pointer aims at one clip but shares ownership of the whole set, so the set stays
            // loaded while a state uses the clip. Copying the clip is avoided, and states naming
            // the same clip get the same address, which the animator uses to share bindings.
            if (i >= 0)
                return std::shared_ptr<const AnimationClip>(clipSet, &clipSet->clips[static_cast<std::size_t>(i)]);
        }
        return nullptr;
    };

    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty()) {
        // At least one state is required, so that a default state can exist.
        r.fail("states", "expected a list with at least one state");
    }
    const nlohmann::json& states = j["states"];
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string field = fmt::format("states[{}]", i);
        r.onlyKeys(states[i], {"name", "clip", "speed"}, field);
        if (!states[i].contains("name")) r.fail(field, "every state needs a name");
        State s;
        s.name = r.text(states[i]["name"], field + ".name");
        if (s.name == "*") r.fail(field + ".name", "'*' stands for any state and cannot name one");
        if (c->stateIndex(s.name) >= 0) r.fail(field + ".name", fmt::format("'{}' is listed twice", s.name));
        if (states[i].contains("clip")) {
            const nlohmann::json& clip = states[i]["clip"];
            // A clip written inside the state takes the state's name and belongs to that state
            // alone: findClip does not see it, so other states cannot refer to it. A string is
            // looked up instead. Leaving "clip" out is allowed and gives a state that poses
            // nothing.
            if (clip.is_object()) {
                s.clip = std::make_shared<const AnimationClip>(
                    AnimationClip::fromJson(clip, s.name, fmt::format("{}: state '{}'", c->source, s.name)));
            } else {
                const std::string name = r.text(clip, field + ".clip");
                s.clip = findClip(name);
                if (!s.clip) {
                    r.fail(field + ".clip", fmt::format("unknown clip '{}' (not in \"clips\"{})", name,
                                                        clipSet ? " nor in the clip set" : ""));
                }
            }
        }
        if (states[i].contains("speed")) s.speed = r.number(states[i]["speed"], field + ".speed");
        c->states.push_back(std::move(s));
    }
    if (j.contains("defaultState")) {
        const std::string name = r.text(j["defaultState"], "defaultState");
        // Resolved after the list is complete, so the default may be a state anywhere in it.
        c->defaultState = c->stateIndex(name);
        if (c->defaultState < 0) r.fail("defaultState", fmt::format("unknown state '{}'", name));
    }

    if (j.contains("transitions")) {
        const nlohmann::json& transitions = j["transitions"];
        if (!transitions.is_array()) r.fail("transitions", "expected a list");
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            const std::string field = fmt::format("transitions[{}]", i);
            const nlohmann::json& t = transitions[i];
            r.onlyKeys(t, {"from", "to", "conditions", "exitTime", "canTransitionToSelf", "duration"}, field);
            if (!t.contains("from") || !t.contains("to")) r.fail(field, "expected \"from\" and \"to\" states");
            Transition tr;
            const std::string from = r.text(t["from"], field + ".from");
            // "*" is not looked up, as no state can have that name; tr.from then keeps its initial
            // value.
            if (from != "*") {
                tr.from = c->stateIndex(from);
                if (tr.from < 0) r.fail(field + ".from", fmt::format("unknown state '{}'", from));
            }
            const std::string to = r.text(t["to"], field + ".to");
            // "*" gets no special treatment here, so as a target it fails as an unknown state.
            tr.to = c->stateIndex(to);
            if (tr.to < 0) r.fail(field + ".to", fmt::format("unknown state '{}'", to));
            if (t.contains("conditions")) {
                const nlohmann::json& conds = t["conditions"];
                if (!conds.is_array()) r.fail(field + ".conditions", "expected a list");
                for (std::size_t k = 0; k < conds.size(); ++k) {
                    const std::string cf = fmt::format("{}.conditions[{}]", field, k);
                    r.onlyKeys(conds[k], {"parameter", "equals"}, cf);
                    if (!conds[k].contains("parameter")) r.fail(cf, "expected {\"parameter\": \"Name\"}");
                    const std::string name = r.text(conds[k]["parameter"], cf + ".parameter");
                    Condition cond;
                    cond.parameter = c->parameterIndex(name);
                    if (cond.parameter < 0) r.fail(cf + ".parameter", fmt::format("unknown parameter '{}'", name));
                    const Parameter& p = c->parameters[static_cast<std::size_t>(cond.parameter)];
                    // The two kinds have opposite rules for "equals": {"parameter": "Walk",
                    // "equals": false} is valid for a bool, while a trigger must leave the key out
                    // and a bool must have it.
                    if (p.type == ParameterType::Trigger) {
                        if (conds[k].contains("equals")) {
                            r.fail(cf + ".equals",
                                   fmt::format("'{}' is a trigger: it holds while set, drop \"equals\"", name));
                        }
                    } else {
                        if (!conds[k].contains("equals")) {
                            r.fail(cf, fmt::format("'{}' is a bool: say which value with \"equals\"", name));
                        }
                        cond.equals = r.boolean(conds[k]["equals"], cf + ".equals");
                    }
                    tr.conditions.push_back(cond);
                }
            }
            if (t.contains("exitTime")) {
                // A separate flag is needed because 0 is a valid exit time, reached on the state's
                // first step. Values above 1 are allowed too: 2.5 means two and a half clip
                // lengths.
                tr.hasExitTime = true;
                tr.exitTime = r.number(t["exitTime"], field + ".exitTime");
                if (tr.exitTime < 0.f) r.fail(field + ".exitTime", "must be 0 or more (normalised time)");
            }
            if (t.contains("duration")) {
                tr.duration = r.number(t["duration"], field + ".duration");
                // 0 is allowed and means a cut without an ease.
                if (!(tr.duration >= 0.f)) r.fail(field + ".duration", "must be 0 or more (seconds)");
            }
            if (t.contains("canTransitionToSelf")) {
                tr.canTransitionToSelf = r.boolean(t["canTransitionToSelf"], field + ".canTransitionToSelf");
            }
            // File order is kept, and it matters: the animator takes the first transition that
            // fits.
            c->transitions.push_back(std::move(tr));
        }
    }
    return c;
}

}  // namespace engine::anim
