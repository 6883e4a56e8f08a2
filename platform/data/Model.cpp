/*
 * Turns a model's JSON description into a list of placed primitives and, on request, merges that
 * list into one mesh. The registered loader reads the JSON asset and hands it to `fromJson`, which
 * throws on the first problem, so a Model it returns has at least one part and a known primitive
 * in each. Loading builds no geometry; `combined` does that later from the parts.
 */
#include "platform/data/Model.h"

#include <memory>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/LoadError.h"
#include "platform/core/World.h"

namespace engine {

// The rightmost factor acts first, so scale works along the part's own axes before the rotation
// turns them. With scale 2, no rotation and position (1, 0, 0), the point (1, 0, 0) goes to (2, 0,
// 0) and then to (3, 0, 0).
Mat4 ModelPart::localMatrix() const {
    return glm::translate(Mat4(1.f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.f), scale);
}

// Only geometry survives the merge: part names, materials and colours are dropped.
MeshData Model::combined() const {
    MeshData mesh;
    for (const ModelPart& part : parts) mesh.append(makePrimitive(part.primitive), part.localMatrix());
    return mesh;
}

namespace {

[[noreturn]] void fail(std::string_view file, std::string_view where, std::string_view what) {
    throw LoadError(std::string(file) + ": " + std::string(where) + ": " + std::string(what));
}

// Both limits must stay at or below 4, the size of the result. Components the list leaves out keep
// their defaults, so [1, 0, 0] becomes (1, 0, 0, 1): a colour of three numbers gets alpha 1, and
// Vec3 callers drop the fourth.
Vec4 readVector(const nlohmann::json& j, std::size_t minSize, std::size_t maxSize, std::string_view file,
                const std::string& where) {
    if (!j.is_array() || j.size() < minSize || j.size() > maxSize) {
        fail(file, where,
             "expected a list of " +
                 (minSize == maxSize ? std::to_string(minSize)
                                     : std::to_string(minSize) + " to " + std::to_string(maxSize)) +
                 " numbers");
    }
    Vec4 v{0.f, 0.f, 0.f, 1.f};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) fail(file, where, "expected a list of numbers");
        v[static_cast<int>(i)] = j[i].get<float>();
    }
    return v;
}

std::string readText(const nlohmann::json& j, std::string_view file, const std::string& where) {
    if (!j.is_string()) fail(file, where, "expected a text");
    return j.get<std::string>();
}

}  // namespace

Model Model::fromJson(const nlohmann::json& json, std::string_view file) {
    // `contains` has to come before the lookup, since `operator[]` on a const json object requires
    // the key to exist.
    if (!json.is_object() || !json.contains("parts") || !json["parts"].is_array()) {
        fail(file, "parts", "a model needs a list \"parts\" of primitives");
    }
    const nlohmann::json& list = json["parts"];
    if (list.empty()) fail(file, "parts", "the list is empty; add at least one part");
    for (const auto& [key, value] : json.items()) {
        if (key != "parts") fail(file, key, "unknown key (a model has only \"parts\")");
    }

    Model model;
    model.parts.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& p = list[i];
        const std::string at = "parts[" + std::to_string(i) + "]";
        if (!p.is_object()) fail(file, at, "expected an object");
        ModelPart part;
        // `part.primitive` already starts as Cube, so only this flag can tell an omitted key from
        // an explicit "cube".
        bool hasPrimitive = false;
        for (const auto& [key, value] : p.items()) {
            const std::string where = std::string(at).append(".").append(key);
            if (key == "name") {
                part.name = readText(value, file, where);
            } else if (key == "primitive") {
                const std::string name = readText(value, file, where);
                if (!primitiveFromName(name, part.primitive)) {
                    fail(file, where,
                         "unknown primitive \"" + name + "\" (use cube, sphere, cylinder, cone, capsule or plane)");
                }
                hasPrimitive = true;
            } else if (key == "position") {
                part.position = Vec3(readVector(value, 3, 3, file, where));
            } else if (key == "rotation") {
                part.rotation = euler(Vec3(readVector(value, 3, 3, file, where)));
            } else if (key == "scale") {
                part.scale = Vec3(readVector(value, 3, 3, file, where));
            } else if (key == "material") {
                part.material = readText(value, file, where);
            } else if (key == "color") {
                part.color = readVector(value, 3, 4, file, where);
            } else {
                fail(file, where,
                     "unknown key (parts have name, primitive, position, rotation, scale, material, color)");
            }
        }
        if (!hasPrimitive) fail(file, at, "missing \"primitive\"");
        model.parts.push_back(std::move(part));
    }
    return model;
}

void registerModelAsset() {
    registerAssetLoader<Model>([](const std::string& path, World& world) {
        const nlohmann::json json = world.assets().readJsonAsset(path + ".json");
        return std::make_shared<Model>(Model::fromJson(json, world.assets().describe(path + ".json")));
    });
}

}  // namespace engine
