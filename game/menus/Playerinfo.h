#pragma once

#include "platform/core/Ref.h"

namespace engine {
class SceneObject;
template <class T>
class Describe;
}  // namespace engine

namespace game {

/// One character of the shop (designer data): the model on show, whose object name is the
/// character's ownership key in the preference store, and its price in score points.
struct Playerinfo {
    engine::Ref<engine::SceneObject> Player;
    int Price = 0;

    static void describe(engine::Describe<Playerinfo>& d);
};

}  // namespace game
