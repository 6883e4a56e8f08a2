/*
 * Retargets an attack template in place, before copies are made from it.
 */
#include "game/enemies/EnemyAttacks.h"

#include "platform/core/SceneObject.h"
#include "platform/packages/character/Damage.h"

namespace game {

bool setDamagedTag(engine::SceneObject& prefab, const char* tag) {
    auto* damage = prefab.getComponent<engine::character::Damage>();
    // The object's own component wins; the children are searched only without one.
    if (!damage) damage = prefab.getComponentInChildren<engine::character::Damage>(true);
    if (!damage || damage->tags.empty()) return false;
    damage->tags[0] = tag;
    return true;
}

}  // namespace game
