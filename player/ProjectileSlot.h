#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine::ui {
class Image;
}

namespace game {

/// One attack slot of a ProjectileController.
struct ProjectileSlot {
    /// The projectile template launched, or for a power attack the attached effect switched on.
    engine::Ref<engine::SceneObject> prefab;
    /// Launch points: one projectile per point per shot.
    std::vector<engine::Ref<engine::SceneObject>> spawnPoints;
    /// The reload gauge (a filled image inside the slot's touch button), optional.
    engine::Ref<engine::ui::Image> Fill_Image;
    float resetTime = 0.f;   ///< reload seconds; 0 or less: no reload
    bool useActive = false;  ///< a power attack

    static void describe(engine::Describe<ProjectileSlot>& d);
};

}  // namespace game
