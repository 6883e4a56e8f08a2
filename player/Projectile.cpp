/*
 * Flies a projectile until its lifetime ends or it hits something, then replaces it with its
 * explosion and, for a cluster bomb, with further objects. Seekers also keep a candidate list,
 * rebuilt on a timer, and turn toward one of its entries. Timeout and collision both end in
 * `explode`, where `m_exploded` lets only the first call act.
 */
#include "player/Projectile.h"

#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {

void Projectile::describe(engine::Describe<Projectile>& d) {
    d.field("projectileType", &Projectile::projectileType)
        .field("damageType", &Projectile::damageType)
        .field("damage", &Projectile::damage)
        .field("speed", &Projectile::speed)
        .field("initialForce", &Projectile::initialForce)
        .field("lifetime", &Projectile::lifetime)
        .field("seekRate", &Projectile::seekRate)
        .field("seekTag", &Projectile::seekTag)
        .field("explosion", &Projectile::explosion)
        .field("targetListUpdateRate", &Projectile::targetListUpdateRate)
        .field("clusterBomb", &Projectile::clusterBomb)
        .field("clusterBombNum", &Projectile::clusterBombNum)
        .field("weaponType", &Projectile::weaponType)
        .field("FollowSpecific", &Projectile::FollowSpecific)
        .field("SpecifitTarget", &Projectile::SpecificTarget)
        .method("MultiplyDamage", &Projectile::MultiplyDamage)
        .method("MultiplyInitialForce", &Projectile::MultiplyInitialForce);
}

void Projectile::onFirstFrame() {
    refreshCandidates();
    if (auto* body = object().getComponent<engine::physics::Rigidbody>()) {
        body->addForce(transform().forward() * initialForce, engine::physics::ForceMode::Force);
    }
}

void Projectile::refreshCandidates() {
    // A set `SpecificTarget` becomes the sole candidate. Once it is empty, the flag is cleared and
    // this projectile searches by `seekTag` from then on.
    if (FollowSpecific) {
        if (SpecificTarget) {
            enemyList.clear();
            enemyList.emplace_back(SpecificTarget.get());
            targetListUpdateTimer = 0.f;
            m_listBuilt = true;
            return;
        }
        FollowSpecific = false;
    }
    // The tag index answers without a scan of the scene; the scratch list keeps its capacity.
    static thread_local std::vector<engine::SceneObject*> found;
    found.clear();
    world().findAllWithTag(seekTag, found);
    enemyList.clear();
    for (engine::SceneObject* o : found) enemyList.emplace_back(o);
    targetListUpdateTimer = 0.f;
    m_listBuilt = true;
}

void Projectile::onUpdate() {
    if (m_exploded) return;
    const float dt = world().time().deltaTime;
    lifeTimer += dt;
    if (lifeTimer >= lifetime) {
        explode(transform().position(), nullptr);
        return;
    }
    engine::Transform& t = transform();
    // A zero `initialForce` selects constant speed, with the velocity rewritten every frame along
    // the current heading. Otherwise the single push from `onFirstFrame` carries the body.
    // Steering happens further down, so a turn reaches the velocity one frame later.
    if (initialForce == 0.f) {
        if (auto* body = object().getComponent<engine::physics::Rigidbody>()) body->setVelocity(t.forward() * speed);
    }
    if (projectileType != ProjectileType::Seeker) return;

    targetListUpdateTimer += dt;
    if (targetListUpdateTimer >= targetListUpdateRate) refreshCandidates();
    if (!m_listBuilt) return;

    const engine::Vec3 position = t.position();
    const engine::Vec3 forward = t.forward();
    engine::Vec3 goal = forward * 1000.f;
    float best = -1.f;
    for (const auto& candidate : enemyList) {
        // Candidates can vanish between two refreshes, which leaves empty references in the list.
        if (!candidate) continue;
        const engine::Vec3 c = candidate->transform().position();
        // The dot product is the cosine of the angle off the heading, so the candidate most nearly
        // ahead wins, whatever its distance: one 20 degrees off (0.94) beats a closer one 60
        // degrees off (0.5). On a tie the earlier entry stays.
        const float dot = glm::dot(engine::normalizedOrZero(c - position), forward);
        if (dot > best) {
            best = dot;
            goal = c;
        }
    }
    // Turns by a fraction of the remaining angle: `seekRate` 2 at dt 0.02 covers 4% per frame.
    t.setRotation(engine::slerp(t.rotation(), engine::lookRotation(goal - position), dt * seekRate));
}

void Projectile::onCollision(const engine::physics::Collision& collision) {
    if (m_exploded) return;
    explode(collision.contactCount > 0 ? collision.point() : transform().position(), collision.transform);
}

void Projectile::explode(const engine::Vec3& at, engine::Transform* attachTo) {
    if (m_exploded) return;
    m_exploded = true;
    engine::World& w = world();
    if (explosion) {
        engine::SceneObject* blast = w.instantiate(*explosion, at, engine::kIdentity);
        // Parented to what was hit, so the blast moves along with it; a timeout passes null and
        // leaves it unattached.
        if (blast && attachTo) blast->transform().setParent(attachTo, true);
    }
    if (projectileType == ProjectileType::ClusterBomb && clusterBomb && clusterBombNum >= 0) {
        const engine::Vec3 p = transform().position();
        const engine::Quat r = transform().rotation();
        // The bound is inclusive: a `clusterBombNum` of 3 creates four objects, 0 creates one.
        for (int i = 0; i <= clusterBombNum; ++i) w.instantiate(*clusterBomb, p, r);
    }
    w.remove(object());
}

}  // namespace game
