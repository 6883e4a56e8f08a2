/*
 * Runs a ground enemy as a small state machine with one countdown shared by idle pauses, wander
 * walks and attack waits. The per-frame update makes the time and distance decisions, while
 * outside calls bring the events: the player entering or leaving the detection sphere, the release
 * of an attack, a hit and death. A fight goes from PassTransform through StartFollowingPlayer and
 * PrepareToAttack to OnAttack, which restarts the wait. After death FreezeAll shuts out both the
 * fight steps and new detections.
 */
#include "game/enemies/AIController.h"

#include <string>

#include "game/enemies/EnemyAttacks.h"
#include "game/enemies/EnemyDetector.h"
#include "game/level/AimTarget.h"
#include "game/level/LevelEvents.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavAreas.h"
#include "platform/nav/NavHit.h"
#include "platform/nav/Navigation.h"
#include "platform/packages/character/Damage.h"
#include "platform/packages/character/Health.h"
#include "platform/packages/minimap/MinimapMarker.h"
#include "platform/physics/SphereCollider.h"

namespace game {

void AIController::describe(engine::Describe<AIController>& d) {
    d.field("moveFreely", &AIController::moveFreely)
        .field("StayIdle", &AIController::StayIdle)
        .field("Aggressive", &AIController::Aggressive)
        .field("walkTime", &AIController::walkTime)
        .field("idleTime", &AIController::idleTime)
        .field("MoveRadius", &AIController::MoveRadius)
        .field("DetectRange", &AIController::DetectRange)
        .field("LostSightDistance", &AIController::LostSightDistance)
        .field("AttackDistance", &AIController::AttackDistance)
        .field("walkSpeed", &AIController::walkSpeed)
        .field("runSpeed", &AIController::runSpeed)
        .field("DeathSoundClip", &AIController::DeathSoundClip)
        .field("HurtSound", &AIController::HurtSound)
        .field("Attacks", &AIController::Attacks)
        .field("RoboSounds", &AIController::RoboSounds)
        .method("OnAttack", &AIController::OnAttack)
        .method("HurtEnemy", &AIController::HurtEnemy)
        .method("Kill_Enemy", &AIController::Kill_Enemy);
}

// The components are looked up before the first state change, because going idle already stops the
// agent and sets an animation flag.
void AIController::onCreate() {
    agent = object().getComponent<engine::nav::NavAgent>();
    anim = object().getComponent<engine::anim::Animator>();
    audioSource = object().getComponent<engine::audio::AudioSource>();
    m_attackTriggers.clear();
    for (std::size_t i = 0; i < Attacks.size(); ++i) m_attackTriggers.push_back("Attack" + std::to_string(i));
    ChangeState(0);
}

void AIController::setAnimBool(const char* name, bool value) {
    if (anim) anim->setBool(name, value);
}

// Called before a new flag is set, so that no two of the three movement flags stay on together.
void AIController::clearBooleans() {
    setAnimBool("Follow", false);
    setAnimBool("Walk", false);
    setAnimBool("Idle", false);
}

// Player must be set; both uses in onUpdate test it first.
float AIController::distanceToPlayer() const {
    return glm::distance(Player->transform().position(), transform().position());
}

// The range tests come first, so a negative or too large index from an animation event never
// reaches the array.
bool AIController::attackUsable(int x) const {
    return x >= 0 && x < static_cast<int>(Attacks.size()) && Attacks[static_cast<std::size_t>(x)].prefab;
}

// Needs audioSource to be set, which StartFollowingPlayer tests before calling. A sound still
// playing is left to finish and no new one starts.
void AIController::playRandomRoboSound() {
    const int index = world().random().range(0, static_cast<int>(RoboSounds.size()));
    if (RoboSounds.empty() || audioSource->isPlaying()) return;
    if (const auto& clip = RoboSounds[static_cast<std::size_t>(index)]) audioSource->playOneShot(clip);
}

// Takes 0 for idle and 1 for a wander walk; other values only clear the animation flags. The
// engaged state is entered through StartFollowingPlayer instead.
void AIController::ChangeState(int x) {
    clearBooleans();
    if (x == 1) {
        if (moveFreely) StartWalkingFreely();
    } else if (x == 0) {
        GoIdle();
    }
}

void AIController::GoIdle() {
    startMove = false;
    // An enemy that stays idle needs no pause length, since onUpdate skips its idle and wander
    // changes.
    if (!StayIdle) countdown = idleTime;
    state = State::Idle;
    if (agent) {
        agent->speed = 0.f;
        agent->isStopped = true;
    }
    setAnimBool("Idle", true);
}

void AIController::StartWalkingFreely() {
    destPos = RandomNavmeshLocation();
    if (IsDestinationReachable(destPos)) {
        countdown = walkTime;
        state = State::Wandering;
        startMove = true;
        setAnimBool("Walk", true);
        if (agent) {
            agent->isStopped = false;
            agent->speed = walkSpeed;
            agent->setDestination(destPos);
        }
        return;
    }
    // Failed picks add up across walks; only the tenth sends the enemy idle for a while.
    tempStoppingDist += 1.f;
    // Before the tenth failure the state stays Idle with the countdown spent, so onUpdate picks
    // another point on the next frame. The tenth loads a fresh idleTime pause.
    if (tempStoppingDist >= 10.f) {
        tempStoppingDist = 0.f;
        ChangeState(0);
    }
}

// Picks a random point within MoveRadius and moves it to walkable ground at most MoveRadius from
// there, so with 75 the result can lie up to 150 units away. Without a navigation service or a hit
// the result is the world origin.
engine::Vec3 AIController::RandomNavmeshLocation() {
    const engine::Vec3 around = world().random().insideUnitSphere() * MoveRadius + transform().position();
    const auto* navigation = world().service<engine::nav::Navigation>();
    engine::nav::NavHit hit;
    if (navigation && navigation->mesh().samplePosition(around, MoveRadius, engine::nav::kWalkableMask, hit)) {
        return hit.position;
    }
    return engine::Vec3(0.f);
}

bool AIController::IsDestinationReachable(const engine::Vec3& TargetPos) {
    // Only a partial path fails: a complete path and no path at all both count as reachable.
    if (!agent) return true;
    return agent->calculatePath(TargetPos, m_path) != engine::nav::NavPathStatus::Partial;
}

void AIController::StartFollowingPlayer() {
    if (audioSource) playRandomRoboSound();
    engine::log("following");
    // With the countdown and the attack flag cleared, step 5 of onUpdate can start an attack at
    // once if the player is already in range.
    countdown = 0.f;
    isAttacking = false;
    state = State::Engaged;
    if (Player) destPos = Player->transform().position();
    if (agent) {
        agent->isStopped = false;
        agent->speed = runSpeed;
        agent->setDestination(destPos);
    }
    setAnimBool("Follow", true);
    setAnimBool("Walk", false);
    setAnimBool("Idle", false);
}

// Begins attack x, which must be a valid index into Attacks. This only halts the agent, turns to
// the player and fires the animation trigger; the projectiles come later, when the animation event
// calls OnAttack.
void AIController::PrepareToAttack(int x) {
    engine::logf("Preparing -- {}", x);
    if (agent) agent->isStopped = true;
    countdown = Attacks[static_cast<std::size_t>(x)].attackDelay;
    clearBooleans();
    if (Player) transform().lookAt(Player->transform().position());
    if (anim) {
        const auto index = static_cast<std::size_t>(x);
        // The names were made in onCreate, so an attack added to the list since then has its
        // trigger name built here.
        if (index < m_attackTriggers.size()) {
            anim->setTrigger(m_attackTriggers[index]);
        } else {
            anim->setTrigger("Attack" + std::to_string(x));
        }
    }
}

void AIController::OnAttack(int x) {
    engine::log("AICotroller attack");
    if (!attackUsable(x)) {
        engine::logf("AIController '{}': OnAttack({}) names no attack with a template; nothing is released",
                     object().path(), x);
        // Leaves before CanAttackAgain, which indexes Attacks with x and relies on it being valid.
        return;
    }
    const EnemyProjectiles& attack = Attacks[static_cast<std::size_t>(x)];
    // The template itself is changed, so every later copy of it damages the player.
    if (setDamagedTag(*attack.prefab, "Player")) {
        for (const engine::Ref<engine::SceneObject>& point : attack.spawnPoints) {
            // Spawn points that are unset or gone are skipped, and the others still release their
            // copies.
            if (!point) continue;
            world().instantiate(*attack.prefab, point->transform().position(), point->transform().rotation());
        }
    } else {
        engine::logf("AIController '{}': the template of attack {} has no Damage with a tag list; nothing is released",
                     object().path(), x);
    }
    // Also reached when the template was refused, so the wait starts over in both cases.
    CanAttackAgain(x);
}

// A missing player, or one without a Health component, counts as not dead.
bool AIController::playerIsDead() const {
    if (!Player) return false;
    const engine::character::Health* health = engine::character::findHealth(*Player);
    return health && health->isDead();
}

void AIController::CanAttackAgain(int x) {
    if (playerIsDead()) {
        // This flag makes onUpdate return before its fight steps, so no further attack is chosen.
        PlayerDied = true;
        ChangeState(0);
    }
    if (agent) agent->isStopped = true;
    countdown = Attacks[static_cast<std::size_t>(x)].attackDelay;
    setAnimBool("Follow", false);
    setAnimBool("Walk", false);
    setAnimBool("Idle", true);
}

void AIController::PassTransform(engine::Transform& playerTransform) {
    engine::SceneObject& player = playerTransform.object();
    engine::log(player.name());
    // The first detection holds until onUpdate gives up the chase, so further entries neither
    // change the target nor restart the run.
    if (!player.compareTag("Player") || isEnemyDetected || FreezeAll) return;
    Player = &player;
    isEnemyDetected = true;
    leftCollider = false;
    StartFollowingPlayer();
}

// Only records the exit. The chase goes on until onUpdate also finds the player at least
// LostSightDistance away.
void AIController::ExitCollider(engine::Transform& playerTransform) {
    engine::SceneObject& player = playerTransform.object();
    engine::log(player.name());
    if (player.compareTag("Player") && !leftCollider) leftCollider = true;
}

void AIController::HurtEnemy() {
    if (isDead) return;
    if (audioSource && HurtSound) {
        audioSource->stop();
        audioSource->playOneShot(HurtSound);
    }
    engine::log("Enemy Hurt");
    if (anim) anim->setTrigger("Hit");
}

void AIController::Kill_Enemy() {
    // A repeated death notification stops here, so the kill event is raised once and the removal
    // is scheduled once.
    if (isDead) return;
    if (audioSource && DeathSoundClip) {
        audioSource->stop();
        audioSource->playOneShot(DeathSoundClip);
    }
    engine::log("Enemy Dead");
    isDead = true;
    clearBooleans();
    startMove = false;
    state = State::Idle;
    // FreezeAll stops this countdown from falling, so a positive idleTime keeps onUpdate from
    // starting a wander walk before the body is removed.
    countdown = idleTime;
    if (agent) {
        agent->speed = 0.f;
        agent->isStopped = true;
    }
    FreezeAll = true;
    if (auto* target = object().getComponentInChildren<AimTarget>(true)) target->withdraw();
    if (auto* detector = object().getComponentInChildren<EnemyDetector>(true)) {
        // With its collider off, the detection sphere has nothing left to report the player with.
        if (detector->myCollider) detector->myCollider->setEnabled(false);
    }
    if (anim) anim->setTrigger("Dead");
    if (auto* marker = object().getComponent<engine::minimap::MinimapMarker>()) {
        marker->active = false;
        marker->hide();
    }
    LevelEvents::enemyKilled.raise(EnemyKind::Robot);
    // The removal is delayed, so the object is still there for the death animation and sound
    // started above.
    world().remove(object(), 5.f);
}

void AIController::onUpdate() {
    const float dt = time().deltaTime;
    // 1. The one countdown; death freezes it.
    if (countdown > 0.f && !FreezeAll) countdown -= dt;

    // 2. Idle and wander, one change per frame; nothing here while engaged (engaged).
    if (!StayIdle) {
        if (state == State::Wandering && countdown <= 0.f) {
            ChangeState(0);
        } else if (state == State::Idle && countdown <= 0.f) {
            ChangeState(1);
        }
    }

    // 3. The rest is the fight.
    if (FreezeAll || PlayerDied || !Aggressive) return;

    // 4. A wander walk that has nearly arrived ends early.
    if (agent && !agent->isStopped && agent->speed > 0.f && startMove && !isEnemyDetected &&
        agent->remainingDistance() <= 10.f) {
        startMove = false;
        ChangeState(0);
    }

    // 5. Engaged: attack when close, chase again once an attack is over and the player is well away.
    // Between AttackDistance and AttackDistance + 5 it does neither.
    if (Player && isEnemyDetected && state == State::Engaged) {
        // With an AttackDistance of 10, an attack starts at 10 units or nearer and the chase
        // resumes beyond 15; the gap stops the enemy from switching back and forth at the edge.
        const float distance = distanceToPlayer();
        if (distance <= AttackDistance && !isAttacking) {
            if (!Attacks.empty()) {
                // Blocks another attack until step 6 finds the countdown spent.
                isAttacking = true;
                PrepareToAttack(world().random().range(0, static_cast<int>(Attacks.size())));
            }
        } else if (distance > AttackDistance + 5.f && !isAttacking && agent && agent->isStopped) {
            // PrepareToAttack stopped the agent, and the isStopped test limits this restart to
            // that case; an agent already running is left alone.
            StartFollowingPlayer();
        }
    }

    // 6. The attack's wait has run out.
    if (isAttacking && isEnemyDetected && countdown <= 0.f) isAttacking = false;

    // 7. Out of the sphere and far enough away (or gone): give up.
    if (leftCollider && isEnemyDetected && (!Player || distanceToPlayer() >= LostSightDistance)) {
        // Both flags are reset together, so the next entry into the sphere is accepted as a new
        // detection.
        isEnemyDetected = false;
        leftCollider = false;
        ChangeState(0);
    }
}

}  // namespace game
