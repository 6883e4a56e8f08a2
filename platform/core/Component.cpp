/*
 * Forwards a component's calls to the world reached through its scene object, and turns changes of
 * the enabled flag into paired onEnable and onDisable calls. The forwarding calls dereference
 * m_object untested, so the component must be attached first; setEnabled and hookUnused also work
 * before that.
 */
#include "platform/core/Component.h"

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return m_object->transform(); }
World& Component::world() const { return m_object->world(); }
const Time& Component::time() const { return m_object->world().time(); }

const std::string& Component::typeName() const {
    static const std::string unregistered = "Component";
    return m_typeInfo ? m_typeInfo->name : unregistered;
}

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // The flag is already stored, so a change made before creation is kept without running a hook.
    if (!m_object || !m_created || m_removed) return;
    if (enabled) {
        if (m_object->activeInHierarchy() && !m_enableCalled) {
            // Set before the hook runs, so that onEnable may itself call setEnabled(false) and
            // still get its onDisable.
            setEnableCalled(true);
            onEnable();
        }
    } else if (m_enableCalled) {
        setEnableCalled(false);
        onDisable();
    }
}

void Component::hookUnused(std::uint8_t hook) {
    m_unusedHooks |= hook;
    if (m_object) m_object->world().m_hookListsDirty = true;
}

void Component::startRoutine(Routine routine) { world().startRoutine(*this, std::move(routine)); }
void Component::stopAllRoutines() { world().stopRoutines(*this); }
void Component::invoke(std::string_view method, float seconds) { world().invoke(*this, method, seconds); }
void Component::cancelInvoke(std::string_view method) { world().cancelInvoke(*this, method); }
bool Component::isInvoking(std::string_view method) const { return world().isInvoking(*this, method); }

}  // namespace engine
