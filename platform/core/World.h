#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Assets.h"
#include "platform/core/Event.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneInfo.h"
#include "platform/core/SceneLoadOperation.h"
#include "platform/core/Service.h"
#include "platform/core/Time.h"

namespace engine {

class AppLifecycle;
class Component;
class Prefs;
struct CopyContext;
class SceneObject;

struct WorldOptions {
    std::filesystem::path assetsDir;  ///< empty: the built-in assets folder (or $VELSTRAND_ASSETS)
    std::filesystem::path dataDir;    ///< empty: the persistent data folder of `Paths`
    std::filesystem::path
        cacheDir{};  ///< empty: `dataDir`/cache when a data folder is given, else the cache folder of `Paths`
    std::uint64_t seed = 1;
    bool headless = true;
};

/// What a world holds at one moment; between two levels every figure but the templates' should come back
/// to where it was (the soak run checks that, level after level).
struct WorldCensus {
    std::size_t liveObjects = 0;         ///< scene objects of the running scene and those kept across loads
    std::size_t templateObjects = 0;     ///< objects of the templates loaded so far (loaded once, kept)
    std::size_t components = 0;          ///< components of the live objects
    std::size_t routines = 0;            ///< timed routines still running
    std::size_t pendingInvokes = 0;      ///< delayed invocations not yet due
    std::size_t pendingRemovals = 0;     ///< delayed removals not yet due
    std::size_t eventSubscriptions = 0;  ///< subscriptions of every `Event` in the process
    CensusFigures services;              ///< what the services hold, in the order they were added
};

/// Owns the scene objects, templates, services and the clock, and runs frames.
/// One world is current at a time (`World::current()`), as game code expects class-wide access.
class World {
public:
    explicit World(const WorldOptions& options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* current();

    // ---- objects ----
    /// Creates an active object in the current scene (or under `parent`); its components run at once.
    SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
    /// Active object by name, or by a slash path from a root ("UI/Canvas/Pause"); null when none.
    SceneObject* find(std::string_view nameOrPath) const;
    /// Object by slash path from a root, active or not (templates excluded).
    SceneObject* findByPath(std::string_view path) const;
    /// First active object with the tag; indexed, so its cost does not grow with the scene.
    SceneObject* findWithTag(std::string_view tag) const;
    void findAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    /// First active component of type T in any scene object (a scan: for start-up, not per frame).
    template <class T>
    T* findComponent() const;

    /// Deep-copies an object (a template or a scene object) with its children and components,
    /// remapping references inside the copy. The copy is active when the original's own flag is.
    SceneObject* instantiate(SceneObject& original, SceneObject* parent = nullptr);
    SceneObject* instantiate(SceneObject& original, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);
    /// Removes the object and its children at the end of the frame, or after `delaySeconds` of scaled time.
    void remove(SceneObject& object, float delaySeconds = 0.f);
    void remove(Component& component, float delaySeconds = 0.f);
    /// Keeps a root object (and its subtree) when scenes load.
    void keepAcrossLoads(SceneObject& object);
    const std::vector<SceneObject*>& roots() const { return m_roots; }

    // ---- templates and assets ----
    /// A template by asset path ("templates/Rocket", "resources/UIManager") or bare template name,
    /// loaded once as an inactive hierarchy; null when there is no such file. Throws LoadError on bad data.
    SceneObject* templateObject(std::string_view path);
    Assets& assets() { return *m_assets; }
    const std::filesystem::path& dataDir() const { return m_dataDir; }
    /// Where rebuildable files go (the navigation-mesh cache); never inside `assets/`.
    const std::filesystem::path& cacheDir() const { return m_cacheDir; }
    Prefs& prefs() { return *m_prefs; }

    // ---- time ----
    Time& time() { return m_time; }
    const Time& time() const { return m_time; }
    Random& random() { return m_random; }
    /// Runs one frame of `realDeltaTime` seconds (capped by `time().maximumDeltaTime`).
    void tick(float realDeltaTime);

    // ---- scenes ----
    /// Replaces the current scene at the end of this frame. Unknown names log and change nothing.
    void loadScene(std::string_view name);
    void loadScene(int buildIndex);
    std::shared_ptr<SceneLoadOperation> loadSceneInBackground(std::string_view name);
    /// Loads a scene now, outside a frame (the runner's first scene, tests). Throws LoadError.
    void loadSceneNow(std::string_view name);
    /// Reads a scene from a JSON value as if it came from `file` (tests).
    void loadSceneFromJson(const nlohmann::json& scene, std::string_view name, std::string_view file = "(inline)");
    const SceneInfo& activeScene() const { return m_activeScene; }
    const std::vector<std::string>& buildList() const { return m_buildList; }
    /// Asks the runner to end the game after this frame (a menu's Quit button).
    void requestQuit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }
    /// Whether `assets/scenes/<name>.json` exists (false for names the file system refuses).
    bool sceneExists(std::string_view name) const;
    /// "scenes of the build list: A, B, C", for messages about a scene that does not exist.
    std::string buildListText() const;
    /// The scene a command-line name means: "MainMenu.json" and "scenes/MainMenu.json" are "MainMenu".
    static std::string sceneNameOf(std::string_view given);
    int buildIndexOf(std::string_view sceneName) const;
    Event<const SceneInfo&, LoadMode> sceneLoaded;
    Event<const SceneInfo&> sceneUnloaded;

