/*
 * Keeps the enabled lights in a shared list and selects one for the current world. Lights join in
 * onEnable() and leave in onDisable() or on destruction, and active() returns the earliest enabled
 * match.
 */
#include "platform/render/Light.h"

#include <algorithm>
#include <vector>

#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace engine::render {
namespace {

std::vector<Light*>& enabledLights() {
    static std::vector<Light*> lights;
    return lights;
}

}  // namespace

void Light::describe(Describe<Light>& d) { d.field("color", &Light::color).field("intensity", &Light::intensity); }

Light* Light::active() {
    World* current = World::current();
    for (Light* l : enabledLights()) {
        if (!current || &l->world() == current) return l;
    }
    return nullptr;
}

Vec3 Light::direction() const { return normalizedOrZero(transform().forward()); }

void Light::onEnable() {
    if (!m_listed) enabledLights().push_back(this);
    m_listed = true;
}

void Light::onDisable() {
    if (!m_listed) return;
    auto& list = enabledLights();
    // Order-preserving erase: when the active light goes, the next one enabled in that world takes
    // over.
    list.erase(std::find(list.begin(), list.end(), this));
    m_listed = false;
}

Light::~Light() { onDisable(); }

}  // namespace engine::render
