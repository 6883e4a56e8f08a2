/*
 * Builds clip sets from JSON, alone or combined with the animations of a glTF model, and registers
 * the loaders that fetch those files. The set loader reads the JSON, parses the model if one is
 * named, and passes both to fromJson, which takes the clip settings from the JSON and adds the
 * model's tracks. Rotation keys are turned from quaternions into Euler angles on the way. Problems
 * found here are thrown as LoadError with the source in the text.
 */
#include "platform/anim/ClipSet.h"

#include <algorithm>
#include <optional>
#include <span>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Assets.h"
#include "platform/core/LoadError.h"
#include "platform/core/World.h"
#include "platform/data/GltfScene.h"

namespace engine::anim {

int ClipSet::find(std::string_view name) const {
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

namespace {

// Picks, for each Euler component, the turn nearest the previous key's, so a swing through 180
// degrees does not spin the long way round between keys.
Vec3 nearestTurn(Vec3 degrees, const Vec3& previous) {
    // With 10 before it, 350 becomes -10; with 170 before it, -170 becomes 190. A difference of
    // exactly 180 is left as it is.
    for (int a = 0; a < 3; ++a) {
        while (degrees[a] - previous[a] > 180.f) degrees[a] -= 360.f;
        while (degrees[a] - previous[a] < -180.f) degrees[a] += 360.f;
    }
    return degrees;
}

// Adds the model's channels to a clip already read from JSON. Channels of one node share the track
// with that node's path, and a channel replaces the keys the track already had for the same
// property.
void addModelTracks(AnimationClip& clip, const GltfScene& model, const GltfScene::Animation& animation) {
    for (const GltfScene::Channel& ch : animation.channels) {
        const std::string part = model.pathOf(ch.node);
        auto track = std::find_if(clip.tracks.begin(), clip.tracks.end(),
                                  [&](const AnimationClip::Track& t) { return t.part == part; });
        if (track == clip.tracks.end()) {
            clip.tracks.push_back({part, {}, {}, {}});
            // push_back may move the tracks, so the iterator is taken afresh.
            track = clip.tracks.end() - 1;
        }
        std::vector<AnimationClip::Key>& keys = ch.path == GltfScene::Path::Translation ? track->position
                                                : ch.path == GltfScene::Path::Rotation  ? track->rotation
                                                                                        : track->scale;
        keys.clear();
        for (std::size_t k = 0; k < ch.times.size(); ++k) {
            const Vec4& v = ch.values[k];
            Vec3 value(v);
            if (ch.path == GltfScene::Path::Rotation) {
                // The channel stores x, y, z, w, but Quat takes w first.
                value = eulerAngles(Quat(v.w, v.x, v.y, v.z));
                // Compares with the key already adjusted, so turns add up: 170, -170, -150 becomes
                // 170, 190, 210.
                if (!keys.empty()) value = nearestTurn(value, keys.back().value);
            }
            keys.push_back({ch.times[k], value});
        }
    }
}

}  // namespace

ClipSet ClipSet::fromJson(const nlohmann::json& j, std::string source, const GltfScene* model) {
    ClipSet set;
    set.source = std::move(source);
    if (!j.is_object() || !j.contains("clips") || !j["clips"].is_object() || j["clips"].empty()) {
        throw LoadError(set.source + ": expected {\"clips\": {\"name\": {clip}, ...}} with at least one clip");
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "clips" && it.key() != "model")
            throw LoadError(fmt::format("{}: unknown key '{}'", set.source, it.key()));
    }
    // No files are read here, so a set that names a model needs the caller to pass it in.
    if (j.contains("model") && !model) throw LoadError(set.source + ": \"model\" sets load through the world's assets");
    for (auto it = j["clips"].begin(); it != j["clips"].end(); ++it) {
        const std::string where = fmt::format("{}: clip '{}'", set.source, it.key());
        if (!model) {
            set.clips.push_back(AnimationClip::fromJson(it.value(), it.key(), where));
            continue;
        }
        const GltfScene::Animation* animation = nullptr;
        for (const GltfScene::Animation& a : model->animations)
            if (a.name == it.key()) animation = &a;
        if (!animation) {
            std::string names;
            for (const GltfScene::Animation& a : model->animations) names += (names.empty() ? "" : ", ") + a.name;
            throw LoadError(fmt::format("{}: the model has no animation '{}' (it has: {})", where, it.key(),
                                        names.empty() ? "none" : names));
        }
        nlohmann::json clipJson = it.value();
        // A length in the JSON wins. Otherwise the model's is used, raised to at least 0.001 so
        // that a single-pose animation of length 0 still gets a positive length.
        if (clipJson.is_object() && !clipJson.contains("length"))
            clipJson["length"] = std::max(animation->length, 1e-3f);
        AnimationClip clip = AnimationClip::fromJson(clipJson, it.key(), where);
        addModelTracks(clip, *model, *animation);
        set.clips.push_back(std::move(clip));
    }
    return set;
}

void registerAnimationAssets() {
    registerAssetLoader<ClipSet>([](const std::string& path, World& world) {
        const nlohmann::json j = world.assets().readJsonAsset(path + ".json");
        const std::string source = world.assets().describe(path + ".json");
        // JSON that is not an object also goes this way, so that fromJson reports it.
        if (!j.is_object() || !j.contains("model")) return std::make_shared<ClipSet>(ClipSet::fromJson(j, source));
        if (!j["model"].is_string()) throw LoadError(source + ": \"model\" is a model path (\"models/Name\")");
        const std::string file = j["model"].get<std::string>() + ".glb";
        const std::optional<std::string> bytes = world.assets().read(file);
        if (!bytes) throw LoadError(source + ": its model " + world.assets().describe(file) + " does not exist");
        // The model is needed only during this call; addModelTracks copies the paths and keys into
        // the set.
        const GltfScene model = GltfScene::fromGlb(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
            world.assets().describe(file));
        return std::make_shared<ClipSet>(ClipSet::fromJson(j, source, &model));
    });
    // Controllers get the world as well, because they may refer to a clip set that has to be
    // loaded.
    registerAssetLoader<AnimatorController>([](const std::string& path, World& world) {
        return AnimatorController::fromJson(world.assets().readJsonAsset(path + ".json"),
                                            world.assets().describe(path + ".json"), &world);
    });
}

}  // namespace engine::anim
