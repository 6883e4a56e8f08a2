/*
 * Keeps an object's name, tag, layer and active state, and drives its components' hooks from
 * changes in that state. setActive and hierarchyChanged both lead to refreshActive, which works
 * out the new flags for the subtree and then activates or deactivates the components of the
 * objects that changed. createAndEnable is the common path for activation and for components added
 * to an active object.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name)
    : m_world(&world), m_transform(*this), m_name(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setName(std::string name) {
    if (name == m_name) return;
    std::string old = std::exchange(m_name, std::move(name));
    // The world's name index is updated only for live objects; the old name is passed along so
    // that the entry can be moved.
    if (!m_isTemplate && !m_removed) m_world->indexName(*this, old, m_name);
}

void SceneObject::setTag(std::string tag) {
    if (tag == m_tag) return;
    std::string old = std::exchange(m_tag, std::move(tag));
    if (!m_isTemplate && !m_removed) m_world->indexTag(*this, old, m_tag);
}

void SceneObject::setLayer(int layer) { m_layer = std::clamp(layer, 0, 31); }

std::string SceneObject::path() const {
    // Built from the leaf upwards by inserting in front: "Robot", then "Enemies/Robot", then
    // "Level/Enemies/Robot".
    std::string p = m_name;
    for (const Transform* t = m_transform.parent(); t; t = t->parent())
        p.insert(0, 1, '/').insert(0, t->object().name());
    return p;
}

void SceneObject::setActive(bool active) {
    if (m_activeSelf == active) return;
    // Under an inactive parent only this flag changes: refreshActive finds no difference and runs
    // no hooks.
    m_activeSelf = active;
    refreshActive();
}

namespace {

// Two passes over a subtree, as a scene expects: first every object's flag changes, so that hooks
// see the final state of the whole subtree; then the hooks run, parents before children.
void collectChanged(SceneObject& o, bool parentActive, std::vector<SceneObject*>& changed,
                    bool (*wouldBeActive)(const SceneObject&, bool)) {
    const bool now = wouldBeActive(o, parentActive);
    if (now != o.activeInHierarchy()) changed.push_back(&o);
    for (Transform* c : o.transform().children()) collectChanged(c->object(), now, changed, wouldBeActive);
}

}  // namespace

void SceneObject::refreshActive() {
    const Transform* parent = m_transform.parent();
    const bool parentActive = parent ? parent->object().activeInHierarchy() : true;
    std::vector<SceneObject*> changed;
    collectChanged(*this, parentActive, changed, [](const SceneObject& o, bool pa) {
        return pa && o.m_activeSelf && !o.m_isTemplate && !o.m_removed;
    });
    // Each collected object differs from its target state, so flipping the flag gives the right
    // value.
    for (SceneObject* o : changed) o->m_activeInHierarchy = !o->m_activeInHierarchy;
    for (SceneObject* o : changed) {
        if (o->m_activeInHierarchy) {
            o->activateComponents();
        } else {
            o->deactivateComponents();
        }
    }
}

void SceneObject::hierarchyChanged() {
    m_world->rootChanged(*this);
    refreshActive();
    m_world->hierarchyChanged(*this);
}

void SceneObject::createAndEnable(Component& c) {
    if (c.m_removed) return;
    if (!c.m_created) {
        // Set before the hook runs, so that a nested activation from onCreate cannot create the
        // component twice.
        c.m_created = true;
        m_world->registerComponent(c);
        c.onCreate();
    }
    // Tested after onCreate because that hook may have deactivated the object, or disabled,
    // enabled or removed the component.
    if (m_activeInHierarchy && c.m_enabled && !c.m_enableCalled && !c.m_removed) {
        c.setEnableCalled(true);
        c.onEnable();
    }
}

void SceneObject::activateComponents() {
    // Index loop: a hook may add components to this object.
    // NOLINTNEXTLINE(modernize-loop-convert): callbacks may append, and an index survives reallocation
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        if (!m_activeInHierarchy) return;  // a hook deactivated us again
        createAndEnable(*m_components[i]);
    }
}

void SceneObject::deactivateComponents() {
    // NOLINTNEXTLINE(modernize-loop-convert): callbacks may append, and an index survives reallocation
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component& c = *m_components[i];
        if (c.m_enableCalled) {
            // Cleared before the hook, so a nested deactivation does not call onDisable again.
            c.setEnableCalled(false);
            c.onDisable();
        }
        // Also reached by components that were not enabled, since they may still own routines.
        m_world->stopRoutines(c);
    }
}

Component* SceneObject::addComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->m_object = this;
    if (!c->m_typeInfo) c->m_typeInfo = registry().typeOf(*c);
    m_components.push_back(std::move(component));
    // On an inactive object the hooks wait until activateComponents runs.
    if (m_activeInHierarchy) createAndEnable(*c);
    return c;
}

void SceneObject::removeComponent(Component& component) { m_world->remove(component); }

}  // namespace engine
