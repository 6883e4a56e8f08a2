#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine {
class SceneObject;
}

namespace engine::character {

/// Damage dealt by what its object touches, through a trigger or a collision: `amount` to the Health on
/// the body of the other side (the nearest object up from the touched collider that has a Health, else
/// the hierarchy's root) when that body's tag is in `tags`. Once per contact: a root that
/// stays inside a trigger is damaged when it enters, again only after it has left; a collision damages
/// at the step it starts, once for the root whatever number of its colliders touch at that step.
///
/// Attack templates carry one; shooters set `tags[0]` on the template before creating copies.
class Damage : public Component {
public:
    float amount = 10.f;
    std::vector<std::string> tags{"Enemy"};

    static void describe(Describe<Damage>& d);

    /// True when `object`'s root tag is in `tags`.
    bool damages(const SceneObject& root) const;
    /// The body hurt through `collider`: the nearest object up from it that has a Health, else the
    /// hierarchy's root (characters placed under a level's content object are not scene roots).
    static SceneObject& bodyOf(const physics::Collider& collider);

    void onTriggerEnter(physics::Collider& other) override;
    void onTriggerExit(physics::Collider& other) override;
    void onCollision(const physics::Collision& collision) override;

private:
    struct Contact {
        Ref<SceneObject> root;
        int colliders = 0;
    };
    /// Applies the damage to `root`'s Health; answers whether a Health took it.
    bool hit(SceneObject& root);

    std::vector<Contact> m_inside;  // roots inside a trigger of this object, with their collider count
    Ref<SceneObject> m_lastCollisionRoot;
    double m_lastCollisionTime = -1.0;
};

}  // namespace engine::character
