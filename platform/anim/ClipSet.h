#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/AnimationClip.h"

namespace engine {
struct GltfScene;
}

namespace engine::anim {

/// A named set of clips for an object's parts ("walk", "idle"), played by ClipPlayer and usable by
/// animator controllers. Asset "anim/<Name>" is the file assets/anim/<Name>.json:
/// {"clips": {"walk": {clip}, "idle": {clip}}} (see AnimationClip for the clip format).
///
/// Clips authored with a model: {"model": "models/EnemyRobot", "clips": {"Walk": {"loop": true},
/// "Attack0": {"events": [...]}}} takes each clip's tracks from the model file's animation of the same
/// name (its length too, unless given), while loop and events stay designer data. Track parts are the
/// nodes' paths in the file, so the clip animates the object the model was built under. Rotations
/// become Euler angles key by key; a key may turn at most 180 degrees about an axis from the last.
struct ClipSet {
    std::string source;  ///< the file it came from, for messages
    std::vector<AnimationClip> clips;

    /// Index of the clip called `name`, or -1.
    int find(std::string_view name) const;

    /// Throws LoadError naming `source` for malformed data or an empty set.
    /// `model` is the file "model" names (null when the set names none).
    static ClipSet fromJson(const nlohmann::json& json, std::string source, const GltfScene* model = nullptr);
};

/// Registers the loaders of ClipSet and AnimatorController assets.
void registerAnimationAssets();

}  // namespace engine::anim
