#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine {
class SceneObject;
namespace render {
class Drawable;
}
}  // namespace engine

namespace game {

class GameManager;
class Mirel_CameraShake;

/// Plays the change from one player form to another as a cut scene inside the transformation rig
/// `Switcher`: the HUD and controls go, the old body is hidden, its transformation model plays
/// "Switch" with the effect, and at the model's swap point (`SwitchNow`, from its animation) the new
/// form's model plays "Reverse" while the rig camera shakes. 3.1 s after the swap point the rig goes
/// and the level controller makes the new form the active one (`GameManager::ActivePlayer`).
///
/// The waits run in scaled time, so a pause holds the sequence almost still.
class PlayerTransformation : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Switcher;                  ///< the rig, inactive outside the sequence
    engine::Ref<engine::SceneObject> switchEffect;              ///< shown in the middle of the sequence
    std::vector<engine::Ref<engine::SceneObject>> PlayersObj;   ///< transformation models, one per form
    std::vector<engine::Ref<engine::SceneObject>> MainPlayers;  ///< the forms' playable bodies
    engine::Ref<GameManager> GM;
    int OldPlayer = 0;
    int NewPlayer = 0;
    engine::Ref<Mirel_CameraShake> CamShaker;  ///< optional: found on the rig at the first frame

    /// The running instance (set on its first frame).
    static PlayerTransformation* ins;

    /// Seconds from the swap point until the new form takes over: 0.1 + 0.5 + 2.5.
    static constexpr float kSwapToTakeOver = 3.1f;
    /// The flying form flies this far above where a ground form stands.
    static constexpr float kFlightHeight = 5.f;
    /// Layers a landing form may stand on (the first layer, as the jet's ground ray).
    static constexpr std::uint32_t kGroundLayers = 1;

    static void describe(engine::Describe<PlayerTransformation>& d);

    /// Starts the change to form `ToPlayer` (the switch button of that form calls it). Ignored while a
    /// change runs or once the active form is destroyed.
    void TransformPlayer(int ToPlayer);
    /// The swap point: the new form's model takes over inside the rig.
    void SwitchNow();
    /// True from `TransformPlayer` until the new form has taken over.
    bool inSequence() const { return m_inSequence; }

    void onFirstFrame() override;
    void onRemove() override;

private:
    engine::Routine TransfromStart();
    engine::Routine TransformEnd();
    bool validForm(int index) const;
    void standOnGround(int form);
    /// Disables every enabled Drawable of `model` and its children, remembering them.
    void hideModel(engine::SceneObject& model);
    /// Enables again what `hideModel` disabled.
    void showHiddenModel();

    bool m_inSequence = false;
    std::vector<engine::render::Drawable*> m_found;               // scratch of hideModel
    std::vector<engine::Ref<engine::render::Drawable>> m_hidden;  // disabled by hideModel
};

}  // namespace game
