#pragma once

#include <memory>
#include <string>

#include "platform/core/MathUtil.h"
#include "platform/data/Texture.h"

namespace engine {
template <class T>
class Describe;
}

namespace engine::render {

/// How a surface looks, in glTF's metallic-roughness terms: a base colour (`color` times
/// `mainTexture`), how metallic and how rough it is, a normal map, and light it gives off itself.
/// A data asset loaded by path ("materials/Red" reads assets/materials/Red.json:
/// `{"color": [1, 0, 0, 1], "mainTexture": {"asset": "textures/Skin1"}, "roughness": 0.4}`), shared by
/// every renderer that names it, so changing its texture re-skins all of them (the game's skin
/// selection relies on that).
///
/// Colour spaces: `color`, `emissive` and the pixels of `mainTexture` and `emissiveTexture` are display
/// (sRGB) colours, as a designer picks them; the renderer turns them linear before lighting. glTF
/// keeps its colour factors linear, so a glTF loader converts `baseColorFactor` and `emissiveFactor`
/// with `linearToSrgb` when it fills these fields. The other maps hold plain numbers.
struct Material {
    std::string name;                      ///< the asset's file name, for log lines
    Color color{1.f, 1.f, 1.f, 1.f};       ///< base colour (sRGB) and opacity
    std::shared_ptr<Texture> mainTexture;  ///< base colour map (sRGB); null: plain colour
    Vec2 tiling{1.f, 1.f};                 ///< texture repeats across the mesh (a ground of 20 x 20 tiles)
    Vec2 offset{0.f, 0.f};                 ///< texture shift, in texture widths
    bool unlit = false;                    ///< ignore light and ambient (glowing parts, effects)
    bool transparent = false;              ///< alpha-blended after the opaque surfaces, no depth writes

    float metallic = 0.f;    ///< 0 dielectric .. 1 metal
    float roughness = 0.7f;  ///< 0 mirror .. 1 matte (perceptual, squared for the distribution)
    /// glTF's packing: roughness in green, metallic in blue, each multiplied with the factors above.
    std::shared_ptr<Texture> metallicRoughnessTexture;
    /// Tangent-space normals (OpenGL convention, +Y up the texture); the tangent frame comes from the
    /// surface's uv derivatives, so meshes need no tangents.
    std::shared_ptr<Texture> normalTexture;
    float normalScale = 1.f;
    /// Ambient occlusion in red; it darkens the ambient light only.
    std::shared_ptr<Texture> occlusionTexture;
    float occlusionStrength = 1.f;
    Color emissive{0.f, 0.f, 0.f, 1.f};        ///< light given off (sRGB); black: none
    std::shared_ptr<Texture> emissiveTexture;  ///< multiplied with `emissive` (sRGB)
    /// Brightness of the emission in multiples of a white lit surface; past about 1 it blooms.
    float emissiveStrength = 1.f;
    bool doubleSided = false;  ///< both faces drawn and lit (leaves, flags)
    /// Opaque surfaces with a cut-out: texels whose alpha is below this are not drawn; 0: off.
    float alphaCutoff = 0.f;

    void setMainTexture(std::shared_ptr<Texture> texture) { mainTexture = std::move(texture); }

    static void describe(Describe<Material>& d);
    /// The white, untextured, lit material used where none is set. Shared; do not modify.
    static const std::shared_ptr<Material>& defaultMaterial();
};

/// glTF's linear colour factors to the display colours materials keep (alpha unchanged), and back.
Color linearToSrgb(const Color& linear);
Color srgbToLinear(const Color& display);

/// Registers the record type and the asset loader for materials and textures ("textures/Name" reads
/// assets/textures/Name.png, or .jpg). Called by registerRender().
void registerMaterialAssets();

}  // namespace engine::render
