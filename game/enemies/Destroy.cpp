/*
 * Reads `lifetime` once, at creation, and leaves the delayed removal to the world.
 */
#include "game/enemies/Destroy.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace game {

void Destroy::describe(engine::Describe<Destroy>& d) { d.field("lifetime", &Destroy::lifetime); }

void Destroy::onCreate() { world().remove(object(), lifetime); }

}  // namespace game
