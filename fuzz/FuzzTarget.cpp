#include "fuzz/FuzzTarget.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <unistd.h>

#include "app/PlayScript.h"
#include "game/RegisterAll.h"
#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 20;        // frames each loaded input runs, at 1/60 s
constexpr int kScriptFrames = 90;  // a script plays for 1.5 s

// Folders the inputs are written into; every other folder of the game's assets is linked as it is.
const char* const kWrittenFolders[] = {"scenes", "templates", "materials", "anim", "models"};

struct Workspace {
    fs::path root;
    fs::path assets;

    Workspace() {
        root = fs::temp_directory_path() / ("velstrand-fuzz-" + std::to_string(::getpid()));
        assets = root / "assets";
        fs::create_directories(assets);
        const fs::path game = VELSTRAND_ASSETS_DIR;
        for (const auto& entry : fs::directory_iterator(game)) {
            const std::string name = entry.path().filename().string();
            bool written = false;
            for (const char* w : kWrittenFolders) written = written || name == w;
            if (!written) {
                fs::create_symlink(entry.path(), assets / name);
                continue;
            }
            fs::create_directories(assets / name);
            for (const auto& file : fs::recursive_directory_iterator(entry.path())) {
                const fs::path rel = fs::relative(file.path(), entry.path());
                if (file.is_directory()) fs::create_directories(assets / name / rel);
                else fs::create_symlink(file.path(), assets / name / rel);
            }
        }
        for (const char* w : kWrittenFolders) fs::create_directories(assets / w);
        engine::setLogToStderr(false);
        game::registerAll();
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    void write(const char* relative, const std::uint8_t* data, std::size_t size) const {
        std::ofstream out(assets / relative, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
};

Workspace& workspace() {
    static Workspace w;
    return w;
}

std::unique_ptr<engine::World> makeWorld() {
    Workspace& w = workspace();
    engine::WorldOptions o;
    o.assetsDir = w.assets;
    o.dataDir = w.root / "data";
    o.cacheDir = w.root / "cache";
    o.seed = 1;
    o.headless = true;
    auto world = std::make_unique<engine::World>(o);
    game::addServices(*world);
    return world;
}

// Runs frames until the count is done or a scene load fails during the run.
bool runFrames(engine::World& world, int frames, app::PlayScript* script, std::string& error) {
    for (int i = 0; i < frames; ++i) {
        if (script) script->applyDue(world, world.time().realtimeSinceStartup);
        world.tick(1.f / 60.f);
        if (!world.lastLoadError().empty()) {
            error = world.lastLoadError();
            return false;
        }
    }
    return true;
}

Outcome loadInline(const char* sceneText, std::string& error) {
    auto world = makeWorld();
    try {
        world->loadSceneFromJson(nlohmann::json::parse(sceneText), "Fuzz", "(fuzz scene)");
    } catch (const engine::LoadError& e) {
        error = e.what();
        return Outcome::Rejected;
    }
    return runFrames(*world, kFrames, nullptr, error) ? Outcome::Loaded : Outcome::Rejected;
}

}  // namespace

const std::vector<std::string>& kinds() {
    static const std::vector<std::string> k = {"scene", "template", "asset", "script"};
    return k;
}

bool isKind(std::string_view kind) {
    for (const auto& k : kinds()) {
        if (k == kind) return true;
    }
    return false;
}

Outcome runOne(std::string_view kind, const std::uint8_t* data, std::size_t size, std::string* errorOut) {
    Workspace& w = workspace();
    std::string error;
    Outcome outcome = Outcome::Loaded;
    if (kind == "scene") {
        w.write("scenes/Fuzz.json", data, size);
        auto world = makeWorld();
        try {
            world->loadSceneNow("Fuzz");
            if (!runFrames(*world, kFrames, nullptr, error)) outcome = Outcome::Rejected;
        } catch (const engine::LoadError& e) {
            error = e.what();
            outcome = Outcome::Rejected;
        }
    } else if (kind == "template") {
        w.write("templates/Fuzz.json", data, size);
        outcome = loadInline(R"({"objects": [{"instance": "templates/Fuzz", "name": "Copy"},
                                             {"instance": "templates/Fuzz", "name": "Second", "position": [2, 0, 0]}]})",
                             error);
    } else if (kind == "asset") {
        // One file read as every kind of data asset a scene can name.
        w.write("materials/Fuzz.json", data, size);
        w.write("anim/Fuzz.json", data, size);
        w.write("models/Fuzz.json", data, size);
        const char* const uses[] = {
            R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "primitive": "Cube", "material": {"asset": "materials/Fuzz"}}]}]})",
            R"({"objects": [{"name": "A", "components": [{"type": "Animator", "controller": {"asset": "anim/Fuzz"}}]}]})",
            R"({"objects": [{"name": "A", "components": [{"type": "ClipPlayer", "clips": {"asset": "anim/Fuzz"}}]}]})",
            R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "model": {"asset": "models/Fuzz"}},
                                                        {"type": "MeshCollider", "model": {"asset": "models/Fuzz"}}]}]})",
        };
        outcome = Outcome::Rejected;
        for (const char* use : uses) {
            std::string e;
            if (loadInline(use, e) == Outcome::Loaded) outcome = Outcome::Loaded;
            else if (error.empty()) error = e;
        }
    } else if (kind == "script") {
        const fs::path file = w.root / "script.json";
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        }
        auto world = makeWorld();
        try {
            app::PlayScript script = app::PlayScript::load(file, world.get());
            world->loadSceneNow("PhysicsDemo");
            if (!runFrames(*world, kScriptFrames, &script, error)) outcome = Outcome::Rejected;
        } catch (const engine::LoadError& e) {
            error = e.what();
            outcome = Outcome::Rejected;
        }
    } else {
        error = "unknown kind";
        outcome = Outcome::Rejected;
    }
    if (errorOut) *errorOut = error;
    return outcome;
}

std::vector<std::string> seeds(std::string_view kind) {
    const fs::path game = VELSTRAND_ASSETS_DIR;
    const fs::path fixtures = VELSTRAND_FIXTURES_DIR;
    std::vector<fs::path> folders;
    if (kind == "scene") folders = {game / "scenes", fixtures / "core/assets/scenes", fixtures / "app/assets/scenes", fixtures / "fuzz/scene"};
    if (kind == "template") folders = {game / "templates", fixtures / "core/assets/templates", fixtures / "fuzz/template"};
    if (kind == "asset") folders = {game / "materials", game / "anim", game / "models", fixtures / "anim/anim", fixtures / "physics/assets/models", fixtures / "fuzz/asset"};
    if (kind == "script") folders = {fixtures / "fuzz/script"};
    std::vector<std::string> out;
    for (const fs::path& f : folders) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(f, ec)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            out.push_back(text.str());
        }
    }
    if (kind == "script") {
        out.push_back(R"([{"at": 0.2, "target": "Beacon", "component": "Animator", "method": "setTrigger", "arg": "Pulse"},
 {"at": 0.4, "target": "tag:Untagged", "component": "NavAgent", "field": "speed", "value": 1.5},
 {"at": 0.6, "target": "Main Camera", "component": "Camera", "field": "fieldOfView", "value": 50}])");
    }
    return out;
}

}  // namespace fuzz