    // ---- services ----
    template <class T>
    T& addService(std::unique_ptr<T> service) {
        T& ref = *service;
        m_serviceByType[typeid(T)] = service.get();
        m_services.push_back(std::move(service));
        return ref;
    }
    template <class T>
    T* service() const {
        auto it = m_serviceByType.find(typeid(T));
        return it == m_serviceByType.end() ? nullptr : static_cast<T*>(it->second);
    }
    bool headless() const { return m_headless; }
    /// Every service, in the order they were added.
    const std::vector<std::unique_ptr<Service>>& services() const { return m_services; }
    /// Background, foreground and low-memory events (the runners call it; see AppLifecycle).
    AppLifecycle& lifecycle() { return *m_lifecycle; }

    // ---- routines (used by components) ----
    void startRoutine(Component& owner, Routine routine);
    void stopRoutines(Component& owner);
    void invoke(Component& owner, std::string_view method, float seconds);
    void cancelInvoke(Component& owner, std::string_view method);
    bool isInvoking(const Component& owner, std::string_view method) const;
    std::size_t routineCount() const;

    /// The message of the last scene load that failed between frames; empty when none did.
    const std::string& lastLoadError() const { return m_lastLoadError; }
    void clearLastLoadError() { m_lastLoadError.clear(); }

    /// A hash of every scene object's name, active flag and world pose: two runs with the same seed and
    /// inputs end with the same hash.
    std::uint64_t stateHash() const;

    /// Counters a run report and the benchmarks look at: every object held, templates included.
    std::size_t objectCount() const { return m_objects.size(); }
    /// Objects one world holds at most: far above any level (a few thousand), and low enough that
    /// designer data that multiplies without bound stops with a load error naming the scene before
    /// memory or the physics engine's pair cache runs out.
    static constexpr std::size_t kMaxObjects = 50000;
    /// The live figures of the world (a scan of the objects: for reports and checks, not per frame).
    WorldCensus census() const;

private:
    friend class SceneObject;
    friend class Component;
    friend class SceneLoader;
    friend struct WaitAwaiter;

    struct DelayedRemoval {
        SceneObject* object = nullptr;
        Component* component = nullptr;
        LifeToken life;
        double at = 0.0;
    };
    struct DelayedInvoke {
        Component* owner;
        LifeToken life;
        std::string method;
        double at;
    };
    struct PendingLoad {
        std::string name;
        std::shared_ptr<SceneLoadOperation> operation;
        std::shared_ptr<const nlohmann::json> scene;  ///< read ahead by a background load
    };

    SceneObject* newObject(std::string name, SceneObject* parent, bool isTemplate);
    void registerComponent(Component& c);
    void indexName(SceneObject& o, const std::string& oldName, const std::string& newName);
    void indexTag(SceneObject& o, const std::string& oldTag, const std::string& newTag);
    void rootChanged(SceneObject& o);
    void hierarchyChanged(SceneObject& o);
    void activateLoaded(const std::vector<SceneObject*>& roots);

    void runPhysicsSteps();
    void runUpdates();
    void runLateUpdates();
    void resumeRoutines(bool endOfFrame);
    void runDelayedInvokes();
    void runRemovals();
    void runSceneLoad();
    void resume(RoutineTask& task);
    void destroyObject(SceneObject& o);
    void destroyComponent(Component& c);
    void compactHookLists();
    void unloadCurrentScene();
    void finishSceneLoad(const std::string& name);
    SceneObject* cloneHierarchy(SceneObject& original, SceneObject* parent, CopyContext& ctx);

    bool m_headless;
    std::filesystem::path m_dataDir;
    std::unique_ptr<Assets> m_assets;
    std::unique_ptr<Prefs> m_prefs;
    std::unique_ptr<AppLifecycle> m_lifecycle;
    Time m_time;
    Random m_random;

    std::vector<std::unique_ptr<SceneObject>> m_objects;  // owning, any order
    std::vector<SceneObject*> m_roots;
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using ObjectIndex = std::unordered_map<std::string, std::vector<SceneObject*>, StringHash, std::equal_to<>>;
    ObjectIndex m_byName;
    ObjectIndex m_byTag;
    std::unordered_set<std::string> m_staleNames;
    std::unordered_set<std::string> m_staleTags;
    std::string m_lastLoadError;
    std::filesystem::path m_cacheDir;
    bool m_quitRequested = false;
    std::unordered_map<std::string, SceneObject*> m_templates;
    std::unordered_set<std::string> m_templatesBeingBuilt;  // nested instances may not loop back

    std::vector<Component*> m_updateList;
    std::vector<Component*> m_lateList;
    std::vector<Component*> m_physicsList;
    std::vector<Component*> m_pendingFirstFrame;
    bool m_hookListsDirty = false;

    std::vector<std::unique_ptr<RoutineTask>> m_tasks;
    std::vector<DelayedInvoke> m_invokes;
    std::vector<DelayedRemoval> m_removals;
    std::vector<SceneObject*> m_removeNow;
    std::vector<Component*> m_removeComponentsNow;

    std::vector<std::string> m_buildList;
    SceneInfo m_activeScene;
    int m_nextSceneHandle = 1;
    PendingLoad m_pendingLoad;
    std::vector<PendingLoad> m_backgroundLoads;

    std::vector<std::unique_ptr<Service>> m_services;
    std::unordered_map<std::type_index, Service*> m_serviceByType;
    double m_accumulator = 0.0;
};

/// The current world's preference store (game code's class-wide access).
Prefs& prefs();

}  // namespace engine

#include "platform/core/SceneObject.h"

namespace engine {

template <class T>
T* World::findComponent() const {
    for (const auto& o : m_objects) {
        if (!o->activeInHierarchy() || o->isRemoved()) continue;
        if (T* c = o->getComponent<T>()) return c;
    }
    return nullptr;
}

}  // namespace engine
