/*
 * Runs a vehicle's fight through a few flags and one countdown. `PassTransform` records the player
 * and sets `isEnemyDetected`, `ExitCollider` clears it, and `onUpdate` starts a new volley while
 * it is set and the last wait has run out. `LaunchAttack` arms that wait and creates the copies.
 * `KillEnemy` sets `isDead`, after which detection is refused and a jet's sinking begins in
 * `onUpdate`.
 */
#include "game/enemies/EnemyShipAttack.h"

#include "game/enemies/EnemyAttacks.h"
#include "game/enemies/ExplodeAndDestroy.h"
#include "game/level/AimTarget.h"
#include "game/level/LevelEvents.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/packages/character/Damage.h"
#include "platform/packages/character/Health.h"
#include "platform/packages/minimap/MinimapMarker.h"
#include "platform/packages/patrol/Patrol.h"
#include "platform/packages/patrol/Rotator.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Drawable.h"

namespace game {

namespace {
constexpr float kJetSinkSpeed = 10.f;    // units of base offset per second
constexpr float kSunkJetRemoval = 2.5f;  // seconds after touching the ground
}  // namespace

void EnemyShipAttack::describe(engine::Describe<EnemyShipAttack>& d) {
    d.field("Vehicle", &EnemyShipAttack::Vehicle)
        .field("DetectRange", &EnemyShipAttack::DetectRange)
        .field("Attacks", &EnemyShipAttack::Attacks)
        .field("Shooter", &EnemyShipAttack::Shooter)
        .field("TargetArrow", &EnemyShipAttack::TargetArrow)
        .field("RoboSounds", &EnemyShipAttack::RoboSounds)
        .method("KillEnemy", &EnemyShipAttack::KillEnemy);
}

void EnemyShipAttack::onCreate() {
    agent = object().getComponent<engine::nav::NavAgent>();
    audioSource = object().getComponent<engine::audio::AudioSource>();
}

void EnemyShipAttack::onFirstFrame() {
    // NPC vehicles leave the arrow as the scene set it.
    if (Vehicle != VehicleType::NPC && TargetArrow) TargetArrow->setActive(true);
}

void EnemyShipAttack::PassTransform(engine::Transform& playerTransform) {
    if (isDead) return;
    engine::SceneObject& player = playerTransform.object();
    engine::log(player.name());
    // Repeated reports of a player already detected stop here, so the patrol is interrupted and a
    // sound tried once per entry.
    if (!player.compareTag("Player") || isEnemyDetected) return;
    if (auto* patrol = object().getComponent<engine::patrol::Patrol>()) patrol->interrupt();
    Player = &player;
    isEnemyDetected = true;
    leftCollider = false;
    if (audioSource) {
        const int index = world().random().range(0, static_cast<int>(RoboSounds.size()));
        // An empty list, a source still playing or an unset clip leaves this entry silent.
        if (!RoboSounds.empty() && !audioSource->isPlaying() && RoboSounds[static_cast<std::size_t>(index)]) {
            audioSource->playOneShot(RoboSounds[static_cast<std::size_t>(index)]);
        }
    }
}

void EnemyShipAttack::ExitCollider(engine::Transform& playerTransform) {
    if (isDead || !playerTransform.object().compareTag("Player") || !isEnemyDetected) return;
    // `Player` stays set after the exit, so a wait still running keeps the gun turning toward it
    // in `onUpdate`; only new volleys stop.
    isEnemyDetected = false;
    leftCollider = true;
    if (auto* patrol = object().getComponent<engine::patrol::Patrol>()) patrol->reset();
    engine::log("Left Collider");
}

// The player's origin serves as the aim point when no drawn part is found. Callers check `Player`
// and `Shooter` first, as both are dereferenced here.
void EnemyShipAttack::aimShooter() {
    engine::Vec3 target = Player->transform().position();
    if (auto* drawn = Player->getComponentInChildren<engine::render::Drawable>())
        target = drawn->worldBounds().center();
    Shooter->transform().lookAt(target);
}

// An unset player, or one without a health component, counts as not dead.
bool EnemyShipAttack::playerIsDead() const {
    if (!Player) return false;
    const engine::character::Health* health = engine::character::findHealth(*Player);
    return health && health->isDead();
}

// `x` must be a valid index into `Attacks`. The wait is armed before the template is checked, so
// an attack that cannot fire still uses up its `attackDelay` before the next one is drawn.
void EnemyShipAttack::LaunchAttack(int x) {
    if (Player && Shooter) aimShooter();
    const EnemyProjectiles& attack = Attacks[static_cast<std::size_t>(x)];
    isAttacking = true;
    attackCountdown = attack.attackDelay;
    if (!attack.prefab) return;
    // Has to come before the loop, since the copies take their tag from the template.
    if (!setDamagedTag(*attack.prefab, "Player")) {
        engine::logf("EnemyShipAttack '{}': the template of attack {} has no Damage with a tag list; nothing is fired",
                     object().path(), x);
        return;
    }
    for (const engine::Ref<engine::SceneObject>& point : attack.spawnPoints) {
        if (!point) continue;
        world().instantiate(*attack.prefab, point->transform().position(), point->transform().rotation());
    }
}

void EnemyShipAttack::KillEnemy() {
    // The death notification comes once; a second call must not lower the counters again.
    if (isDead) return;
    isAttacking = false;
    // Set before the explosion and the kill event, so a call that comes back here from either of
    // them ends at the guard above.
    isDead = true;
    isEnemyDetected = false;
    leftCollider = true;
    if (auto* sphere = object().getComponentInChildren<engine::physics::SphereCollider>()) sphere->setEnabled(false);
    if (auto* patrol = object().getComponent<engine::patrol::Patrol>()) {
        patrol->interrupted = true;
        patrol->setEnabled(false);
    }
    // The wreck starts to spin here; for a jet, `onUpdate` stops the spin on the ground.
    if (auto* wreckSpin = object().getComponentInChildren<engine::patrol::Rotator>()) wreckSpin->setEnabled(true);
    if (auto* marker = object().getComponent<engine::minimap::MinimapMarker>()) {
        marker->active = false;
        marker->hide();
    }
    // The wreck stays a few seconds before it goes: the aim must not lock onto it meanwhile.
    if (auto* target = object().getComponentInChildren<AimTarget>(true)) target->withdraw();
    if (TargetArrow) TargetArrow->setActive(false);
    if (auto* explode = object().getComponent<ExplodeAndDestroy>()) explode->ExplodeVehicle();
    // The kill is announced last, once the vehicle is shut down. An NPC reports as Bystander,
    // which lowers no target counter in GameManager.
    switch (Vehicle) {
        case VehicleType::Car: LevelEvents::enemyKilled.raise(EnemyKind::Car); break;
        case VehicleType::Tank: LevelEvents::enemyKilled.raise(EnemyKind::Tank); break;
        case VehicleType::Jet: LevelEvents::enemyKilled.raise(EnemyKind::Jet); break;
        case VehicleType::NPC: LevelEvents::enemyKilled.raise(EnemyKind::Bystander); break;
    }
}

void EnemyShipAttack::onUpdate() {
    const float dt = time().deltaTime;

    // 1. A destroyed jet sinks to the ground, then goes.
    if (isDead && agent && agent->baseOffset > 0.f && Vehicle == VehicleType::Jet) {
        agent->baseOffset -= kJetSinkSpeed * dt;
        // A jet at offset 20 gets here after about 2 seconds. With the offset at 0 or below the
        // outer condition no longer holds, so the removal is scheduled once.
        if (agent->baseOffset <= 0.f) {
            if (auto* wreckSpin = object().getComponentInChildren<engine::patrol::Rotator>())
                wreckSpin->setEnabled(false);
            world().remove(object(), kSunkJetRemoval);
        }
    }

    // 2. Keep the gun on the player while the attack's wait runs; only a jet's gun keeps its pitch.
    if (attackCountdown > 0.f && isAttacking) {
        if (Player && Shooter) {
            aimShooter();
            if (Vehicle != VehicleType::Jet) {
                // Only the yaw is kept, so a turret stays level while it waits. `LaunchAttack`
                // aims without this step, so the pitch is still there in the frame of the volley.
                const engine::Vec3 e = Shooter->transform().localEulerAngles();
                Shooter->transform().setLocalEulerAngles({0.f, e.y, 0.f});
            }
        }
        attackCountdown -= dt;
        if (attackCountdown <= 0.f) isAttacking = false;
    }

    // 3. The next volley, in the same frame in which the last one's wait ran out.
    if (Player && isEnemyDetected && attackCountdown <= 0.f && !playerIsDead() && !isAttacking && !Attacks.empty()) {
        isAttacking = true;
        // With an `attackDelay` of 0 no wait is armed: the last step of this method clears
        // `isAttacking` again, and the next volley follows one frame later.
        LaunchAttack(world().random().range(0, static_cast<int>(Attacks.size())));
    }

    // 4.
    if (isAttacking && isEnemyDetected && attackCountdown <= 0.f) isAttacking = false;
}

}  // namespace game
