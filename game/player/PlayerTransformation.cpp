/*
 * Plays the change from one player form to another on a separate rig and then hands control to the
 * new form. `TransformPlayer` checks the request, hides the gameplay view and starts the old
 * model's animation; `SwitchNow` brings in the new model, and `TransformEnd` swaps the two and
 * restores gameplay. `TransfromStart` does not lead on to the second half: `SwitchNow` has to be
 * called for that. `OldPlayer` and `NewPlayer` carry the pair through all stages, and
 * `m_inSequence` stays set until the end, so a second request is refused meanwhile.
 */
#include "game/player/PlayerTransformation.h"

#include <array>

#include "game/effects/Mirel_CameraShake.h"
#include "game/level/GameManager.h"
#include "game/level/LevelScreens.h"
#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/packages/character/Health.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Drawable.h"

namespace game {

PlayerTransformation* PlayerTransformation::ins = nullptr;

namespace {

void fire(engine::SceneObject& model, const char* trigger) {
    if (auto* animator = model.getComponent<engine::anim::Animator>()) animator->setTrigger(trigger);
}

}  // namespace

void PlayerTransformation::describe(engine::Describe<PlayerTransformation>& d) {
    d.field("Switcher", &PlayerTransformation::Switcher)
        .field("switchEffect", &PlayerTransformation::switchEffect)
        .field("PlayersObj", &PlayerTransformation::PlayersObj)
        .field("MainPlayers", &PlayerTransformation::MainPlayers)
        .field("CamShaker", &PlayerTransformation::CamShaker)
        .method("TransformPlayer", &PlayerTransformation::TransformPlayer)
        .method("SwitchNow", &PlayerTransformation::SwitchNow);
}

void PlayerTransformation::onFirstFrame() {
    GM = GameManager::ins;
    ins = this;
    if (!CamShaker && Switcher) CamShaker = Switcher->getComponentInChildren<Mirel_CameraShake>();
}

void PlayerTransformation::onRemove() {
    // Another instance may have taken over `ins` since, and its pointer must survive this removal.
    if (ins == this) ins = nullptr;
}

// The same index picks the rig's model and the playable body, so it must lie inside both lists and
// both entries must be set.
bool PlayerTransformation::validForm(int index) const {
    return index >= 0 && index < static_cast<int>(PlayersObj.size()) && index < static_cast<int>(MainPlayers.size()) &&
           PlayersObj[static_cast<std::size_t>(index)] && MainPlayers[static_cast<std::size_t>(index)];
}

void PlayerTransformation::TransformPlayer(int ToPlayer) {
    if (!GM || !Switcher) {
        engine::log(
            "PlayerTransformation: no level controller or no rig; set Switcher and keep a GameManager in the scene");
        return;
    }
    if (m_inSequence) {
        engine::logf("PlayerTransformation: a change of form is running; the change to {} is ignored", ToPlayer);
        return;
    }
    if (!validForm(GM->C_Player) || !validForm(ToPlayer)) {
        engine::logf("PlayerTransformation: form {} or {} has no model or body in PlayersObj/MainPlayers", GM->C_Player,
                     ToPlayer);
        return;
    }
    const auto* health = engine::character::findHealth(*MainPlayers[static_cast<std::size_t>(GM->C_Player)]);
    if (health && health->isDead()) {
        engine::logf("PlayerTransformation: form {} is destroyed; the change to {} is ignored", GM->C_Player, ToPlayer);
        return;
    }
    // Set only after every check has passed, because `TransformEnd` alone clears it; a refusal
    // after this point would block later changes.
    m_inSequence = true;
    OldPlayer = GM->C_Player;
    NewPlayer = ToPlayer;

    if (GM->MainCamera) GM->MainCamera->setActive(false);
    GM->ToggleCanvasHUD(false);
    Switcher->setActive(true);
    if (auto* screens = LevelScreens::current()) screens->showGameplay(false);

    engine::SceneObject& oldBody = *MainPlayers[static_cast<std::size_t>(OldPlayer)];
    oldBody.setActive(false);
    engine::Vec3 at = oldBody.transform().position();
    // The jet's body flies above the place where the change is shown, so the rig goes
    // `kFlightHeight` lower.
    if (OldPlayer == kJetForm) at.y -= kFlightHeight;
    Switcher->transform().setPosition(at);
    Switcher->transform().setRotation(oldBody.transform().rotation());
    startRoutine(TransfromStart());
}

engine::Routine PlayerTransformation::TransfromStart() {
    engine::SceneObject& model = *PlayersObj[static_cast<std::size_t>(OldPlayer)];
    model.setActive(true);
    fire(model, "Switch");
    co_await engine::waitSeconds(0.2);
    if (switchEffect) switchEffect->setActive(true);
}

void PlayerTransformation::SwitchNow() {
    if (!m_inSequence || !validForm(NewPlayer)) return;
    engine::SceneObject& model = *PlayersObj[static_cast<std::size_t>(NewPlayer)];
    model.setActive(true);
    // The new model is active but unseen while its "Reverse" animation starts; the old model stays
    // in view until `TransformEnd` swaps them 0.1 seconds later.
    hideModel(model);
    fire(model, "Reverse");
    if (CamShaker) CamShaker->PlayShake();
    startRoutine(TransformEnd());
}

engine::Routine PlayerTransformation::TransformEnd() {
    co_await engine::waitSeconds(0.1);
    if (auto& oldModel = PlayersObj[static_cast<std::size_t>(OldPlayer)]) oldModel->setActive(false);
    // Kept as a reference that can be tested again, since the model may be gone after the waits
    // below.
    engine::Ref<engine::SceneObject> newModel = PlayersObj[static_cast<std::size_t>(NewPlayer)];
    showHiddenModel();
    co_await engine::waitSeconds(0.5);
    if (switchEffect) switchEffect->setActive(false);
    // The waits add up to 0.1 + 0.5 + 2.5 = 3.1 seconds of game time from `SwitchNow` to the
    // handover.
    co_await engine::waitSeconds(2.5);
    if (CamShaker) CamShaker->ResetCam();
    if (Switcher) Switcher->setActive(false);
    if (newModel) newModel->setActive(false);
    if (auto* screens = LevelScreens::current()) screens->showGameplay(true);
    // Cleared before the level controller is tested, so losing the controller does not leave the
    // sequence open.
    m_inSequence = false;
    if (!GM) co_return;
    GM->ActivePlayer(NewPlayer);
    // This must follow `ActivePlayer`, which places the form; the correction starts from that
    // position.
    if (OldPlayer == kJetForm && NewPlayer != kJetForm) standOnGround(NewPlayer);
}

void PlayerTransformation::hideModel(engine::SceneObject& model) {
    // Every part of the model (meshes, effects) stays out of sight, not only the first one found;
    // parts the designer left switched off are not switched on afterwards.
    m_found.clear();
    model.getComponentsInChildren(m_found);
    m_hidden.clear();
    for (engine::render::Drawable* d : m_found) {
        // Skipping parts that are already off keeps them out of `m_hidden`, the list that
        // `showHiddenModel` turns back on.
        if (!d->enabled()) continue;
        d->setEnabled(false);
        m_hidden.emplace_back(d);
    }
}

void PlayerTransformation::showHiddenModel() {
    for (const engine::Ref<engine::render::Drawable>& d : m_hidden) {
        // A part can be destroyed during the wait between hiding and showing, so each reference is
        // tested.
        if (d) d->setEnabled(true);
    }
    m_hidden.clear();
}

void PlayerTransformation::standOnGround(int form) {
    // The level controller puts a landing form 5 units below the jet, but the switch buttons are
    // offered anywhere within 5 units of the ground: from a lower jet that spot is under the ground.
    // Lift the form onto the ground found below the jet instead of leaving it buried.
    engine::SceneObject* body = MainPlayers[static_cast<std::size_t>(form)].get();
    if (!body) return;
    const engine::Vec3 feet = body->transform().position();
    // The ray starts half a unit above the jet's height and ends at the form's feet. With a flight
    // height of 5, a jet 2 units over ground at 0 puts the feet at -3; the ray runs from 2.5 down
    // to -3 and finds the ground at 0.
    const engine::Vec3 from = feet + engine::vec3::up * (kFlightHeight + 0.5f);
    std::array<engine::physics::RaycastHit, 8> hits;
    const int n =
        engine::physics::Physics::raycastAll(from, engine::vec3::down, hits, kFlightHeight + 0.5f, kGroundLayers);
    const engine::physics::RaycastHit* ground = nullptr;
    for (int i = 0; i < n; ++i) {
        const engine::physics::RaycastHit& h = hits[static_cast<std::size_t>(i)];
        // The ray passes through the form itself, so its own colliders are skipped along with
        // triggers.
        if (h.collider->isTrigger || h.transform->isChildOf(body->transform()) || h.transform == &body->transform())
            continue;
        // Comparing distances finds the nearest hit without relying on the order in which hits are
        // returned.
        if (!ground || h.distance < ground->distance) ground = &h;
    }
    // The form is only ever lifted; with no ground found, or ground level with the feet, it stays
    // where it is.
    if (!ground || ground->point.y <= feet.y) return;
    body->transform().setPosition({feet.x, ground->point.y, feet.z});
}

}  // namespace game
