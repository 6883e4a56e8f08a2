#pragma once

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Registry.h"

namespace engine {

class SceneObject;
class World;

/// Builds scene objects from designer JSON in three passes (objects, components, fields), so that
/// references may point anywhere in the file. Nothing is activated here; throws LoadError.
///
/// Object format: {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees), "scale",
/// "components": [{"type": "Name", "enabled": bool, fields...}], "children": [...]}, or a template
/// instance {"instance": "templates/Name", name/transform/active overrides, "components": [field patches
/// of the copy's components, or new components], "children": [extra children]}.
///
/// "model": "models/Name" on an object builds the model file's nodes as its children first (see
/// setModelBuilder); a listed child with the name of such a part is that part, so designer data can
/// patch its components ("MeshRenderer" material) and add colliders or children to it.
class SceneLoader {
public:
    /// Makes one object of the scene being loaded, named `name`, under `parent`.
    using ObjectMaker = std::function<SceneObject*(const std::string& name, SceneObject& parent)>;
    /// Builds a model file's parts under `parent` with `make` and answers every object it made; the
    /// render layer registers it. Throws LoadError for a model that cannot be read.
    using ModelBuilder = std::function<std::vector<SceneObject*>(SceneObject& parent, const std::string& model,
                                                                 const ObjectMaker& make)>;
    static void setModelBuilder(ModelBuilder builder);

    SceneLoader(World& world, std::string file, bool buildsTemplate);

    /// Builds every root of a scene file ({"objects": [...]}).
    std::vector<SceneObject*> buildScene(const nlohmann::json& scene);
    /// Builds one template root object; `registerRoot` runs before fields are read, so the template may
    /// refer to itself.
    SceneObject* buildTemplate(const nlohmann::json& root, const std::function<void(SceneObject*)>& registerRoot);

private:
    struct Pending {
        SceneObject* object;
        const nlohmann::json* node;
        std::string path;
        bool isInstance;
    };

    SceneObject* createObject(const nlohmann::json& node, SceneObject* parent, const std::string& parentPath,
                              int depth = 0);
    void applyObjectSettings(SceneObject& o, const nlohmann::json& node, LoadContext& ctx);
    void createComponents(Pending& p);
    void readAllFields();
    SceneObject* resolve(std::string_view path) const;
    LoadContext context(const std::string& objectPath) const;

    World& m_world;
    std::string m_file;
    bool m_buildsTemplate;
    std::vector<SceneObject*> m_roots;
    std::vector<Pending> m_pending;
    struct ComponentSpec {
        const nlohmann::json* node;
        Component* component;
        std::string path;
    };
    std::vector<ComponentSpec> m_componentSpecs;
    std::unordered_set<const SceneObject*> m_modelParts;  // made by a model file, merged with listed children
};

}  // namespace engine
