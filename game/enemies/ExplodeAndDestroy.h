#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine {
namespace physics {
class Rigidbody;
}
namespace render {
class MeshRenderer;
struct Material;
}  // namespace render
}  // namespace engine

namespace game {

/// Blows a vehicle up: halts its patrol, shows the explosion, throws its rigid bodies (bystander cars
/// and enemy cars only), gives every renderer the wreck material, pays the bystander bonus into the
/// level score, and removes the vehicle `DestroyTime` seconds later. Bound to a bystander's health
/// death notification, or called by EnemyShipAttack::KillEnemy.
class ExplodeAndDestroy : public engine::Component {
public:
    engine::Ref<engine::SceneObject> ExplossionEffect;       ///< designer-set; inactive until the blast, its centre
    float Force = 0.f;                                       ///< designer-set blast strength
    float DestroyTime = 5.f;                                 ///< seconds
    engine::physics::Rigidbody* RB = nullptr;                ///< the rigid body of this object, looked up at start
    std::shared_ptr<engine::render::Material> DestroyedMat;  ///< designer-set wreck look

    static void describe(engine::Describe<ExplodeAndDestroy>& d);

    void ExplodeVehicle();
    void provideForce();

    void onCreate() override;

private:
    std::vector<engine::render::MeshRenderer*> m_renderers;  // scratch for the wreck material
    std::vector<engine::physics::Rigidbody*> m_bodies;       // scratch for the blast
};

}  // namespace game
