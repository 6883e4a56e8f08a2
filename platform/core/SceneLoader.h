#pragma once

#include <string>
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
class SceneLoader {
public:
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

    SceneObject* createObject(const nlohmann::json& node, SceneObject* parent, const std::string& parentPath, int depth = 0);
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
};

}  // namespace engine
