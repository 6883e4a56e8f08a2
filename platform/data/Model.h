#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/MathUtil.h"
#include "platform/data/MeshData.h"

namespace engine {

/// One primitive of a composite model, placed relative to the model's origin.
struct ModelPart {
    std::string name;
    PrimitiveType primitive = PrimitiveType::Cube;
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    Vec3 scale{1.f};
    /// Asset path of the part's material ("materials/Red"); empty for the renderer's default.
    std::string material;
    /// Tint that overrides the material's colour, when set.
    std::optional<Color> color;

    /// Part space to model space: translate * rotate * scale.
    Mat4 localMatrix() const;
};

/// A composite model asset: `assets/models/<Name>.json` with a list of placed primitives.
/// Loaded through the asset registry as `std::shared_ptr<Model>` from the path "models/<Name>".
struct Model {
    std::vector<ModelPart> parts;

    /// Every part's primitive merged into one mesh in model space (for mesh colliders and
    /// single-draw rendering). Builds a new mesh on each call; keep the result.
    MeshData combined() const;

    /// Reads a model from its JSON form; `file` names the source in errors.
    /// Throws LoadError for an unknown primitive or key, a malformed vector, or no parts at all.
    static Model fromJson(const nlohmann::json& json, std::string_view file);
};

/// Registers the loader for `std::shared_ptr<Model>` assets ("models/<Name>" reads
/// assets/models/<Name>.json). Safe to call more than once.
void registerModelAsset();

}  // namespace engine
