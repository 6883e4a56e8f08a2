#include "platform/core/Assets.h"

#include <fstream>
#include <mutex>

#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Registry.h"

namespace engine {
namespace {

std::unordered_map<std::type_index, AssetLoader>& loaders() {
    static std::unordered_map<std::type_index, AssetLoader> l;
    return l;
}

}  // namespace

void registerAssetLoader(std::type_index type, AssetLoader loader) { loaders()[type] = std::move(loader); }

Assets::Assets(std::filesystem::path root, World& world) : m_root(std::move(root)), m_world(world) {}

nlohmann::json Assets::readJson(const std::filesystem::path& file) const {
    std::ifstream in(file);
    if (!in) throw LoadError(file.string() + ": file not found");
    try {
        return nlohmann::json::parse(in, nullptr, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::exception& e) {
        // Parse errors and numbers beyond a double (1e400) alike.
        throw LoadError(file.string() + ": malformed JSON: " + e.what());
    }
}

std::shared_ptr<void> Assets::load(std::type_index type, const std::string& path) {
    if (auto it = m_cache.find(path); it != m_cache.end()) {
        if (it->second.first != type) throw LoadError(path + ": asset is of another type");
        return it->second.second;
    }
    std::shared_ptr<void> asset;
    if (auto it = loaders().find(type); it != loaders().end()) {
        asset = it->second(path, m_world);
    } else {
        asset = loadRecord(type, path);
    }
    if (!asset) throw LoadError(path + ": could not be loaded");
    m_cache.emplace(path, std::make_pair(type, asset));
    return asset;
}

std::shared_ptr<void> Assets::tryLoad(std::type_index type, const std::string& path) {
    const std::filesystem::path jsonFile = file(path + ".json");
    if (!loaders().contains(type) && !Paths::isFile(jsonFile)) return nullptr;
    try {
        return load(type, path);
    } catch (const LoadError& e) {
        log(e.what());
        return nullptr;
    }
}

std::shared_ptr<void> Assets::loadRecord(std::type_index type, const std::string& path) {
    const TypeInfo* info = registry().find(type);
    if (!info || !info->createRecord) throw LoadError(path + ": no loader for this kind of asset");
    const std::filesystem::path f = file(path + ".json");
    const nlohmann::json j = readJson(f);
    LoadContext ctx;
    ctx.file = f.string();
    ctx.world = &m_world;
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) ctx.fail("a data asset needs a \"type\"");
    if (j["type"].get<std::string>() != info->name) {
        ctx.fail("is a " + j["type"].get<std::string>() + ", not a " + info->name);
    }
    auto record = info->createRecord();
    registry().readFields(*info, record.get(), j, ctx, {"type"});
    return record;
}

}  // namespace engine
