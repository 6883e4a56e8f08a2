/*
 * Binds the members of the designer tables to the names their data uses. The names are separate
 * strings, so renaming a member here leaves the data readable, while changing a string cuts the
 * tie to entries already written under it.
 */
#include "game/level/LevelRecords.h"

#include "platform/core/SceneObject.h"

#include "platform/data/Texture.h"
#include "platform/render/Material.h"

namespace game {

void Levels::describe(engine::Describe<Levels>& d) {
    d.field("levelDesc", &Levels::levelDesc)
        .field("item", &Levels::item)
        .field("playerNo", &Levels::playerNo)
        .field("playerPos", &Levels::playerPos)
        .field("RoboTargets", &Levels::RoboTargets)
        .field("CarTargets", &Levels::CarTargets)
        .field("JetTargets", &Levels::JetTargets)
        .field("TankTargets", &Levels::TankTargets)
        .field("hasPreCutScene", &Levels::hasPreCutScene)
        .field("cutScene", &Levels::cutScene)
        .field("hasEvent", &Levels::hasEvent)
        .field("EventLevelStart", &Levels::EventLevelStart)
        .field("hasIns", &Levels::hasIns)
        .field("instruction", &Levels::instruction);
}

// These entries nest inside the PlayerData list of a form, so a form's description relies on this
// one. TextureVal is indexed by the stored skin number, which makes the order of its textures
// matter: skin 2 takes the third one.
void PlayerModifications::describe(engine::Describe<PlayerModifications>& d) {
    d.field("MaterialVal", &PlayerModifications::MaterialVal).field("TextureVal", &PlayerModifications::TextureVal);
}

void Players::describe(engine::Describe<Players>& d) {
    d.field("player", &Players::player)
        .field("PlayerCam", &Players::PlayerCam)
        .field("PlayerControls", &Players::PlayerControls)
        .field("SwitchBtn", &Players::SwitchBtn)
        .field("PlayerData", &Players::PlayerData);
}

}  // namespace game
