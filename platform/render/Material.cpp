/*
 * Loads textures and materials by asset path and converts colours between linear light and sRGB. A
 * material's JSON is read through the type record made from describe(), so registration has to
 * come before the first material load. Both loaders name the result after the last part of its
 * path, and the texture loader tries several image extensions in turn.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/Assets.h"
#include "platform/core/LoadError.h"
#include "platform/core/Paths.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/data/Image.h"

namespace engine::render {

// These strings are the keys of a material's JSON. `name` is not among them because loadMaterial()
// takes it from the path.
void Material::describe(Describe<Material>& d) {
    d.field("color", &Material::color)
        .field("mainTexture", &Material::mainTexture)
        .field("tiling", &Material::tiling)
        .field("offset", &Material::offset)
        .field("unlit", &Material::unlit)
        .field("transparent", &Material::transparent)
        .field("metallic", &Material::metallic)
        .field("roughness", &Material::roughness)
        .field("metallicRoughnessTexture", &Material::metallicRoughnessTexture)
        .field("normalTexture", &Material::normalTexture)
        .field("normalScale", &Material::normalScale)
        .field("occlusionTexture", &Material::occlusionTexture)
        .field("occlusionStrength", &Material::occlusionStrength)
        .field("emissive", &Material::emissive)
        .field("emissiveTexture", &Material::emissiveTexture)
        .field("emissiveStrength", &Material::emissiveStrength)
        .field("doubleSided", &Material::doubleSided)
        .field("alphaCutoff", &Material::alphaCutoff);
}

// Created on the first call and kept for the rest of the run, so callers may hold the returned
// reference.
const std::shared_ptr<Material>& Material::defaultMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>();
        m->name = "Default";
        return m;
    }();
    return material;
}

namespace {

// The sRGB curve: a straight segment near black, a power curve above it. Clamping first keeps
// negative input away from `pow` and turns anything over 1 into 1. For example, linear 0.5 becomes
// about 0.735.
float toSrgb(float c) {
    c = std::clamp(c, 0.f, 1.f);
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.f / 2.4f) - 0.055f;
}

// The inverse curve, with the same clamping: display 0.5 becomes about 0.214. The two thresholds
// are the same point, since 0.04045 / 12.92 is about 0.0031308.
float toLinear(float c) {
    c = std::clamp(c, 0.f, 1.f);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

// Alpha is opacity, not light, so it passes through without conversion or clamping.
Color linearToSrgb(const Color& c) { return {toSrgb(c.r), toSrgb(c.g), toSrgb(c.b), c.a}; }
Color srgbToLinear(const Color& c) { return {toLinear(c.r), toLinear(c.g), toLinear(c.b), c.a}; }

namespace {

std::shared_ptr<Texture> loadTexture(const std::string& path, World& world) {
    // The order decides which file wins when several exist: a .png hides a .jpg of the same name.
    for (const char* extension : {".png", ".jpg", ".jpeg"}) {
        const std::string file = path + extension;
        const std::optional<std::string> bytes = world.assets().read(file);
        if (!bytes) continue;
        std::string whyNot;
        auto decoded = Image::decodeQuietly(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
            world.assets().describe(file), &whyNot);
        // A file that exists but cannot be decoded ends the search with an error; the remaining
        // extensions are not tried.
        if (!decoded) throw LoadError(world.assets().describe(file) + " " + whyNot + "; re-export it as PNG");
        // "textures/Skin1" gives the name "Skin1", while `source` keeps the folder and extension
        // that were actually read.
        decoded->name = std::filesystem::path(path).filename().string();
        decoded->source = file;
        return std::make_shared<Texture>(std::move(*decoded));
    }
    throw LoadError(world.assets().describe(path + ".png") + ": file not found; add the PNG or fix the path");
}

std::shared_ptr<Material> loadMaterial(const std::string& path, World& world) {
    const TypeInfo* info = registry().find(typeid(Material));
    if (!info) throw LoadError(path + ": the Material type is not registered; call registerRender() first");
    const nlohmann::json json = world.assets().readJsonAsset(path + ".json");
    LoadContext ctx;
    ctx.file = world.assets().describe(path + ".json");
    ctx.world = &world;
    if (!json.is_object()) ctx.fail("a material is a JSON object with \"color\" and \"mainTexture\"");
    // "type" is optional, but must be "Material" when present. It is not a field of the record, so
    // readFields() is given the key separately.
    if (json.contains("type") && json["type"] != "Material") ctx.fail("is not a Material");
    auto material = std::make_shared<Material>();
    registry().readFields(*info, material.get(), json, ctx, {"type"});
    // Set after the fields are read, so the path decides the name.
    material->name = std::filesystem::path(path).filename().string();
    return material;
}

}  // namespace

void registerMaterialAssets() {
    // The check keeps a second call from recording the type twice.
    if (!registry().find(typeid(Material))) registry().record<Material>("Material");
    registerAssetLoader<Texture>(loadTexture);
    registerAssetLoader<Material>(loadMaterial);
}

}  // namespace engine::render
