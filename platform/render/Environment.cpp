/*
 * Picks the render settings in force from a list of enabled environments shared by all worlds.
 * Enabling appends and disabling or destruction removes, with m_listed guarding against double
 * entries.
 */
#include "platform/render/Environment.h"

#include <algorithm>
#include <vector>

#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace engine::render {
namespace {

std::vector<Environment*>& enabledEnvironments() {
    static std::vector<Environment*> list;
    return list;
}

}  // namespace

void Environment::describe(Describe<Environment>& d) {
    d.field("ambientColor", &Environment::ambientColor)
        .field("skyTopColor", &Environment::skyTopColor)
        .field("skyBottomColor", &Environment::skyBottomColor)
        .field("fog", &Environment::fog)
        .field("fogMode", &Environment::fogMode)
        .field("fogColor", &Environment::fogColor)
        .field("fogDensity", &Environment::fogDensity)
        .field("fogStart", &Environment::fogStart)
        .field("fogEnd", &Environment::fogEnd)
        .field("exposure", &Environment::exposure);
}

Environment* Environment::active() {
    World* current = World::current();
    for (Environment* e : enabledEnvironments()) {
        // The list is in order of enabling, so one that is disabled and enabled again goes behind
        // the others.
        if (!current || &e->world() == current) return e;
    }
    return nullptr;
}

const Environment& Environment::defaults() {
    // Built on the first call and not enabled here, so it does not enter the list that active()
    // searches.
    static const Environment settings;
    return settings;
}

void Environment::onEnable() {
    if (!m_listed) enabledEnvironments().push_back(this);
    m_listed = true;
}

void Environment::onDisable() {
    if (!m_listed) return;
    auto& list = enabledEnvironments();
    // Erasing keeps the order of the rest, which decides what active() returns; swapping with the
    // last entry would change it.
    list.erase(std::find(list.begin(), list.end(), this));
    m_listed = false;
}

Environment::~Environment() { onDisable(); }

}  // namespace engine::render
