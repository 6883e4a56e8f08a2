#pragma once

#include <memory>
#include <vector>

#include "game/enemies/EnemyProjectiles.h"
#include "game/enemies/VehicleType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine {
class Transform;
namespace audio {
class AudioClip;
class AudioSource;
}  // namespace audio
namespace nav {
class NavAgent;
}
}  // namespace engine

namespace game {

/// The fighting side of an enemy car, tank or jet. While the player is inside its detection sphere
/// the vehicle halts its patrol, turns `Shooter` toward the player and fires one of `Attacks` every
/// `attackDelay` seconds as long as the player lives; when the player leaves, it resumes its patrol
/// at once. `KillEnemy` (bound to the vehicle health's death notification) destroys it: the counter
/// of its kind goes down, it explodes through its ExplodeAndDestroy, and a jet sinks to the ground.
///
/// A vehicle with no attacks, or whose attack template has no Damage component with a tag list,
/// never fires.
class EnemyShipAttack : public engine::Component {
public:
    VehicleType Vehicle = VehicleType::NPC;  ///< designer-set
    float DetectRange = 50.f;                ///< designer-set radius of the detection sphere

    // ---- own state (written only here; public for the detector, tests and tools) ----
    bool isEnemyDetected = false;
    bool leftCollider = false;
    engine::Ref<engine::SceneObject> Player;  ///< the detected player's root object
    bool isAttacking = false;
    bool isDead = false;

    std::vector<EnemyProjectiles> Attacks;  ///< designer-set
    float attackCountdown = 0.f;            ///< countdown of the current attack's wait, seconds
    engine::nav::NavAgent* agent = nullptr;
    engine::Ref<engine::SceneObject> Shooter;                           ///< designer-set gun or turret
    engine::Ref<engine::SceneObject> TargetArrow;                       ///< designer-set marker of a live target
    std::vector<std::shared_ptr<engine::audio::AudioClip>> RoboSounds;  ///< designer-set
    engine::audio::AudioSource* audioSource = nullptr;

    static void describe(engine::Describe<EnemyShipAttack>& d);

    void PassTransform(engine::Transform& playerTransform);
    void ExitCollider(engine::Transform& playerTransform);
    void LaunchAttack(int x);
    void KillEnemy();

    void onCreate() override;
    void onFirstFrame() override;
    void onUpdate() override;

private:
    /// Turns the shooter toward the centre of the first drawn part of the player.
    void aimShooter();
    bool playerIsDead() const;
};

}  // namespace game
