/*
 * Loads assets by path and keeps one shared instance of each. load looks in the cache first, then
 * uses the loader registered for the type, and falls back to loadRecord, which builds a registered
 * data record from a JSON file. tryLoad wraps load and turns a LoadError into a log line and a
 * null result. Asset files are read through the AssetSource opened in the constructor; only
 * readJson goes to the disk through Paths. Loaders are shared by all Assets objects, while the
 * cache belongs to one.
 */
#include "platform/core/Assets.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/core/AssetSource.h"
#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Registry.h"

namespace engine {
namespace {

// Built on first use, so a loader can be registered during static initialization, whatever the
// order of the source files.
std::unordered_map<std::type_index, AssetLoader>& loaders() {
    static std::unordered_map<std::type_index, AssetLoader> l;
    return l;
}

}  // namespace

// A second loader for the same type replaces the first.
void registerAssetLoader(std::type_index type, AssetLoader loader) { loaders()[type] = std::move(loader); }

Assets::Assets(const std::filesystem::path& root, World& world) : m_source(AssetSource::open(root)), m_world(world) {}

Assets::~Assets() = default;

const std::filesystem::path& Assets::root() const { return m_source->root(); }

bool Assets::exists(std::string_view relative) const { return m_source->exists(relative); }

std::optional<std::string> Assets::read(std::string_view relative) const { return m_source->read(relative); }

std::string Assets::describe(std::string_view relative) const { return m_source->describe(relative); }

nlohmann::json Assets::parseJson(std::string_view text, const std::string& name) {
    // The parser keeps the last of two equal keys; in designer data the first one is then lost without
    // a word, so a key twice in one object is refused, naming the chain of keys down to it.
    std::vector<std::vector<std::string>> keysOfOpenObjects;
    // Holds the key last read in each open object, outermost first. It grows and shrinks together
    // with keysOfOpenObjects, so back() is the innermost object in both.
    std::vector<std::string> keyChain;
    const nlohmann::json::parser_callback_t refuseDuplicates = [&](int, nlohmann::json::parse_event_t event,
                                                                   nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start) {
            keysOfOpenObjects.emplace_back();
            keyChain.emplace_back();
        } else if (event == Event::object_end) {
            keysOfOpenObjects.pop_back();
            keyChain.pop_back();
        } else if (event == Event::key) {
            std::string key = parsed.get<std::string>();
            std::vector<std::string>& seen = keysOfOpenObjects.back();
            if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
                std::string chain;  // the keys of the enclosing objects, outermost first
                // The last entry is left out because it belongs to the object holding the repeated
                // key. For {"a":{"b":[{"c":1,"c":2}]}} the message names "a > b > c"; array
                // positions are not shown.
                for (std::size_t i = 0; i + 1 < keyChain.size(); ++i) {
                    if (!keyChain[i].empty()) chain += keyChain[i] + " > ";
                }
                throw LoadError(name + ": the key \"" + chain + key + "\" appears twice in one object");
            }
            keyChain.back() = key;
            seen.push_back(std::move(key));
        }
        // Returning false would make the parser discard the value.
        return true;
    };
    try {
        return nlohmann::json::parse(text, refuseDuplicates, true, /*ignore_comments=*/true);
    } catch (const nlohmann::json::exception& e) {
        // Parse errors and numbers beyond a double (1e400) alike.
        throw LoadError(name + ": malformed JSON: " + e.what());
    }
}

nlohmann::json Assets::readJsonAsset(std::string_view relative) const {
    const std::optional<std::string> text = m_source->read(relative);
    if (!text) throw LoadError(describe(relative) + ": file not found");
    return parseJson(*text, describe(relative));
}

nlohmann::json Assets::readJson(const std::filesystem::path& file) const {
    const std::optional<std::string> text = Paths::readFile(file);
    if (!text) throw LoadError(file.string() + ": file not found");
    return parseJson(*text, file.string());
}

std::shared_ptr<void> Assets::load(std::type_index type, const std::string& path) {
    // The path alone is the cache key, so one path cannot serve two types; asking for the second
    // type is an error.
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
    // Reached only on success, so a failed load is tried again at the next request.
    m_cache.emplace(path, std::make_pair(type, asset));
    return asset;
}

std::shared_ptr<void> Assets::tryLoad(std::type_index type, const std::string& path) {
    // A record without a file is an ordinary "absent" and is not logged. A type with its own
    // loader goes on to load, because only that loader knows which files it reads.
    if (!loaders().contains(type) && !exists(path + ".json")) return nullptr;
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
    const nlohmann::json j = readJsonAsset(path + ".json");
    LoadContext ctx;
    ctx.file = describe(path + ".json");
    ctx.world = &m_world;
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) ctx.fail("a data asset needs a \"type\"");
    // The name must match exactly; a record of a derived type is refused too.
    if (j["type"].get<std::string>() != info->name) {
        ctx.fail("is a " + j["type"].get<std::string>() + ", not a " + info->name);
    }
    auto record = info->createRecord();
    registry().readFields(*info, record.get(), j, ctx, {"type"});
    return record;
}

}  // namespace engine
