#include "level/register.h"

#include "level/GameManager.h"
#include "level/LevelRecords.h"
#include "platform/core/Registry.h"

namespace game {

void registerLevel() {
    engine::Registry& r = engine::registry();
    r.record<Levels>("Levels");
    r.record<PlayerModifications>("PlayerModifications");
    r.record<Players>("Players");
    r.component<GameManager>("GameManager");
}

}  // namespace game
