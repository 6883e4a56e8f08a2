#pragma once

#include "platform/core/BoundEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Registry.h"

namespace engine {
class SceneObject;
}

namespace engine::character {

/// Hit points of anything that can be destroyed: the jet, vehicles, enemies, and (through
/// CharacterController) the ground forms. Values are designer-set; `currentHealth` stays within
/// 0..`maxHealth` through these operations. Death is announced once, when health first reaches 0;
/// health raised above 0 again (a form switch carrying health over) arms it again.
class Health : public Component {
public:
    float currentHealth = 100.f;
    float maxHealth = 100.f;
    /// Invoked after every damage that lands (health lowered by takeDamage), before a death.
    BoundEvent onHit;
    /// Invoked once when health reaches 0.
    BoundEvent onDeath;

    /// Class-wide: raised after every damage that lands on any Health, with that Health (after its own
    /// onHit, before a death). What shows hits (markers, flashes, the player's damage hints) listens.
    static inline Event<Health&> damageLanded;

    static void describe(Describe<Health>& d);

    /// Sets current health to `value` clamped to 0..maxHealth; dies at 0.
    void changeHealth(float value);
    /// Adds `amount` to maxHealth, not below 0; current health is lowered to a smaller maximum.
    void changeMaxHealth(float amount);
    /// Lowers current health by `amount` (non-positive amounts and a dead target are ignored), then
    /// the hit notification, then the death notification once health is 0.
    void takeDamage(float amount);
    /// The same, from something at `from` (a blow's or a projectile's position, a striker's body):
    /// kept as lastHitFrom for what points at the attacker.
    void takeDamage(float amount, const Vec3& from);
    /// Where the last damage that came with a place came from; hasHitFrom false until then.
    Vec3 lastHitFrom{0.f};
    bool hasHitFrom = false;
    bool isDead() const { return currentHealth <= 0.f; }

protected:
    /// Announces the death once; called after every change that may have reached 0.
    void checkDeath();
    /// Hook for derived controllers (the ground form stops moving); called before onDeath.
    virtual void onDied() {}
    /// Hook for derived controllers (the ground form flinches); called after damage lowered health,
    /// before onHit and before a death.
    virtual void onDamaged() {}

private:
    bool m_deathAnnounced = false;
};

/// The Health on an object (a standalone Health or a CharacterController), or null.
Health* findHealth(SceneObject& object);

}  // namespace engine::character
