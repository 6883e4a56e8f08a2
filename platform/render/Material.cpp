#include "platform/render/Material.h"

#include <filesystem>

#include "platform/core/Assets.h"
#include "platform/core/LoadError.h"
#include "platform/core/Paths.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/data/Image.h"

namespace engine::render {

void Material::describe(Describe<Material>& d) {
    d.field("color", &Material::color)
        .field("mainTexture", &Material::mainTexture)
        .field("tiling", &Material::tiling)
        .field("offset", &Material::offset)
        .field("unlit", &Material::unlit)
        .field("transparent", &Material::transparent);
}

const std::shared_ptr<Material>& Material::defaultMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>();
        m->name = "Default";
        return m;
    }();
    return material;
}

namespace {

std::shared_ptr<Texture> loadTexture(const std::string& path, World& world) {
    for (const char* extension : {".png", ".jpg", ".jpeg"}) {
        const std::string file = path + extension;
        const std::optional<std::string> bytes = world.assets().read(file);
        if (!bytes) continue;
        std::string whyNot;
        auto decoded = Image::decodeQuietly(
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
            world.assets().describe(file), &whyNot);
        if (!decoded) throw LoadError(world.assets().describe(file) + " " + whyNot + "; re-export it as PNG");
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
    if (json.contains("type") && json["type"] != "Material") ctx.fail("is not a Material");
    auto material = std::make_shared<Material>();
    registry().readFields(*info, material.get(), json, ctx, {"type"});
    material->name = std::filesystem::path(path).filename().string();
    return material;
}

}  // namespace

void registerMaterialAssets() {
    if (!registry().find(typeid(Material))) registry().record<Material>("Material");
    registerAssetLoader<Texture>(loadTexture);
    registerAssetLoader<Material>(loadMaterial);
}

}  // namespace engine::render
