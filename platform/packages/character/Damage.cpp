#include "platform/packages/character/Damage.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/packages/character/Health.h"
#include "platform/physics/Collider.h"

namespace engine::character {

void Damage::describe(Describe<Damage>& d) { d.field("amount", &Damage::amount).field("tags", &Damage::tags); }

bool Damage::damages(const SceneObject& root) const {
    return std::find(tags.begin(), tags.end(), root.tag()) != tags.end();
}

SceneObject& Damage::bodyOf(const physics::Collider& collider) {
    // A character placed under a level's content object is not a scene root: its body is the nearest
    // object up from the collider that carries a Health, and only without one the hierarchy's root.
    for (Transform* t = &collider.transform(); t; t = t->parent()) {
        if (findHealth(t->object())) return t->object();
    }
    return collider.root();
}

bool Damage::hit(SceneObject& root) {
    for (Transform* t = &transform(); t; t = t->parent()) {
        if (&t->object() == &root) return false;  // never its own body
    }
    if (!damages(root)) return false;
    Health* h = findHealth(root);
    if (!h) return false;
    h->takeDamage(amount, transform().position());
    return true;
}

void Damage::onTriggerEnter(physics::Collider& other) {
    SceneObject& root = bodyOf(other);
    // Forget roots that were removed while inside.
    std::erase_if(m_inside, [](const Contact& c) { return !c.root; });
    auto it = std::find_if(m_inside.begin(), m_inside.end(), [&](const Contact& c) { return c.root.get() == &root; });
    if (it != m_inside.end()) {
        ++it->colliders;
        return;
    }
    m_inside.push_back({Ref<SceneObject>(&root), 1});
    hit(root);
}

void Damage::onTriggerExit(physics::Collider& other) {
    SceneObject& root = bodyOf(other);
    auto it = std::find_if(m_inside.begin(), m_inside.end(), [&](const Contact& c) { return c.root.get() == &root; });
    if (it == m_inside.end()) return;
    if (--it->colliders <= 0) m_inside.erase(it);
}

void Damage::onCollision(const physics::Collision& collision) {
    if (!collision.collider) return;
    SceneObject& root = bodyOf(*collision.collider);
    const double now = time().time;
    if (m_lastCollisionRoot.get() == &root && m_lastCollisionTime == now) return;
    m_lastCollisionRoot = Ref<SceneObject>(&root);
    m_lastCollisionTime = now;
    hit(root);
}

}  // namespace engine::character
