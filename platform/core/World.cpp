/*
 * Owns the objects, routines and services of a running game and moves them forward one frame per
 * call to tick. tick advances the clock, runs fixed physics steps, updates, routines, delayed
 * calls, late updates and drawing, and after those carries out removals and scene changes. remove
 * and loadScene only queue their request, so a hook can call them while the object lists are being
 * walked. Lookups by name and tag go through indexes that newObject fills and runRemovals sweeps;
 * templates are held in the same object list but kept out of the roots.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "platform/core/AppLifecycle.h"
#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/SceneObject.h"

namespace engine {
namespace {

World* g_current = nullptr;
// Slack in seconds for clock comparisons: summed frame times can land a hair under the mark, as
// with 0.99999999 against a due time of 1, and would otherwise wait one more frame.
constexpr double kTimeEpsilon = 1e-7;
constexpr std::size_t kPrefetchAhead = 8;

std::filesystem::path defaultAssetsDir() {
    if (const char* env = std::getenv("VELSTRAND_ASSETS"); env && *env) return env;
    return VELSTRAND_ASSETS_DIR;
}

// Erases the first match and keeps the order of the rest, which the lookups depend on: find and
// findWithTag answer with the first active entry of a bucket.
template <class T>
void eraseValue(std::vector<T>& v, const T& value) {
    auto it = std::find(v.begin(), v.end(), value);
    if (it != v.end()) v.erase(it);
}

}  // namespace

World* World::current() { return g_current; }

Prefs& prefs() {
    assert(g_current && "prefs() needs a world");
    return g_current->prefs();
}

World::World(const WorldOptions& options) : m_headless(options.headless), m_random(options.seed) {
    g_current = this;
    m_assets = std::make_unique<Assets>(options.assetsDir.empty() ? defaultAssetsDir() : options.assetsDir, *this);
    m_dataDir = Paths::resolveDataDir(options.dataDir);
    // A run given its own data folder keeps everything it writes inside it, its cache too.
    m_cacheDir = !options.cacheDir.empty()  ? options.cacheDir
                 : !options.dataDir.empty() ? m_dataDir / "cache"
                                            : Paths::resolveCacheDir();
    Paths::removeStaleTemporaries(m_dataDir);
    if (m_cacheDir.parent_path() != m_dataDir) Paths::removeStaleTemporaries(m_cacheDir);
    m_prefs = std::make_unique<Prefs>(m_dataDir / "prefs.sqlite");
    m_lifecycle = std::make_unique<AppLifecycle>(*this);
    // build.json is optional: without it the build list stays empty, buildIndexOf answers -1 and
    // loading by index is refused, while loading by name still works.
    if (m_assets->exists("build.json")) {
        const std::string buildFile = m_assets->describe("build.json");
        const nlohmann::json build = m_assets->readJsonAsset("build.json");
        if (!build.contains("scenes") || !build["scenes"].is_array()) {
            throw LoadError(buildFile + ": expected {\"scenes\": [names in build order]}");
        }
        for (const auto& s : build["scenes"]) {
            // An entry that is not a string becomes an empty name and so fails the same check as a
            // name without a scene file.
            const std::string name = s.is_string() ? s.get<std::string>() : std::string();
            if (name.empty() || !m_assets->exists("scenes/" + name + ".json")) {
                throw LoadError(std::string(buildFile).append(": scene '").append(name).append("' is not in scenes/"));
            }
            m_buildList.push_back(name);
        }
    }
}

World::~World() {
    // Suspended routines go first, while the services and objects their local variables may refer
    // to still exist.
    for (auto& t : m_tasks) {
        if (t->root) t->root.destroy();
    }
    m_tasks.clear();
    // Services may hold components (physics bodies): drop them before the objects.
    m_services.clear();
    m_serviceByType.clear();
    for (auto& o : m_objects) o->markRemoved();
    m_objects.clear();
    if (g_current == this) g_current = nullptr;
}

// ---------------------------------------------------------------- objects

SceneObject* World::newObject(std::string name, SceneObject* parent, bool isTemplate) {
    if (m_objects.size() >= kMaxObjects) {
        throw LoadError(
            fmt::format("scene {}: more than {} objects (templates and copies included) while creating '{}'; "
                        "a template or spawner in the designer data multiplies too far",
                        m_activeScene.name, kMaxObjects, name));
    }
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject* o = owned.get();
    // Being a template passes down from parent to child. A template root is left out of m_roots
    // and templates are not indexed below, which keeps them from path lookups, name lookups and
    // scene unloading.
    o->m_isTemplate = isTemplate || (parent && parent->m_isTemplate);
    m_objects.push_back(std::move(owned));
    if (parent) {
        // attachQuietly sends no hierarchy notification and activates nothing. A caller that wants
        // the object live does that afterwards, as createObject does with refreshActive and
        // activateLoaded does for a whole scene.
        o->m_transform.attachQuietly(&parent->m_transform);
    } else if (!o->m_isTemplate) {
        m_roots.push_back(o);
    }
    if (!o->m_isTemplate) {
        indexName(*o, {}, o->m_name);
        indexTag(*o, {}, o->m_tag);
    }
    return o;
}

SceneObject* World::createObject(std::string name, SceneObject* parent) {
    SceneObject* o = newObject(std::move(name), parent, false);
    o->refreshActive();
    return o;
}

void World::indexName(SceneObject& o, const std::string& oldName, const std::string& newName) {
    // The object moves to the end of its new bucket, so among active namesakes find prefers the
    // one that has held the name longest. A new object passes an empty old name and is simply not
    // found in that bucket.
    if (auto it = m_byName.find(oldName); it != m_byName.end()) eraseValue(it->second, &o);
    m_byName[newName].push_back(&o);
}

void World::indexTag(SceneObject& o, const std::string& oldTag, const std::string& newTag) {
    if (auto it = m_byTag.find(oldTag); it != m_byTag.end()) eraseValue(it->second, &o);
    m_byTag[newTag].push_back(&o);
}

void World::rootChanged(SceneObject& o) {
    if (o.m_isTemplate) return;
    const bool isRoot = o.transform().parent() == nullptr;
    const bool listed = std::find(m_roots.begin(), m_roots.end(), &o) != m_roots.end();
    if (isRoot && !listed) m_roots.push_back(&o);
    if (!isRoot && listed) eraseValue(m_roots, &o);
}

void World::hierarchyChanged(SceneObject& o) {
    if (o.m_isTemplate) return;
    for (auto& s : m_services) s->onHierarchyChanged(*this, o);
}

SceneObject* World::findByPath(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    // Several roots may share a name: if the rest of the path is missing under one, the next is
    // tried. Inactive objects are returned too; find filters them out afterwards.
    for (SceneObject* r : m_roots) {
        if (r->name() != rootName || r->m_removed) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform().find(path.substr(slash + 1))) return &t->object();
    }
    return nullptr;
}

SceneObject* World::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        SceneObject* o = findByPath(nameOrPath);
        // A path is settled by its first match: when that object is inactive the answer is null,
        // even if another object has the same path. A bare name, below, goes on to the next active
        // namesake at any depth.
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    auto it = m_byName.find(nameOrPath);
    if (it == m_byName.end()) return nullptr;
    for (SceneObject* o : it->second) {
        if (o->activeInHierarchy()) return o;
    }
    return nullptr;
}

SceneObject* World::findWithTag(std::string_view tag) const {
    auto it = m_byTag.find(tag);
    if (it == m_byTag.end()) return nullptr;
    for (SceneObject* o : it->second) {
        if (o->activeInHierarchy()) return o;
    }
    return nullptr;
}

void World::findAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
    auto it = m_byTag.find(tag);
    if (it == m_byTag.end()) return;
    for (SceneObject* o : it->second) {
        if (o->activeInHierarchy()) out.push_back(o);
    }
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    findAllWithTag(tag, out);
    return out;
}

SceneObject* World::cloneHierarchy(SceneObject& original, SceneObject* parent, CopyContext& ctx) {
    // Pass 1: objects, so that pass 2 can remap references to any of them.
    std::vector<std::pair<SceneObject*, SceneObject*>> pairs;
    auto cloneObjects = [&](auto& self, SceneObject& from, SceneObject* to) -> SceneObject* {
        SceneObject* copy = newObject(from.m_name, to, false);
        copy->m_isTemplate = to ? to->m_isTemplate : false;
        copy->setTag(from.m_tag);
        copy->m_layer = from.m_layer;
        copy->m_activeSelf = from.m_activeSelf;
        copy->m_transform.m_localPosition = from.m_transform.m_localPosition;
        copy->m_transform.m_localRotation = from.m_transform.m_localRotation;
        copy->m_transform.m_localScale = from.m_transform.m_localScale;
        copy->m_transform.markDirty();
        ctx.map[&from] = copy;
        pairs.emplace_back(&from, copy);
        for (Transform* c : from.m_transform.children()) {
            if (!c->object().m_removed) self(self, c->object(), copy);
        }
        return copy;
    };
    SceneObject* root = cloneObjects(cloneObjects, original, parent);

    std::vector<std::pair<const Component*, Component*>> components;
    for (auto& [from, to] : pairs) {
        for (const auto& c : from->m_components) {
            if (c->m_removed) continue;
            if (!c->m_typeInfo || !c->m_typeInfo->createComponent) {
                logf("Cannot copy a component of '{}': its type is not registered", from->path());
                continue;
            }
            auto copy = c->m_typeInfo->createComponent();
            copy->m_typeInfo = c->m_typeInfo;
            copy->m_object = to;
            copy->m_enabled = c->m_enabled;
            ctx.map[c.get()] = copy.get();
            components.emplace_back(c.get(), copy.get());
            to->m_components.push_back(std::move(copy));
        }
    }
    // Runs after the last component was created: by now ctx.map has both the copied objects and
    // the copied components, so a reference to a part that comes later in the tree can be remapped
    // too.
    for (auto& [from, to] : components) registry().copyComponent(*from, *to, ctx);
    return root;
}

SceneObject* World::instantiate(SceneObject& original, SceneObject* parent) {
    return instantiate(original, original.transform().position(), original.transform().rotation(), parent);
}

SceneObject* World::instantiate(SceneObject& original, const Vec3& position, const Quat& rotation,
                                SceneObject* parent) {
    CopyContext ctx;
    // The copy is built as a root even when a parent is given, so the pose written straight into
    // its local fields is a world pose, which setParent then converts. refreshActive and setParent
    // come last, so nothing they set off sees the original's name or pose.
    SceneObject* copy = cloneHierarchy(original, nullptr, ctx);
    copy->setName(original.name() + "(Clone)");
    copy->m_transform.m_localPosition = position;
    copy->m_transform.m_localRotation = rotation;
    copy->m_transform.markDirty();
    if (parent) {
        copy->transform().setParent(&parent->transform(), true);
    } else {
        copy->refreshActive();
    }
    return copy;
}

void World::remove(SceneObject& object, float delaySeconds) {
    if (object.m_removed || object.m_isTemplate) return;
    if (delaySeconds <= 0.f) {
        // Only queued: the object stays whole until runRemovals near the end of the frame, so a
        // hook still running on it is not cut off. A second request for the same object is skipped
        // there once m_removed is set.
        m_removeNow.push_back(&object);
    } else {
        // The liveness token is stored beside the raw pointer because the object may be removed
        // another way first; runRemovals then drops the entry without touching the pointer. The
        // due time counts in scaled seconds, so it stands still at timeScale 0.
        m_removals.push_back({&object, nullptr, object.liveness(), m_time.time + delaySeconds});
    }
}

void World::remove(Component& component, float delaySeconds) {
    if (component.m_removed) return;
    if (delaySeconds <= 0.f) {
        m_removeComponentsNow.push_back(&component);
    } else {
        m_removals.push_back({nullptr, &component, component.liveness(), m_time.time + delaySeconds});
    }
}

void World::keepAcrossLoads(SceneObject& object) {
    // Marked from the root down whichever object was passed, because unloadCurrentScene decides by
    // the flag of the root.
    SceneObject& root = object.transform().root()->object();
    auto mark = [](auto& self, SceneObject& o) -> void {
        o.m_keptAcrossLoads = true;
        for (Transform* c : o.transform().children()) self(self, c->object());
    };
    mark(mark, root);
}

void World::registerComponent(Component& c) {
    m_updateList.push_back(&c);
    m_lateList.push_back(&c);
    m_physicsList.push_back(&c);
    m_pendingFirstFrame.push_back(&c);
}

std::uint64_t World::stateHash() const {
    // FNV-1a over the bytes of each object's state, in creation order.
    std::uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](const void* data, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ULL;
    };
    // A float goes in by value, least significant byte first, and every NaN as the one quiet NaN:
    // x86-64 makes 0xffc00000 where aarch64 makes 0x7fc00000, and the same run must hash the same on both.
    auto mixFloats = [&mix](const float* v, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            std::uint32_t bits = 0x7fc00000u;
            if (!std::isnan(v[i])) std::memcpy(&bits, &v[i], sizeof bits);
            const unsigned char le[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                                         static_cast<unsigned char>(bits >> 16),
                                         static_cast<unsigned char>(bits >> 24)};
            mix(le, sizeof le);
        }
    };
    for (const auto& o : m_objects) {
        if (o->m_isTemplate || o->m_removed) continue;
        mix(o->m_name.data(), o->m_name.size());
        const bool active = o->m_activeInHierarchy;
        mix(&active, sizeof active);
        const Vec3 p = o->transform().position();
        const Quat q = o->transform().rotation();
        const float pose[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        mixFloats(pose, 7);
    }
    return h;
}

WorldCensus World::census() const {
    WorldCensus c;
    for (const auto& o : m_objects) {
        if (o->m_removed) continue;
        if (o->m_isTemplate) {
            ++c.templateObjects;
            continue;
        }
        ++c.liveObjects;
        c.components += static_cast<std::size_t>(std::count_if(o->m_components.begin(), o->m_components.end(),
                                                               [](const auto& comp) { return !comp->m_removed; }));
    }
    c.routines = routineCount();
    c.pendingInvokes = static_cast<std::size_t>(
        std::count_if(m_invokes.begin(), m_invokes.end(), [](const DelayedInvoke& d) { return d.life.alive(); }));
    c.pendingRemovals = static_cast<std::size_t>(
        std::count_if(m_removals.begin(), m_removals.end(), [](const DelayedRemoval& r) { return r.life.alive(); }));
    c.eventSubscriptions = liveEventSubscriptions();
    for (const auto& s : m_services) s->addCensus(c.services);
    return c;
}

// ---------------------------------------------------------------- templates

SceneObject* World::templateObject(std::string_view pathIn) {
    std::string path(pathIn);
    // A bare name is looked up in templates/: "Crate" becomes "templates/Crate", while a name with
    // a slash is used as it is. The full path is the cache key, so both spellings share one
    // template.
    if (path.find('/') == std::string::npos) path = "templates/" + path;
    if (auto it = m_templates.find(path); it != m_templates.end()) return it->second;
    const std::string file = m_assets->describe(path + ".json");
    if (!m_assets->exists(path + ".json")) return nullptr;
    if (m_templatesBeingBuilt.contains(path)) {
        throw LoadError(file + ": template '" + path + "' contains an instance of itself");
    }
    const nlohmann::json node = m_assets->readJsonAsset(path + ".json");
    SceneLoader loader(*this, file, true);
    m_templatesBeingBuilt.insert(path);
    try {
        // From the moment the loader calls back with the root, lookups of this path are answered
        // from m_templates; before that, a nested request for the same path reaches the check
        // above and throws.
        SceneObject* root = loader.buildTemplate(node, [&](SceneObject* r) { m_templates[path] = r; });
        m_templatesBeingBuilt.erase(path);
        return root;
    } catch (...) {
        m_templatesBeingBuilt.erase(path);
        // Both entries go, so a later request reads the file again instead of finding a half-built
        // template or a false self-instance.
        m_templates.erase(path);
        throw;
    }
}

// ---------------------------------------------------------------- frame

void World::tick(float realDeltaTime) {
    g_current = this;
    realDeltaTime = std::max(realDeltaTime, 0.f);
    // The cap keeps a long stall from turning into a burst of physics steps. A frame of 0.5 s with
    // the default cap of 1/3 s and timeScale 1 adds 0.333 s: from an empty accumulator that is 16
    // steps of 0.02 s, with about 0.013 s carried over. realtimeSinceStartup still gets the full
    // 0.5 s.
    const float dt = std::min(realDeltaTime, m_time.maximumDeltaTime);
    ++m_time.frameCount;
    m_time.realtimeSinceStartup += realDeltaTime;
    m_time.unscaledDeltaTime = dt;
    m_time.unscaledTime += dt;
    const float scaledDt = dt * std::max(m_time.timeScale, 0.f);
    m_time.time += scaledDt;
    m_time.deltaTime = scaledDt;

    for (auto& s : m_services) s->onInput(*this);
    m_accumulator += scaledDt;
    runPhysicsSteps();
    // runPhysicsSteps leaves the fixed step in deltaTime, so the frame's value is put back for the
    // updates.
    m_time.deltaTime = scaledDt;

    runUpdates();
    resumeRoutines(false);
    runDelayedInvokes();
    runLateUpdates();
    for (auto& s : m_services) s->onLateUpdate(*this);
    for (auto& s : m_services) s->onRender(*this);
    // Routines waiting for the end of the frame run after drawing but before removals, so they can
    // still use objects whose removal was asked for in this frame.
    resumeRoutines(true);
    runRemovals();
    runSceneLoad();
    // Left until here because the passes above walk these lists by index, and erasing entries
    // meanwhile would shift them.
    if (m_hookListsDirty) compactHookLists();
}

void World::runPhysicsSteps() {
    const double step = m_time.fixedDeltaTime;
    m_time.deltaTime = m_time.fixedDeltaTime;
    m_time.inPhysicsStep = true;
    // fixedDeltaTime must be above zero, as the loop ends only by subtracting it. Components step
    // before the services, so what they set is there for the services' simulation of the same
    // step.
    while (m_accumulator + kTimeEpsilon >= step) {
        m_accumulator -= step;
        const std::size_t n = m_physicsList.size();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = m_physicsList[i];
            // The test is m_enableCalled, not the start made in runUpdates, so a new component can
            // get onPhysicsStep before its onFirstFrame.
            if (c && c->m_enableCalled) c->onPhysicsStep();
        }
        for (auto& s : m_services) s->onPhysicsStep(*this, m_time.fixedDeltaTime);
    }
    m_time.inPhysicsStep = false;
}

void World::runUpdates() {
    const std::size_t pending = m_pendingFirstFrame.size();
    bool anyStarted = false;
    for (std::size_t i = 0; i < pending; ++i) {
        Component* c = m_pendingFirstFrame[i];
        if (!c || c->m_removed) {
            m_pendingFirstFrame[i] = nullptr;
            continue;
        }
        // Not enabled yet: the entry stays in the list and is tried again next frame, so
        // onFirstFrame waits for the component to be enabled.
        if (!c->m_enableCalled) continue;
        c->markStarted();
        m_pendingFirstFrame[i] = nullptr;
        anyStarted = true;
        c->onFirstFrame();
    }
    if (anyStarted || pending) std::erase(m_pendingFirstFrame, nullptr);

    // Components created by an update join the list (and may move it); they run from the next frame.
    // So the list is read afresh after every call, never through a pointer kept across one.
    const std::size_t n = m_updateList.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* const* list = m_updateList.data();
        // Components are scattered over the pool; fetch a few ahead so the pass is not latency bound.
        if (i + kPrefetchAhead < n && list[i + kPrefetchAhead]) __builtin_prefetch(list[i + kPrefetchAhead]);
        Component* c = list[i];
        if (c && c->m_runnable) c->onUpdate();
    }
}

void World::runLateUpdates() {
    const std::size_t n = m_lateList.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = m_lateList[i];
        if (c && c->m_runnable) c->onLateUpdate();
    }
}

void World::compactHookLists() {
    auto prune = [](std::vector<Component*>& list, std::uint8_t unusedHook) {
        std::erase_if(list, [unusedHook](Component* c) {
            return c == nullptr || c->m_removed || (c->m_unusedHooks & unusedHook);
        });
    };
    prune(m_updateList, Component::kHookUpdate);
    prune(m_lateList, Component::kHookLateUpdate);
    prune(m_physicsList, Component::kHookPhysicsStep);
    prune(m_pendingFirstFrame, 0);
    m_hookListsDirty = false;
}

// ---------------------------------------------------------------- routines

void World::startRoutine(Component& owner, Routine routine) {
    if (!owner.m_object || !owner.m_object->activeInHierarchy()) {
        logf("Routine couldn't be started because the object '{}' is inactive",
             owner.m_object ? owner.m_object->name() : "");
        return;
    }
    Routine::Handle h = routine.release();
    if (!h) return;
    auto task = std::make_unique<RoutineTask>();
    task->root = h;
    task->current = h;
    task->owner = &owner;
    task->world = this;
    h.promise().task = task.get();
    RoutineTask& ref = *task;
    // Stored before its first run because the routine may start others and make m_tasks grow; the
    // task sits behind a unique_ptr, so ref stays valid. resume then runs it at once, up to its
    // first wait.
    m_tasks.push_back(std::move(task));
    resume(ref);
}

void World::resume(RoutineTask& task) {
    task.wait = WaitKind::None;
    task.until = nullptr;
    task.running = true;
    task.current.resume();
    task.running = false;
    if ((task.done || task.stopped) && task.root) {
        // The frame is destroyed but the task stays in m_tasks with an empty handle.
        // resumeRoutines erases such entries after its loop, since it may be the one calling here.
        task.root.destroy();
        task.root = {};
        task.current = {};
    }
}

void World::stopRoutines(Component& owner) {
    for (auto& t : m_tasks) {
        if (t->owner != &owner || !t->root) continue;
        t->stopped = true;
        // A routine may stop itself (directly or through hooks it calls); its frame is destroyed once
        // it suspends, never while it runs.
        if (t->running) continue;
        t->root.destroy();
        t->root = {};
        t->current = {};
    }
}

void World::resumeRoutines(bool endOfFrame) {
    const std::size_t n = m_tasks.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineTask& t = *m_tasks[i];
        if (!t.root || t.done || t.stopped) continue;
        bool due = false;
        if (endOfFrame) {
            due = t.wait == WaitKind::EndOfFrame;
        } else if (t.suspendedFrame < m_time.frameCount) {
            // A routine that suspended in this frame is not looked at until the next, so a wait of
            // zero seconds still gives up one frame. End-of-frame waits skip this test and can
            // resume in the frame they began.
            switch (t.wait) {
                case WaitKind::NextFrame: due = true; break;
                // wakeAt is compared with the clock of its wait kind: at timeScale 0.5 a scaled
                // wait of 1 s takes about 2 s of real time, a real one still 1 s.
                case WaitKind::ScaledSeconds: due = m_time.time + kTimeEpsilon >= t.wakeAt; break;
                case WaitKind::RealSeconds: due = m_time.realtimeSinceStartup + kTimeEpsilon >= t.wakeAt; break;
                case WaitKind::Until: due = !t.until || t.until(); break;
                default: break;
            }
        }
        if (due) resume(t);
    }
    std::erase_if(m_tasks, [](const std::unique_ptr<RoutineTask>& t) { return !t->root; });
}

std::size_t World::routineCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_tasks.begin(), m_tasks.end(), [](const auto& t) { return t->root && !t->stopped; }));
}

void World::invoke(Component& owner, std::string_view method, float seconds) {
    if (!registry().findMethod(owner, method)) {
        logf("Trying to invoke method {}.{}: no such registered method", owner.typeName(), method);
        return;
    }
    m_invokes.push_back({&owner, owner.liveness(), std::string(method), m_time.time + std::max(seconds, 0.f)});
}

void World::cancelInvoke(Component& owner, std::string_view method) {
    std::erase_if(m_invokes,
                  [&](const DelayedInvoke& d) { return d.owner == &owner && (method.empty() || d.method == method); });
}

bool World::isInvoking(const Component& owner, std::string_view method) const {
    return std::any_of(m_invokes.begin(), m_invokes.end(), [&](const DelayedInvoke& d) {
        return d.owner == &owner && d.method == method && d.life.alive();
    });
}

void World::runDelayedInvokes() {
    if (m_invokes.empty()) return;
    // Collect the due ones first: an invoked method may schedule more.
    std::vector<DelayedInvoke> due;
    // A call with 0 seconds made in onUpdate is due in this same frame; one made by an invoked
    // method lands in m_invokes after this sweep and runs next frame.
    std::erase_if(m_invokes, [&](const DelayedInvoke& d) {
        if (!d.life.alive()) return true;
        if (m_time.time + kTimeEpsilon < d.at) return false;
        due.push_back(d);
        return true;
    });
    for (const DelayedInvoke& d : due) {
        // Checked again because a method called earlier in this loop may have ended the owner's
        // life.
        if (d.life.alive()) registry().call(*d.owner, d.method);
    }
}

// ---------------------------------------------------------------- removal

void World::runRemovals() {
    if (!m_removals.empty()) {
        std::erase_if(m_removals, [&](const DelayedRemoval& r) {
            if (!r.life.alive()) return true;
            if (m_time.time + kTimeEpsilon < r.at) return false;
            if (r.object) m_removeNow.push_back(r.object);
            if (r.component) m_removeComponentsNow.push_back(r.component);
            return true;
        });
    }
    if (m_removeNow.empty() && m_removeComponentsNow.empty()) return;

    // Hooks of removed objects may remove more; loop until nothing new is asked for.
    std::vector<SceneObject*> objects;
    std::vector<Component*> components;
    while (!m_removeNow.empty() || !m_removeComponentsNow.empty()) {
        auto batch = std::move(m_removeNow);
        m_removeNow.clear();
        for (SceneObject* o : batch) {
            // The same object can be queued twice, or have gone with its parent in this batch. The
            // flag can still be read because m_objects keeps the memory until the end of this
            // function.
            if (o->m_removed) continue;
            destroyObject(*o);
            objects.push_back(o);
        }
        auto cbatch = std::move(m_removeComponentsNow);
        m_removeComponentsNow.clear();
        for (Component* c : cbatch) {
            if (c->m_removed) continue;
            destroyComponent(*c);
            components.push_back(c);
        }
    }
    // The order from here matters: the hook lists let go of their raw pointers first, then
    // components are freed through their owners, then the index buckets are cleaned, and the
    // objects go last because the steps before still read them.
    compactHookLists();
    for (Component* c : components) {
        auto& list = c->m_object->m_components;
        std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    auto sweep = [](ObjectIndex& index, auto& stale) {
        for (const std::string& key : stale) {
            if (auto it = index.find(key); it != index.end())
                std::erase_if(it->second, [](SceneObject* o) { return o->m_removed; });
        }
        stale.clear();
    };
    sweep(m_byName, m_staleNames);
    sweep(m_byTag, m_staleTags);
    std::erase_if(m_objects, [](const std::unique_ptr<SceneObject>& o) { return o->m_removed; });
}

void World::destroyComponent(Component& c) {
    if (c.m_enableCalled) {
        // The flag drops before the hook, so anything the hook sets off already finds the
        // component disabled. onDisable is skipped when the flag was already clear.
        c.setEnableCalled(false);
        c.onDisable();
    }
    stopRoutines(c);
    if (c.m_created) c.onRemove();
    c.m_removed = true;
    c.markRemoved();
}

void World::destroyObject(SceneObject& root) {
    // Disable the whole subtree first (as a deactivation would), then run the removal hooks.
    std::vector<SceneObject*> subtree;
    auto collect = [&](auto& self, SceneObject& o) -> void {
        subtree.push_back(&o);
        for (Transform* t : o.transform().children()) self(self, t->object());
    };
    // Gathered before any hook runs, parents ahead of children, so the passes below work on the
    // same set even if a hook changes the hierarchy.
    collect(collect, root);
    for (SceneObject* o : subtree) {
        if (o->m_activeInHierarchy) {
            o->m_activeInHierarchy = false;
            o->deactivateComponents();
        }
    }
    for (SceneObject* o : subtree) {
        // NOLINTNEXTLINE(modernize-loop-convert): callbacks may append, and an index survives reallocation
        for (std::size_t i = 0; i < o->m_components.size(); ++i) {
            Component& c = *o->m_components[i];
            if (c.m_removed) continue;
            destroyComponent(c);
        }
    }
    for (SceneObject* o : subtree) {
        o->m_removed = true;
        o->markRemoved();
        // Index entries go in one sweep per bucket once the batch is done: a scene unload would
        // otherwise scan the big "Untagged" bucket once for every object.
        m_staleNames.insert(o->m_name);
        m_staleTags.insert(o->m_tag);
    }
    // Only the top of the subtree is unlinked; links inside it can stay, as those objects are
    // freed together. Without this the surviving parent would keep a pointer to freed memory.
    root.m_transform.detachFromParent();
    eraseValue(m_roots, &root);
}

// ---------------------------------------------------------------- scenes

int World::buildIndexOf(std::string_view sceneName) const {
    for (std::size_t i = 0; i < m_buildList.size(); ++i) {
        if (m_buildList[i] == sceneName) return static_cast<int>(i);
    }
    return -1;
}

bool World::sceneExists(std::string_view name) const {
    return !name.empty() && m_assets->exists("scenes/" + std::string(name) + ".json");
}

std::string World::buildListText() const {
    return m_buildList.empty() ? std::string("the build list is empty")
                               : fmt::format("scenes of the build list: {}", fmt::join(m_buildList, ", "));
}

std::string World::sceneNameOf(std::string_view given) {
    // "MainMenu.json" and "assets/scenes/MainMenu.json" both mean the scene "MainMenu".
    const std::filesystem::path p{std::string(given)};
    if (p.extension() == ".json") return p.stem().string();
    return std::string(given);
}

void World::loadScene(std::string_view name) {
    if (!sceneExists(name)) {
        logf("Scene '{}' couldn't be loaded: it is not in assets/scenes; {}", name, buildListText());
        return;
    }
    // Only noted here and carried out by runSceneLoad at the end of tick. A later request in the
    // same frame overwrites this one.
    m_pendingLoad = {std::string(name), nullptr, nullptr};
}

void World::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(m_buildList.size())) {
        logf("Scene with build index {} couldn't be loaded: the build list has {} scenes", buildIndex,
             m_buildList.size());
        return;
    }
    loadScene(m_buildList[static_cast<std::size_t>(buildIndex)]);
}

std::shared_ptr<SceneLoadOperation> World::loadSceneInBackground(std::string_view name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = std::string(name);
    op->allowActivation = true;
    if (!sceneExists(op->sceneName)) {
        logf("Scene '{}' couldn't be loaded: it is not in assets/scenes; {}", name, buildListText());
        // A refused load is reported as done, so code waiting on the operation does not wait for
        // ever.
        op->isDone = true;
        return op;
    }
    m_backgroundLoads.push_back({op->sceneName, op, nullptr});
    return op;
}

void World::runSceneLoad() {
    // A background load reads its file in its first frame, holds at 0.9 until activation is allowed,
    // then replaces the scene like a plain load.
    for (std::size_t i = 0; i < m_backgroundLoads.size(); ++i) {
        PendingLoad& bg = m_backgroundLoads[i];
        SceneLoadOperation& op = *bg.operation;
        // One stage per frame: with activation allowed and no other load pending, progress is 0.5
        // after the read and 0.9 in the second frame; in the third the load moves to m_pendingLoad
        // and finishes at 1.
        if (!bg.scene) {
            try {
                bg.scene =
                    std::make_shared<const nlohmann::json>(m_assets->readJsonAsset("scenes/" + bg.name + ".json"));
            } catch (const LoadError& e) {
                warn(e.what());
                m_lastLoadError = e.what();
                op.isDone = true;
                m_backgroundLoads.erase(m_backgroundLoads.begin() + static_cast<std::ptrdiff_t>(i));
                // erase invalidates bg and shifts the entries behind it, so the loop stops; the
                // others go on next frame.
                break;
            }
            op.progress = 0.5f;
        } else if (op.progress < 0.9f) {
            op.progress = 0.9f;
        } else if (op.allowActivation && m_pendingLoad.name.empty()) {
            // Not reached while a plain load is pending: that one goes first and this one tries
            // again next frame.
            m_pendingLoad = std::move(bg);
            m_backgroundLoads.erase(m_backgroundLoads.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    if (m_pendingLoad.name.empty()) return;
    PendingLoad load = std::move(m_pendingLoad);
    // Emptied before loading, so a loadScene call made by a hook of the new scene is kept for the
    // next frame instead of being overwritten.
    m_pendingLoad = {};
    try {
        if (load.scene) {
            loadSceneFromJson(*load.scene, load.name, m_assets->describe("scenes/" + load.name + ".json"));
        } else {
            loadSceneNow(load.name);
        }
    } catch (const LoadError& e) {
        warn(e.what());
        m_lastLoadError = e.what();
    }
    if (load.operation) {
        // Set after a failed load too, so a waiter is released either way.
        load.operation->progress = 1.f;
        load.operation->isDone = true;
    }
}

void World::unloadCurrentScene() {
    for (auto& s : m_services) s->onSceneUnloading(*this);
    const SceneInfo old = m_activeScene;
    std::vector<SceneObject*> doomed;
    for (SceneObject* r : m_roots) {
        if (!r->m_keptAcrossLoads) doomed.push_back(r);
    }
    for (SceneObject* r : doomed) remove(*r);
    // Run at once instead of at the end of the frame, so the new scene is built after the old
    // objects have left the lists and indexes. It also carries out removals queued earlier.
    runRemovals();
    if (!old.name.empty()) sceneUnloaded.raise(old);
}

void World::loadSceneNow(std::string_view name) {
    const std::string relative = "scenes/" + std::string(name) + ".json";
    if (!sceneExists(name)) throw LoadError(m_assets->describe(relative) + ": file not found; " + buildListText());
    // Read before anything is unloaded: if the read throws, the current scene stays in place.
    const nlohmann::json scene = m_assets->readJsonAsset(relative);
    loadSceneFromJson(scene, name, m_assets->describe(relative));
}

void World::loadSceneFromJson(const nlohmann::json& scene, std::string_view name, std::string_view file) {
    g_current = this;
    unloadCurrentScene();
    // The handle grows with each load, so two loads of the same scene can be told apart. It is set
    // before building, so an error from newObject names the new scene.
    m_activeScene = SceneInfo{std::string(name), buildIndexOf(name), m_nextSceneHandle++};
    SceneLoader loader(*this, std::string(file), false);
    std::vector<SceneObject*> roots;
    try {
        roots = loader.buildScene(scene);
    } catch (...) {
        // Leave no half-built objects behind.
        for (SceneObject* r : m_roots) {
            if (!r->m_keptAcrossLoads) remove(*r);
        }
        runRemovals();
        throw;
    }
    activateLoaded(roots);
    for (auto& s : m_services) s->onSceneLoaded(*this);
    sceneLoaded.raise(m_activeScene, LoadMode::Single);
}

void World::activateLoaded(const std::vector<SceneObject*>& roots) {
    // Flags for every loaded object first, so a hook that looks up another object of the scene finds it.
    std::vector<SceneObject*> changed;
    auto collect = [&](auto& self, SceneObject& o, bool parentActive) -> void {
        const bool now = parentActive && o.m_activeSelf && !o.m_isTemplate;
        // The flag is only set here, not cleared, so objects are expected to arrive inactive. A
        // child of an inactive or template object gets parentActive false and stays off even if
        // its own m_activeSelf is true.
        if (now) {
            o.m_activeInHierarchy = true;
            changed.push_back(&o);
        }
        for (Transform* c : o.transform().children()) self(self, c->object(), now);
    };
    for (SceneObject* r : roots) collect(collect, *r, true);
    for (SceneObject* o : changed) {
        // Hooks of earlier objects may have switched this one off or removed it, so the flags are
        // read again.
        if (o->m_activeInHierarchy && !o->m_removed) o->activateComponents();
    }
}

}  // namespace engine
