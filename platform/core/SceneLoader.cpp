/*
 * Turns scene or template JSON into a hierarchy of objects with filled-in components. createObject
 * walks the nodes and queues each one in m_pending, createComponents turns those entries into
 * component specs, and readAllFields applies the specs last. Both queues hold pointers into the
 * JSON, so the document must outlive the build. They are not cleared afterwards, so one loader
 * serves one build. Component hooks are not run here: flags and component lists are written
 * directly instead of through the public setters.
 */
#include "platform/core/SceneLoader.h"

#include "platform/core/LoadError.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace engine {
namespace {

const nlohmann::json kEmptyList = nlohmann::json::array();
// Far deeper than any real hierarchy; a limit keeps hostile data from exhausting the stack.
constexpr int kMaxDepth = 256;

// A missing key counts as an empty list, so callers can loop without checking. A key that is
// present but not an array is an error that names the key.
const nlohmann::json& listOf(const nlohmann::json& node, const char* key, LoadContext& ctx) {
    if (!node.contains(key)) return kEmptyList;
    const auto& v = node[key];
    if (!v.is_array()) {
        FieldScope s(ctx, key);
        ctx.fail("expected a list");
    }
    return v;
}

constexpr const char* kObjectKeys[] = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                       "scale", "components", "children", "instance", "model"};

SceneLoader::ModelBuilder& modelBuilder() {
    static SceneLoader::ModelBuilder builder;
    return builder;
}

}  // namespace

void SceneLoader::setModelBuilder(ModelBuilder builder) { modelBuilder() = std::move(builder); }

SceneLoader::SceneLoader(World& world, std::string file, bool buildsTemplate)
    : m_world(world), m_file(std::move(file)), m_buildsTemplate(buildsTemplate) {}

LoadContext SceneLoader::context(const std::string& objectPath) const {
    LoadContext ctx;
    ctx.file = m_file;
    ctx.objectPath = objectPath;
    ctx.world = &m_world;
    // The callback captures this loader, so a context must not be used after the loader is gone.
    ctx.resolveObject = [this](std::string_view path) { return resolve(path); };
    return ctx;
}

SceneObject* SceneLoader::resolve(std::string_view path) const {
    // In a template, paths are relative to its single root, and an empty path or "." means the
    // root itself.
    if (m_buildsTemplate) {
        if (m_roots.empty()) return nullptr;
        if (path.empty() || path == ".") return m_roots.front();
        Transform* t = m_roots.front()->transform().find(path);
        return t ? &t->object() : nullptr;
    }
    const auto slash = path.find('/');
    // "Level/Enemies/Robot" splits into the root name "Level" and the rest "Enemies/Robot".
    // Without a slash, find gives npos and substr takes the whole path as the root name.
    const std::string_view rootName = path.substr(0, slash);
    for (SceneObject* r : m_roots) {
        if (r->name() != rootName) continue;
        if (slash == std::string_view::npos) return r;
        // A root with the right name but without the rest of the path does not end the search,
        // because several roots may share a name.
        if (Transform* t = r->transform().find(path.substr(slash + 1))) return &t->object();
    }
    return m_world.findByPath(path);  // objects kept from earlier scenes
}

std::vector<SceneObject*> SceneLoader::buildScene(const nlohmann::json& scene) {
    LoadContext ctx = context("");
    if (!scene.is_object() || !scene.contains("objects")) ctx.fail("a scene needs an \"objects\" list");
    for (const auto& node : listOf(scene, "objects", ctx)) m_roots.push_back(createObject(node, nullptr, ""));
    for (auto& p : m_pending) createComponents(p);
    readAllFields();
    return m_roots;
}

SceneObject* SceneLoader::buildTemplate(const nlohmann::json& root,
                                        const std::function<void(SceneObject*)>& registerRoot) {
    SceneObject* r = createObject(root, nullptr, "");
    m_roots.push_back(r);
    // The hierarchy is complete at this point, but no listed component has been created and no
    // field read.
    registerRoot(r);
    for (auto& p : m_pending) createComponents(p);
    readAllFields();
    return r;
}

