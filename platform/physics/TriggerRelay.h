#pragma once

#include <string>

#include "platform/core/BoundEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace engine::physics {

/// Turns the trigger reports of its object's collider into designer-bound events, so a scene can
/// react to something entering an area (open a door, pulse a beacon) without code. With a tag set,
/// only colliders whose root object has that tag count.
class TriggerRelay : public Component {
public:
    static void describe(Describe<TriggerRelay>& d);

    std::string tag;
    BoundEvent onEnter;
    BoundEvent onExit;

    /// Colliders of a matching tag inside the area now.
    int occupants() const { return m_occupants; }

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    bool counts(const Collider& other) const;

    int m_occupants = 0;
};

}  // namespace engine::physics
