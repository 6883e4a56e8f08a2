/*
 * Counts matching colliders in the area and fires an event for each one, so a second arrival
 * invokes onEnter again.
 */
#include "platform/physics/TriggerRelay.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace engine::physics {

void TriggerRelay::describe(Describe<TriggerRelay>& d) {
    d.field("tag", &TriggerRelay::tag).field("onEnter", &TriggerRelay::onEnter).field("onExit", &TriggerRelay::onExit);
}

bool TriggerRelay::counts(const Collider& other) const { return tag.empty() || other.root().compareTag(tag); }

void TriggerRelay::onTriggerEnter(Collider& other) {
    if (!counts(other)) return;
    ++m_occupants;
    onEnter.invoke();
}

void TriggerRelay::onTriggerExit(Collider& other) {
    if (!counts(other)) return;
    // An exit can come without a counted enter, for example after the tag changed, so the count
    // stops at zero.
    if (m_occupants > 0) --m_occupants;
    onExit.invoke();
}

}  // namespace engine::physics