SceneObject* SceneLoader::createObject(const nlohmann::json& node, SceneObject* parent, const std::string& parentPath,
                                       int depth) {
    LoadContext ctx = context(parentPath);
    // Roots start at depth 0, so depth 256 is still accepted and 257 fails.
    if (depth > kMaxDepth) ctx.fail("objects are nested more than " + std::to_string(kMaxDepth) + " levels deep");
    if (!node.is_object()) ctx.fail("expected an object");
    // An unknown key stops the load, so a misspelt "childen" is reported instead of silently
    // dropping the children.
    for (auto it = node.begin(); it != node.end(); ++it) {
        bool known = false;
        for (const char* k : kObjectKeys) known = known || it.key() == k;
        if (!known) {
            FieldScope s(ctx, it.key());
            ctx.fail("unknown object setting (components go in \"components\")");
        }
    }
    SceneObject* o = nullptr;
    bool isInstance = node.contains("instance");
    SceneObject* part = nullptr;
    if (!isInstance && parent && node.contains("name") && node["name"].is_string()) {
        const std::string name = node["name"].get<std::string>();
        for (Transform* child : parent->transform().children()) {
            // Only direct children made by a model builder are merged. An ordinary sibling with
            // the same name is left alone and a second object is created.
            if (child->object().name() == name && m_modelParts.count(&child->object())) {
                part = &child->object();
                break;
            }
        }
    }
    if (part) {
        // A model part named in the data: its listed components patch the part's own.
        o = part;
        // Handling the part as an instance makes createComponents look for an existing component
        // of the listed type before it adds a new one.
        isInstance = true;
    } else if (isInstance) {
        // A value that is not a string becomes an empty path and so ends in the same error as an
        // unknown template.
        const std::string path = node["instance"].is_string() ? node["instance"].get<std::string>() : std::string();
        SceneObject* tpl = path.empty() ? nullptr : m_world.templateObject(path);
        if (!tpl) {
            FieldScope s(ctx, "instance");
            ctx.fail("unknown template '" + path + "'");
        }
        CopyContext copy;
        o = m_world.cloneHierarchy(*tpl, parent, copy);
        // An instance nested in a template must itself be part of the template, so every copied
        // object gets the flag. The cast picks the scene objects out of the copy map.
        if (m_buildsTemplate) {
            for (auto& [from, to] : copy.map) {
                if (auto* so = dynamic_cast<SceneObject*>(to)) so->m_isTemplate = true;
            }
        }
    } else {
        std::string name =
            node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "Object";
        o = m_world.newObject(std::move(name), parent, m_buildsTemplate);
    }
    const std::string path = parentPath.empty() ? std::string() : parentPath + "/";
    // Set before the settings are applied, so that their errors carry this object's own path:
    // under "Level", a node named "Robot" gives "Level/Robot".
    ctx.objectPath =
        path + (node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : o->name());
    applyObjectSettings(*o, node, ctx);
    // Model parts have to exist before the listed children are visited below, since those children
    // are matched against them by name.
    if (node.contains("model")) {
        FieldScope s(ctx, "model");
        if (!node["model"].is_string()) ctx.fail("expected a model path (\"models/Name\")");
        if (!modelBuilder()) ctx.fail("no model loader is registered (the render layer registers it)");
        try {
            const ObjectMaker make = [this](const std::string& name, SceneObject& under) {
                return m_world.newObject(name, &under, m_buildsTemplate);
            };
            for (SceneObject* made : modelBuilder()(*o, node["model"].get<std::string>(), make))
                m_modelParts.insert(made);
        } catch (const LoadError& e) {
            // Failing again through this context ties the model's error to the scene file and
            // object that asked for it.
            ctx.fail(e.what());
        }
    }
    // Queued before its children, so components are later created parents first, in file order.
    m_pending.push_back({o, &node, ctx.objectPath, isInstance});
    for (const auto& child : listOf(node, "children", ctx)) createObject(child, o, ctx.objectPath, depth + 1);
    return o;
}

void SceneLoader::applyObjectSettings(SceneObject& o, const nlohmann::json& node, LoadContext& ctx) {
    // Returns whether the key was present. An absent setting therefore leaves the value that a
    // template copy or model part already has.
    auto read = [&](const char* key, auto& value) {
        if (!node.contains(key)) return false;
        FieldScope s(ctx, key);
        FieldCodec<std::remove_reference_t<decltype(value)>>::read(value, node[key], ctx);
        return true;
    };
    std::string name;
    if (read("name", name)) o.setName(name);
    std::string tag;
    if (read("tag", tag)) o.setTag(tag);
    int layer = 0;
    if (read("layer", layer)) {
        // Checked here because setLayer clamps: a layer of 40 would quietly become 31.
        if (layer < 0 || layer > 31) {
            FieldScope s(ctx, "layer");
            ctx.fail("a layer is 0..31");
        }
        o.setLayer(layer);
    }
    bool active = true;
    // Written directly because setActive would refresh the subtree and could run component hooks
    // before the fields are read.
    if (read("active", active)) o.m_activeSelf = active;
    Vec3 v{0.f};
    if (read("position", v)) o.transform().setLocalPosition(v);
    Quat q{1.f, 0.f, 0.f, 0.f};
    if (read("rotation", q)) o.transform().setLocalRotation(q);
    if (read("scale", v)) o.transform().setLocalScale(v);
}

void SceneLoader::createComponents(Pending& p) {
    LoadContext ctx = context(p.path);
    const auto& list = listOf(*p.node, "components", ctx);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& cs = list[i];
        FieldScope s(ctx, "components[" + std::to_string(i) + "]");
        if (!cs.is_object() || !cs.contains("type") || !cs["type"].is_string())
            ctx.fail("a component needs a \"type\"");
        const std::string type = cs["type"].get<std::string>();
        Component* target = nullptr;
        // The first component of the same type is patched, so two entries of one type on an
        // instance both reach that same component. If none matches, a new one is added.
        if (p.isInstance) {
            for (const auto& c : p.object->components()) {
                if (c->typeInfo() && c->typeInfo()->name == type) {
                    target = c.get();
                    break;
                }
            }
        }
        if (!target) {
            auto created = registry().createComponent(type);
            if (!created) ctx.fail("unknown component type '" + type + "'; " + validNames(registry().componentNames()));
            target = created.get();
            // Attached by hand, since addComponent would create and enable the component at once
            // on an active object, with its fields still unread.
            target->m_object = p.object;
            p.object->m_components.push_back(std::move(created));
        }
        m_componentSpecs.push_back({&cs, target, p.path});
    }
}

void SceneLoader::readAllFields() {
    // Specs are applied in the order they were queued, so when two entries patch the same
    // component, the later one is read last.
    for (const ComponentSpec& cs : m_componentSpecs) {
        LoadContext ctx = context(cs.path);
        const nlohmann::json& node = *cs.node;
        if (node.contains("enabled")) {
            FieldScope s(ctx, "enabled");
            if (!node["enabled"].is_boolean()) ctx.fail("expected true or false");
            // Sets only the flag; onEnable is left to activation, which checks it.
            cs.component->m_enabled = node["enabled"].get<bool>();
        }
        registry().readComponent(*cs.component, node, ctx, {"type", "enabled"});
    }
}

}  // namespace engine
