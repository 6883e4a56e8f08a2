#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace engine {

class World;

/// Loader of one kind of asset from a path relative to the assets folder, without extension
/// ("audio/Kick", "resources/GameSettings"). Throws LoadError when the file is missing or malformed.
using AssetLoader = std::function<std::shared_ptr<void>(const std::string& path, World& world)>;

/// Registers how assets of type T are loaded (audio clips, textures, controllers ...). Data records
/// registered with the type registry need no loader: they load from JSON with a "type" entry.
void registerAssetLoader(std::type_index type, AssetLoader loader);
template <class T>
void registerAssetLoader(std::function<std::shared_ptr<T>(const std::string&, World&)> loader) {
    registerAssetLoader(typeid(T), [loader](const std::string& p, World& w) { return std::static_pointer_cast<void>(loader(p, w)); });
}

/// The world's assets: loaded once by path and shared by every user.
class Assets {
public:
    Assets(std::filesystem::path root, World& world);

    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path file(std::string_view relative) const { return m_root / std::filesystem::path(relative); }

    /// Loads (or returns the cached) asset; throws LoadError with the file name when it cannot.
    std::shared_ptr<void> load(std::type_index type, const std::string& path);
    template <class T>
    std::shared_ptr<T> load(const std::string& path) {
        return std::static_pointer_cast<T>(load(typeid(T), path));
    }
    /// Like `load` but answers none (and logs) instead of throwing: `resources.load<T>(name)`.
    template <class T>
    std::shared_ptr<T> tryLoad(const std::string& path) {
        return std::static_pointer_cast<T>(tryLoad(typeid(T), path));
    }
    std::shared_ptr<void> tryLoad(std::type_index type, const std::string& path);
    /// A named resource from `assets/resources/`; none when absent or of another type.
    template <class T>
    std::shared_ptr<T> resource(const std::string& name) {
        return tryLoad<T>("resources/" + name);
    }

    /// Parses a JSON file of the assets folder; throws LoadError naming the file on failure.
    nlohmann::json readJson(const std::filesystem::path& file) const;

private:
    std::shared_ptr<void> loadRecord(std::type_index type, const std::string& path);

    std::filesystem::path m_root;
    World& m_world;
    std::unordered_map<std::string, std::pair<std::type_index, std::shared_ptr<void>>> m_cache;
};

}  // namespace engine
