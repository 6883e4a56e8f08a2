#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine {
namespace physics {
class SphereCollider;
}
namespace render {
class Drawable;
}
}  // namespace engine

namespace game {

class AIController;

/// Proximity switch of a ground enemy, on an object with a sphere trigger of radius `HideRadius`:
/// while the player is inside, the enemy's AI runs and it is drawn; when the player leaves, the AI is
/// disabled and the enemy hidden. Colliders whose root is not tagged "Player" are ignored by the
/// sphere from their first report on.
class NPC_Enabler : public engine::Component {
public:
    engine::Ref<AIController> AI;                           ///< designer-set
    engine::physics::SphereCollider* myCollider = nullptr;  ///< the sphere on this object, looked up at creation
    float HideRadius = 75.f;

    static void describe(engine::Describe<NPC_Enabler>& d);

    /// `hide` is the visibility: true enables the AI and shows the enemy, false disables and hides it.
    void HideNPC(bool hide);

    void onCreate() override;
    void onTriggerEnter(engine::physics::Collider& other) override;
    void onTriggerStay(engine::physics::Collider& other) override;
    void onTriggerExit(engine::physics::Collider& other) override;

private:
    void inside(engine::physics::Collider& other);

    std::vector<engine::render::Drawable*> m_drawn;  // scratch for HideNPC
};

}  // namespace game
