/*
 * Loads named clips from JSON and registers the loaders that connect asset paths with clip sets
 * and animator controllers. A controller that refers to a clip set reaches the first loader from
 * within the second, through the world passed along.
 */
#include "platform/anim/ClipSet.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Assets.h"
#include "platform/core/LoadError.h"
#include "platform/core/World.h"

namespace engine::anim {

// Returns the position in clips, or -1 for an unknown name.
int ClipSet::find(std::string_view name) const {
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

ClipSet ClipSet::fromJson(const nlohmann::json& j, std::string source) {
    ClipSet set;
    set.source = std::move(source);
    // The tests run left to right, so the lookups of "clips" happen only on an object that has the
    // key.
    if (!j.is_object() || !j.contains("clips") || !j["clips"].is_object() || j["clips"].empty()) {
        throw LoadError(set.source + ": expected {\"clips\": {\"name\": {clip}, ...}} with at least one clip");
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "clips") throw LoadError(fmt::format("{}: unknown key '{}'", set.source, it.key()));
    }
    for (auto it = j["clips"].begin(); it != j["clips"].end(); ++it) {
        set.clips.push_back(AnimationClip::fromJson(it.value(), it.key(), fmt::format("{}: clip '{}'", set.source, it.key())));
    }
    return set;
}

void registerAnimationAssets() {
    // Paths come without an extension: "anim/RobotClips" reads "anim/RobotClips.json".
    registerAssetLoader<ClipSet>([](const std::string& path, World& world) {
        return std::make_shared<ClipSet>(ClipSet::fromJson(world.assets().readJsonAsset(path + ".json"), world.assets().describe(path + ".json")));
    });
    registerAssetLoader<AnimatorController>([](const std::string& path, World& world) {
        return AnimatorController::fromJson(world.assets().readJsonAsset(path + ".json"), world.assets().describe(path + ".json"), &world);
    });
}

}  // namespace engine::anim
