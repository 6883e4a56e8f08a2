#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/AnimationClip.h"

namespace engine {
class World;
}

namespace engine::anim {

struct ClipSet;

/// An animation state machine shared by every Animator that uses it. Asset "anim/<Name>" is the
/// file assets/anim/<Name>.json:
///
///   {"parameters": [{"name": "Walk", "type": "bool", "default": false}, {"name": "Hit", "type": "trigger"}],
///    "clipSet": "anim/RobotClips",                  (optional: clips by name from a clip set)
///    "clips": {"idle": {clip}},                     (optional: clips of this controller alone)
///    "defaultState": "Idle",                        (optional: the first state)
///    "states": [{"name": "Idle", "clip": "idle", "speed": 1}, {"name": "Spin", "clip": {clip}}],
///    "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walk", "equals": true}]},
///                    {"from": "*", "to": "Hurt", "conditions": [{"parameter": "Hit"}]},
///                    {"from": "Hurt", "to": "Idle", "exitTime": 1}]}
///
/// "from": "*" is any state. A bool condition compares with "equals"; a trigger condition holds
/// while the trigger is set and consumes it when the transition is taken. "exitTime" (normalised
/// time of the source state) makes a transition wait for that point of the clip; on a looping clip
/// a value below 1 means that point of every pass. A state without a clip holds the pose and counts
/// time as if it lasted one second. States switch at once unless the transition gives a "duration"
/// (scaled seconds): then the parts the new state's clip moves ease from where they were to its pose
/// over that time, so a walk does not snap into a punch.
struct AnimatorController {
    enum class ParameterType { Bool, Trigger };
    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Bool;
        bool defaultValue = false;
    };
    struct Condition {
        int parameter = 0;
        bool equals = true;
    };
    static constexpr int kAnyState = -1;
    struct Transition {
        int from = kAnyState;
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 0.f;
        bool canTransitionToSelf = false;
        float duration = 0.f;  ///< seconds of the ease into the new state's pose; 0 switches at once
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;  ///< null: no clip
        float speed = 1.f;
    };

    std::string source;  ///< the file it came from, for messages
    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;

    int parameterIndex(std::string_view name) const;
    int stateIndex(std::string_view name) const;

    /// Throws LoadError naming `source` for an unknown parameter, state or clip, a duplicate name,
    /// a trigger compared with "equals", or malformed data. `world` loads a referenced clip set.
    static std::shared_ptr<AnimatorController> fromJson(const nlohmann::json& json, std::string source, World* world);
};

}  // namespace engine::anim
