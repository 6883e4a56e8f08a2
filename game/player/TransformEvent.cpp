/*
 * Forwards a designer-bound animation event to the running PlayerTransformation, and does nothing
 * while no instance is set.
 */
#include "game/player/TransformEvent.h"

#include "game/player/PlayerTransformation.h"

namespace game {

void TransformEvent::describe(engine::Describe<TransformEvent>& d) {
    d.method("TransfromNow", &TransformEvent::TransfromNow);
}

void TransformEvent::TransfromNow() {
    if (PlayerTransformation* t = PlayerTransformation::ins) t->SwitchNow();
}

}  // namespace game
