#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace engine {

class World;
class AssetSource;

/// Loader of one kind of asset from a path relative to the assets folder, without extension
/// ("audio/Kick", "resources/GameSettings"). Throws LoadError when the file is missing or malformed.
using AssetLoader = std::function<std::shared_ptr<void>(const std::string& path, World& world)>;

/// Registers how assets of type T are loaded (audio clips, textures, controllers ...). Data records
/// registered with the type registry need no loader: they load from JSON with a "type" entry.
void registerAssetLoader(std::type_index type, AssetLoader loader);
template <class T>
void registerAssetLoader(std::function<std::shared_ptr<T>(const std::string&, World&)> loader) {
    registerAssetLoader(
        typeid(T), [loader](const std::string& p, World& w) { return std::static_pointer_cast<void>(loader(p, w)); });
}

/// The world's assets: loaded once by path and shared by every user. Every file is read through the
/// file layer (`AssetSource`), so the same code reads the assets folder or an app package.
class Assets {
public:
    /// `root` is the assets folder or an app package file; throws LoadError when it is neither.
    Assets(const std::filesystem::path& root, World& world);
    ~Assets();

    /// The folder or package the assets come from.
    const std::filesystem::path& root() const;
    /// The file layer behind these assets.
    const AssetSource& source() const { return *m_source; }
    /// Whether the file `relative` ("scenes/MainMenu.json") exists in the assets.
    bool exists(std::string_view relative) const;
    /// The bytes of the file `relative`; none when it is absent or unreadable.
    std::optional<std::string> read(std::string_view relative) const;
    /// The file's name for messages ("<assets>/scenes/X.json", or "<package>:scenes/X.json").
    std::string describe(std::string_view relative) const;
    /// The path `relative` would have in an assets folder; for messages and folder-only tools. Code
    /// that reads assets uses `read`/`exists`, which also work inside a package.
    std::filesystem::path file(std::string_view relative) const { return root() / std::filesystem::path(relative); }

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

    /// Calls `visit` with every loaded asset of `type` (low memory lets go of what can be read again).
    template <class T, class Visit>
    void forEachLoaded(Visit&& visit) {
        for (auto& [path, entry] : m_cache) {
            if (entry.first == std::type_index(typeid(T))) visit(*static_cast<T*>(entry.second.get()));
        }
    }

    /// Parses the JSON asset `relative` ("scenes/MainMenu.json"); throws LoadError naming the file on failure.
    nlohmann::json readJsonAsset(std::string_view relative) const;
    /// Parses a JSON file on disk (fixtures, files named on the command line); throws LoadError naming it.
    nlohmann::json readJson(const std::filesystem::path& file) const;
    /// Parses JSON text; `name` is the file named in a LoadError.
    static nlohmann::json parseJson(std::string_view text, const std::string& name);

private:
    std::shared_ptr<void> loadRecord(std::type_index type, const std::string& path);

    std::unique_ptr<AssetSource> m_source;
    World& m_world;
    std::unordered_map<std::string, std::pair<std::type_index, std::shared_ptr<void>>> m_cache;
};

}  // namespace engine
