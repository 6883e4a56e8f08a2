#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine::physics {
class SphereCollider;
}

namespace game {

/// The layer of every collider of the player's forms (their templates put them there).
inline constexpr int kPlayerLayer = 8;
/// The layer of detection spheres: it meets only the player's layer (see game::addServices), so a
/// crowd's spheres never pair with one another or with the robots around them, and the pairs Bullet
/// keeps grow with the crowd, not with its square.
inline constexpr int kDetectorLayer = 10;

class AIController;
class EnemyShipAttack;

/// The detection sphere of an enemy: a child object with a sphere trigger. Tells the ground enemy
/// (`AI`) and/or the vehicle (`ESA`) when the player's root enters or leaves it; the radius is the
/// served component's `DetectRange` (the vehicle's when both are set). The enemy templates put the
/// sphere's object on kDetectorLayer; a sphere left on another layer still works, and any collider
/// it meets whose root is not tagged "Player" is ignored by it from its first report on.
class EnemyDetector : public engine::Component {
public:
    engine::Ref<AIController> AI;
    engine::Ref<EnemyShipAttack> ESA;
    /// The sphere on this object, looked up when the detector is created (the enemy disables it on death).
    engine::physics::SphereCollider* myCollider = nullptr;

    static void describe(engine::Describe<EnemyDetector>& d);

    void onCreate() override;
    void onTriggerEnter(engine::physics::Collider& other) override;
    void onTriggerExit(engine::physics::Collider& other) override;
};

}  // namespace game
