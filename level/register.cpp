/*
 * Enters the level's records and its controller in the type registry under fixed text names, then
 * adds the report fields that describe the running level.
 */
#include "level/register.h"

#include "level/GameManager.h"
#include "level/LevelRecords.h"
#include "level/LevelReport.h"
#include "platform/core/Registry.h"

namespace game {

void registerLevel() {
    engine::Registry& r = engine::registry();
    r.record<Levels>("GameManager.Levels");  // "Levels" names the level-selection button
    r.record<PlayerModifications>("PlayerModifications");
    r.record<Players>("Players");
    r.component<GameManager>("GameManager");
    registerLevelReportFields();
}

}  // namespace game
