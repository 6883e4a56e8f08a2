#pragma once

#include <string>

#include "platform/core/BoundEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

/// A trigger area that fires designer-bound events for colliders whose own scene object carries
/// `tagToCompare` (the collider's object itself, not its root: a child collider of the player with
/// another tag does not count).
class TriggerEventHandler : public engine::Component {
public:
    std::string tagToCompare = "Player";
    engine::BoundEvent Enter;
    engine::BoundEvent Exit;
    /// Invoked on every physics step while a counted collider stays inside.
    engine::BoundEvent Stay;

    static void describe(engine::Describe<TriggerEventHandler>& d);

    void onTriggerEnter(engine::physics::Collider& other) override;
    void onTriggerStay(engine::physics::Collider& other) override;
    void onTriggerExit(engine::physics::Collider& other) override;
};

}  // namespace game
