#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/enemies/EnemyProjectiles.h"
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/nav/NavPath.h"

namespace engine {
class Transform;
namespace anim {
class Animator;
}
namespace audio {
class AudioClip;
class AudioSource;
}  // namespace audio
namespace nav {
class NavAgent;
}
}  // namespace engine

namespace game {

/// Drives one ground enemy (a robot) on the navigation mesh: idles, wanders to random reachable
/// points around itself, chases the player once its detection sphere (`EnemyDetector`) reports them,
/// attacks with one of `Attacks` when close enough, gives up when the player has left the sphere and
/// is `LostSightDistance` away, and dies when its health says so (`Kill_Enemy`).
///
/// Lives on the enemy's root object with a NavAgent, an Animator and an AudioSource. Designer
/// bindings: the health's hit notification → `HurtEnemy`, its death notification → `Kill_Enemy`,
/// the attack animations' event → `OnAttack(index)`.
///
/// An engaged enemy with no attacks, or whose attack template has no Damage component with a tag
/// list, does not attack (it would have nothing to release).
class AIController : public engine::Component {
public:
    /// What the enemy is doing. The values are the ones its state always had: 2 was never used.
    enum class State : int { Idle = 0, Wandering = 1, Engaged = 3 };

    // ---- designer-set ----
    bool moveFreely = false;
    bool StayIdle = false;
    bool Aggressive = false;
    float walkTime = 4.f;            ///< seconds of one wander walk
    float idleTime = 2.f;            ///< seconds of one idle pause
    float MoveRadius = 75.f;         ///< units: wander pick sphere and mesh search radius
    float DetectRange = 50.f;        ///< units: radius the detection sphere is given
    float LostSightDistance = 75.f;  ///< units
    float AttackDistance = 0.f;      ///< units

    // ---- own state (written only by this component; public for the detector, tests and tools) ----
    engine::Vec3 destPos{0.f};  ///< the destination last given to the agent

    float walkSpeed = 0.f;                                     ///< designer-set
    float runSpeed = 0.f;                                      ///< designer-set
    std::shared_ptr<engine::audio::AudioClip> DeathSoundClip;  ///< designer-set
    std::shared_ptr<engine::audio::AudioClip> HurtSound;       ///< designer-set

    engine::nav::NavAgent* agent = nullptr;
    engine::anim::Animator* anim = nullptr;
    bool isEnemyDetected = false;
    bool leftCollider = false;
    State state = State::Idle;
    float tempStoppingDist = 0.f;  ///< failed wander picks, counted in steps of 1
    float countdown = 0.f;         ///< the enemy's one countdown, seconds
    bool FreezeAll = false;
    bool startMove = false;
    bool isAttacking = false;
    bool PlayerDied = false;
    engine::Ref<engine::SceneObject> Player;  ///< the detected player's root object
    std::vector<EnemyProjectiles> Attacks;    ///< designer-set
    bool isDead = false;
    std::vector<std::shared_ptr<engine::audio::AudioClip>> RoboSounds;  ///< designer-set
    engine::audio::AudioSource* audioSource = nullptr;

    static void describe(engine::Describe<AIController>& d);

    void ChangeState(int x);
    void GoIdle();
    void StartWalkingFreely();
    engine::Vec3 RandomNavmeshLocation();
    bool IsDestinationReachable(const engine::Vec3& TargetPos);
    void StartFollowingPlayer();
    void PrepareToAttack(int x);
    /// Releases attack `x`: one copy of its template at each of its spawn points (animation event).
    void OnAttack(int x);
    void CanAttackAgain(int x);
    /// A "Player"-tagged object entered the detection sphere (called by EnemyDetector).
    void PassTransform(engine::Transform& playerTransform);
    /// A "Player"-tagged object left the detection sphere (called by EnemyDetector).
    void ExitCollider(engine::Transform& playerTransform);
    void HurtEnemy();
    void Kill_Enemy();

    void onCreate() override;
    void onUpdate() override;

private:
    void clearBooleans();
    void setAnimBool(const char* name, bool value);
    float distanceToPlayer() const;
    bool playerIsDead() const;
    /// An attack that exists and has a template to release.
    bool attackUsable(int x) const;
    void playRandomRoboSound();

    engine::nav::NavPath m_path;                // reused by every reachability test
    std::vector<std::string> m_attackTriggers;  // "Attack0", "Attack1", ... made once
};

}  // namespace game
