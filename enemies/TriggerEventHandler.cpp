/*
 * Turns three trigger callbacks into bound events by one rule: the tag of the other collider's
 * object is compared again on each call, and on a match the event is invoked without telling its
 * listeners which collider it was.
 */
#include "enemies/TriggerEventHandler.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace game {

void TriggerEventHandler::describe(engine::Describe<TriggerEventHandler>& d) {
    d.field("tagToCompare", &TriggerEventHandler::tagToCompare)
        .field("Enter", &TriggerEventHandler::Enter)
        .field("Exit", &TriggerEventHandler::Exit)
        .field("Stay", &TriggerEventHandler::Stay);
}

void TriggerEventHandler::onTriggerEnter(engine::physics::Collider& other) {
    if (other.object().compareTag(tagToCompare)) Enter.invoke();
}

void TriggerEventHandler::onTriggerStay(engine::physics::Collider& other) {
    if (other.object().compareTag(tagToCompare)) Stay.invoke();
}

void TriggerEventHandler::onTriggerExit(engine::physics::Collider& other) {
    if (other.object().compareTag(tagToCompare)) Exit.invoke();
}

}  // namespace game
