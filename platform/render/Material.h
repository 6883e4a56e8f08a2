#pragma once

#include <memory>
#include <string>

#include "platform/core/MathUtil.h"
#include "platform/render/Texture.h"

namespace engine {
template <class T>
class Describe;
}

namespace engine::render {

/// How a surface looks: a colour multiplied by a main texture, lit by the scene's light unless unlit.
/// A data asset loaded by path ("materials/Red" reads assets/materials/Red.json:
/// `{"color": [1, 0, 0, 1], "mainTexture": {"asset": "textures/Skin1"}}`), shared by every renderer that
/// names it, so changing its texture re-skins all of them (the game's skin selection relies on that).
struct Material {
    std::string name;                      ///< the asset's file name, for log lines
    Color color{1.f, 1.f, 1.f, 1.f};
    std::shared_ptr<Texture> mainTexture;  ///< null: plain colour
    Vec2 tiling{1.f, 1.f};                 ///< texture repeats across the mesh (a ground of 20 x 20 tiles)
    Vec2 offset{0.f, 0.f};                 ///< texture shift, in texture widths
    bool unlit = false;                    ///< ignore light and ambient (glowing parts, effects)
    bool transparent = false;              ///< alpha-blended after the opaque surfaces, no depth writes

    // glTF's metallic-roughness terms, as modelled materials carry them (`color` is the base colour,
    // `mainTexture` the base colour map). Plain-lit shading ignores them.
    float metallic = 0.f;
    float roughness = 0.5f;
    Vec3 emissive{0.f};                                 ///< linear RGB, may exceed 1 (glow)
    std::shared_ptr<Texture> metallicRoughnessTexture;  ///< roughness in G, metallic in B
    std::shared_ptr<Texture> normalTexture;             ///< tangent space, glTF's convention
    std::shared_ptr<Texture> emissiveTexture;
    bool doubleSided = false;

    void setMainTexture(std::shared_ptr<Texture> texture) { mainTexture = std::move(texture); }

    static void describe(Describe<Material>& d);
    /// The white, untextured, lit material used where none is set. Shared; do not modify.
    static const std::shared_ptr<Material>& defaultMaterial();
};

/// Registers the record type and the asset loader for materials and textures ("textures/Name" reads
/// assets/textures/Name.png, or .jpg). Called by registerRender().
void registerMaterialAssets();

}  // namespace engine::render
