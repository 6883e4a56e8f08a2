#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/BoundEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine {
class SceneObject;
}
namespace engine {
struct Texture;
}
namespace engine::render {
struct Material;
}  // namespace engine::render

namespace game {

/// One level of the game scene's level table (designer data).
struct Levels {
    std::string levelDesc;                       ///< for designers; not read
    engine::Ref<engine::SceneObject> item;       ///< level content shown when the instruction is confirmed
    int playerNo = 0;                            ///< index in GameManager::Players of the starting form
    engine::Ref<engine::SceneObject> playerPos;  ///< start position and rotation of that form
    int RoboTargets = 0;
    int CarTargets = 0;
    int JetTargets = 0;
    int TankTargets = 0;
    bool hasPreCutScene = false;                ///< not read
    engine::Ref<engine::SceneObject> cutScene;  ///< not read
    bool hasEvent = false;                      ///< invoke EventLevelStart at level start
    engine::BoundEvent EventLevelStart;
    bool hasIns = false;      ///< show `instruction` before the game starts
    std::string instruction;  ///< localisation term of the instruction

    static void describe(engine::Describe<Levels>& d);
};

/// One skinnable material of a form: its main texture is set to TextureVal[skin index].
struct PlayerModifications {
    std::shared_ptr<engine::render::Material> MaterialVal;
    std::vector<std::shared_ptr<engine::Texture>> TextureVal;

    static void describe(engine::Describe<PlayerModifications>& d);
};

/// The flying form's index in the form table (`GameManager::Players`); every other index is a ground
/// form. Levels name their starting form by this index, so it is fixed by the designer data.
inline constexpr int kJetForm = 2;

/// One player form (designer data). Index `kJetForm` of the form table is always the flying form.
struct Players {
    engine::Ref<engine::SceneObject> player;  ///< the form's body, active while it is the active form
    engine::Ref<engine::SceneObject> PlayerCam;
    engine::Ref<engine::SceneObject> PlayerControls;  ///< the form's on-screen controls
    engine::Ref<engine::SceneObject> SwitchBtn;       ///< the button that switches to this form
    std::vector<PlayerModifications> PlayerData;

    static void describe(engine::Describe<Players>& d);
};

}  // namespace game
