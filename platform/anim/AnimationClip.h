#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Arg.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace engine::anim {

/// A keyframed animation of an object's parts: per named child, optional position, rotation (Euler
/// degrees, interpolated per angle, so a key from 0 to 360 spins once) and scale curves, sampled
/// with linear interpolation and held flat before the first and after the last key; plus events
/// that call a method by name on the animated object at given clip times.
///
/// JSON: {"length": 1.0, "loop": true,
///        "tracks": [{"part": "Legs/Left", "position": [{"time": 0, "value": [0,0,0]}, ...],
///                    "rotation": [...], "scale": [...]}],
///        "events": [{"time": 0.5, "method": "OnAttack", "arg": 0}]}
/// A track's "part" is a slash path below the animated object; "" animates the object itself.
struct AnimationClip {
    struct Key {
        float time = 0.f;  ///< seconds from the clip start
        Vec3 value{0.f};
    };
    struct Track {
        std::string part;
        std::vector<Key> position, rotation, scale;
    };
    struct Event {
        float time = 0.f;  ///< seconds from the clip start
        std::string method;
        Arg arg;  ///< none, int, float or text
    };

    std::string name;
    float length = 1.f;  ///< seconds, above 0
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<Event> events;  ///< in time order

    /// Reads a clip; `where` names the file (and clip) in errors. Throws LoadError for a missing or
    /// non-positive length, keys out of time order, an event outside the clip, or an unknown key.
    static AnimationClip fromJson(const nlohmann::json& json, std::string name, std::string_view where);

    /// Value of a curve at `time` (seconds); the curve must not be empty.
    static Vec3 sample(const std::vector<Key>& keys, float time);

    /// Clip time (seconds into one pass) at a play time that keeps growing across loops.
    float clipTime(double playTime, bool looping) const;

    /// Resolves each track's part below `root`, one entry per track (empty where the part is
    /// missing). Missing parts are logged once here, naming `owner`.
    void bind(SceneObject& root, std::vector<Ref<SceneObject>>& targets, std::string_view owner) const;
    /// Poses the bound parts at `clipSeconds`.
    void apply(const std::vector<Ref<SceneObject>>& targets, float clipSeconds) const;

    /// Appends the events whose time falls in (from, to] of the play time; a looping clip repeats
    /// its events every pass, an event passed several times in one call is given once.
    void eventsBetween(double from, double to, bool looping, std::vector<const Event*>& out) const;
};

}  // namespace engine::anim
