#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/AnimationClip.h"

namespace engine::anim {

/// A named set of clips for an object's parts ("walk", "idle"), played by ClipPlayer and usable by
/// animator controllers. Asset "anim/<Name>" is the file assets/anim/<Name>.json:
/// {"clips": {"walk": {clip}, "idle": {clip}}} (see AnimationClip for the clip format).
struct ClipSet {
    std::string source;  ///< the file it came from, for messages
    std::vector<AnimationClip> clips;

    /// Index of the clip called `name`, or -1.
    int find(std::string_view name) const;

    /// Throws LoadError naming `source` for malformed data or an empty set.
    static ClipSet fromJson(const nlohmann::json& json, std::string source);
};

/// Registers the loaders of ClipSet and AnimatorController assets.
void registerAnimationAssets();

}  // namespace engine::anim
