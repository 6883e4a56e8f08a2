/*
 * Every change to hit points ends in one shared death check. Damage lowers the value, then runs
 * the onDamaged hook, onHit and the class-wide event in that order, so listeners see the reduced
 * health before any death is announced.
 */
#include "platform/packages/character/Health.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace engine::character {

void Health::describe(Describe<Health>& d) {
    d.field("currentHealth", &Health::currentHealth)
        .field("maxHealth", &Health::maxHealth)
        .field("onHit", &Health::onHit)
        .field("onDeath", &Health::onDeath)
        .method("changeHealth", &Health::changeHealth)
        .method("changeMaxHealth", &Health::changeMaxHealth)
        .method("takeDamage", static_cast<void (Health::*)(float)>(&Health::takeDamage));
}

void Health::changeHealth(float value) {
    // maxHealth is a public field and may be negative; std::clamp needs its upper bound to be no
    // lower than 0.
    currentHealth = std::clamp(value, 0.f, std::max(maxHealth, 0.f));
    checkDeath();
}

void Health::changeMaxHealth(float amount) {
    maxHealth = std::max(0.f, maxHealth + amount);
    if (currentHealth > maxHealth) currentHealth = maxHealth;
    checkDeath();
}

void Health::takeDamage(float amount) {
    if (amount <= 0.f || isDead()) return;
    currentHealth = std::max(0.f, currentHealth - amount);
    onDamaged();
    onHit.invoke();
    damageLanded.raise(*this);
    checkDeath();
}

void Health::takeDamage(float amount, const Vec3& from) {
    if (amount <= 0.f || isDead()) return;
    // Stored before the damage is applied, so hit listeners already read the new position; the
    // guard above keeps ignored hits from overwriting it.
    lastHitFrom = from;
    hasHitFrom = true;
    takeDamage(amount);
}

void Health::checkDeath() {
    if (!isDead()) {
        m_deathAnnounced = false;
        return;
    }
    if (m_deathAnnounced) return;
    // Set before the callbacks, so one that changes health while it stays at 0 cannot announce the
    // death again.
    m_deathAnnounced = true;
    onDied();
    onDeath.invoke();
}

Health* findHealth(SceneObject& object) { return object.getComponent<Health>(); }

}  // namespace engine::character
