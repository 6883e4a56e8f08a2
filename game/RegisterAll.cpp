#include "game/RegisterAll.h"

#include "platform/core/World.h"

namespace game {

void registerAll() {
    static bool done = false;
    if (done) return;
    done = true;
}

void addServices(engine::World& world) {
    (void)world;
}

}  // namespace game
