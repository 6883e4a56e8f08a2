#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

/// The layer of the player's projectiles and their blasts: they pass through one another (two rockets
/// homing on one target would otherwise meet and burst before reaching it).
inline constexpr int kPlayerProjectileLayer = 9;

enum class ProjectileType : int { Standard = 0, Seeker = 1, ClusterBomb = 2 };
enum class DamageType : int { Direct = 0, Explosion = 1 };

/// Every projectile template carries one. It pushes the projectile off on its first frame (or flies it
/// at a constant speed), homes a `Seeker` on the candidate most nearly straight ahead, and explodes on
/// its first collision or after `lifetime` seconds: the explosion template at the spot (stuck to what
/// was hit), the cluster bombs of a `ClusterBomb`, and the projectile is removed. Damage is dealt by
/// the damage component the templates carry, not here.
class Projectile : public engine::Component {
public:
    ProjectileType projectileType = ProjectileType::Standard;
    DamageType damageType = DamageType::Direct;
    float damage = 100.f;
    float speed = 10.f;           ///< units per second, used when initialForce is 0
    float initialForce = 1000.f;  ///< newtons along the forward axis for the first physics step
    float lifetime = 30.f;        ///< seconds
    float seekRate = 1.f;
    std::string seekTag = "Enemy";
    engine::Ref<engine::SceneObject> explosion;    ///< template, optional
    float targetListUpdateRate = 1.f;              ///< seconds between candidate refreshes
    engine::Ref<engine::SceneObject> clusterBomb;  ///< template, optional
    int clusterBombNum = 6;                        ///< cluster count minus one
    int weaponType = 0;
    float lifeTimer = 0.f;
    float targetListUpdateTimer = 0.f;
    std::vector<engine::Ref<engine::SceneObject>> enemyList;
    bool FollowSpecific = false;
    engine::Ref<engine::SceneObject> SpecificTarget;

    static void describe(engine::Describe<Projectile>& d);

    void MultiplyDamage(float amount) { damage *= amount; }
    void MultiplyInitialForce(float amount) { initialForce *= amount; }
    bool exploded() const { return m_exploded; }

    void onFirstFrame() override;
    void onUpdate() override;
    void onCollision(const engine::physics::Collision& collision) override;

private:
    void refreshCandidates();
    void explode(const engine::Vec3& at, engine::Transform* attachTo);

    bool m_exploded = false;
    bool m_listBuilt = false;
};

}  // namespace game
