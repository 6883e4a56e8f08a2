#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine {

class World;

/// A named object in a scene (or in a template) with a transform and components.
class SceneObject : public Object {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;

    World& world() const { return *m_world; }
    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    const std::string& name() const { return m_name; }
    void setName(std::string name);
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void setLayer(int layer);

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    /// Activating creates components that were never created and enables the enabled ones;
    /// deactivating disables them and stops their routines. Applies to the whole subtree.
    void setActive(bool active);

    /// True for template hierarchies, which are never active and live outside every scene.
    bool isTemplate() const { return m_isTemplate; }
    bool isRemoved() const { return m_removed; }
    /// Slash-separated names from the root ("Level/Enemies/Robot").
    std::string path() const;

    /// Adds a component; on an active object it is created and enabled at once.
    template <class T>
    T* addComponent() {
        return static_cast<T*>(addComponent(std::make_unique<T>()));
    }
    Component* addComponent(std::unique_ptr<Component> component);
    /// Removes a component at the end of the frame.
    void removeComponent(Component& component);

    template <class T>
    T* getComponent() const {
        for (const auto& c : m_components) {
            if (c->m_removed) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        for (const auto& c : m_components) {
            if (c->m_removed) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    /// First component of type T on this object or a descendant (depth first), skipping inactive
    /// descendants unless asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !m_activeInHierarchy && !m_isTemplate) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* c : m_transform.children()) {
            if (T* t = c->object().getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        if (!includeInactive && !m_activeInHierarchy && !m_isTemplate) return;
        getComponents<T>(out);
        for (Transform* c : m_transform.children()) c->object().getComponentsInChildren<T>(out, includeInactive);
    }
    /// First component of type T on this object or an ancestor.
    template <class T>
    T* getComponentInParent() {
        for (Transform* t = &m_transform; t; t = t->parent()) {
            if (T* c = t->object().getComponent<T>()) return c;
        }
        return nullptr;
    }
    std::span<const std::unique_ptr<Component>> components() const { return m_components; }

private:
    friend class Transform;
    friend class World;
    friend class SceneLoader;
    friend class Registry;

    void hierarchyChanged();
    void refreshActive();
    void activateComponents();
    void deactivateComponents();
    void createAndEnable(Component& c);

    World* m_world;
    Transform m_transform;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_isTemplate = false;
    bool m_removed = false;
    bool m_keptAcrossLoads = false;
    std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace engine
