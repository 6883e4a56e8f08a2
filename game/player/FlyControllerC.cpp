/*
 * Turns the flight keys into movement, attitude, stamina and view width, and ties the switch
 * buttons to the height above ground. An update measures the ground first, then settles boost and
 * speed, moves the body with the attitude left by the frame before, and last writes the new
 * attitude. The climb value and the return-to-level flags are set after the steps that read them,
 * so they act one frame later. Pitch is read back from the transform each frame, while roll is
 * carried in `Turn`.
 */
#include "game/player/FlyControllerC.h"

#include <algorithm>
#include <cmath>

#include "game/level/GameManager.h"
#include "game/player/ARPGcameraC.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/packages/character/Health.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace game {

void FlyControllerC::describe(engine::Describe<FlyControllerC>& d) {
    d.field("Stamina", &FlyControllerC::Stamina)
        .field("normalSpeed", &FlyControllerC::normalSpeed)
        .field("BoostSpeed", &FlyControllerC::BoostSpeed)
        .field("BackSpeed", &FlyControllerC::BackSpeed)
        .field("TurnSpeed", &FlyControllerC::TurnSpeed)
        .field("maxStamina", &FlyControllerC::maxStamina)
        .field("Cam", &FlyControllerC::Cam)
        .field("SpeedParticles", &FlyControllerC::SpeedParticles)
        .field("MaxGroundDistance", &FlyControllerC::MaxGroundDistance)
        .field("BlastEffect", &FlyControllerC::BlastEffect)
        .method("activeDeactiveBtns", &FlyControllerC::activeDeactiveBtns)
        .method("DestroyShip", &FlyControllerC::DestroyShip);
}

void FlyControllerC::onFirstFrame() {
    controller = object().getComponent<engine::physics::CharacterMover>();
    m_health = engine::character::findHealth(object());
    c_Speed = normalSpeed;
    if (Cam) {
        Cam->TurnSpeed = TurnSpeed;
        MyCam = Cam->object().getComponent<engine::render::Camera>();
    }
    // 40 is the resting field of view and 60 the boosted one; `fov` eases between them and is
    // copied to the camera.
    fov = 40.f;
    Stamina = maxStamina;
}

void FlyControllerC::onEnable() { m_buttonsApplied = false; }

bool FlyControllerC::destroyed() const { return m_health && m_health->isDead(); }

void FlyControllerC::onUpdate() {
    const engine::Time& clock = world().time();
    // The menu's pause sets a scale of 0.00099 rather than 0, so it does not stop the update here.
    if (clock.timeScale == 0.f) return;
    // The wreck stays where it was hit while its blast plays: no flight, no firing, no switch.
    if (destroyed()) return;
    CheckGroundDistance();

    const engine::input::Input* in = engine::input::Input::current();
    const auto key = [in](const char* k) { return in && in->getKey(k); };
    const auto axis = [in](const char* a) { return in ? in->getAxis(a) : 0.f; };
    const float dt = clock.deltaTime;
    const bool boostHeld = key("L");
    const bool climb = key("U");
    const bool descend = key("I");
    const float vertical = axis("Vertical");
    const float horizontal = axis("Horizontal");

    // Boost and stamina.
    if (MyCam) {
        // Boosting drains 5 a second down to a floor of 10, so a full 100 lasts (100 - 10) / 5 =
        // 18 seconds. Without a camera this whole block is skipped and the speed stays normal.
        if (boostHeld && Stamina > 10.f) {
            inBoost = true;
            Stamina -= 5.f * dt;
            c_Speed = BoostSpeed;
            if (MyCam->fieldOfView != 60.f) {
                // The step is a share of the remaining gap: at 0.02 seconds a frame it is 0.04, so
                // 40 goes to 40.8 first and each later step is smaller.
                fov = engine::lerp(fov, 60.f, 2.f * dt);
                MyCam->fieldOfView = fov;
            }
            // The key-up test holds for one frame only; the `fov` test keeps stamina refilling and
            // the view narrowing on the frames after it.
            if (SpeedParticles && !SpeedParticles->activeSelf()) SpeedParticles->setActive(true);
        } else if ((in && in->getKeyUp("L")) || vertical < 0.f || (Stamina < maxStamina && fov != 40.f)) {
            inBoost = false;
            Stamina = std::min(Stamina + 10.f * dt, maxStamina);
            c_Speed = normalSpeed;
            if (MyCam->fieldOfView != 40.f) {
                fov = engine::lerp(fov, 40.f, 4.f * dt);
                MyCam->fieldOfView = fov;
            }
            if (SpeedParticles && SpeedParticles->activeSelf()) SpeedParticles->setActive(false);
        }
    }

    engine::Transform& t = transform();
    const engine::Vec3 attitude = t.eulerAngles();
    xRotation = attitude.x;

    // Movement: the stick's square below full deflection; any climb makes the step's length 1.
    float v = vertical;
    // Boost alone flies at full forward input, even with the stick at rest.
    if (inBoost && vertical >= 0.f) v = 1.f;
    directionVector = engine::Vec3{0.f, GoUp, v};
    if (directionVector != engine::vec3::zero) {
        // The zero check above protects this division. Forward input 0.5 has length 0.5 and
        // becomes 0.25, while a climb alone, (0, 2, 0), is cut to (0, 1, 0).
        const float m = glm::length(directionVector);
        const float scale = std::min(1.f, m);
        directionVector = directionVector / m * (scale * scale);
    }
    // Roll is kept here, so climbing while banked also drifts sideways.
    moveRot = engine::euler(0.f, attitude.y, attitude.z);
    const float speed = vertical < 0.f ? BackSpeed : c_Speed;
    if (controller) controller->move(moveRot * directionVector * speed * dt);

    GoUp = climb ? 2.f : (descend ? -2.f : 0.f);

    // Return to level.
    if (GotoIdleX && xRotation != 0.f) {
        // Angles are blended the short way round: a pitch read back as 350 rises through 360 to
        // level instead of swinging back through 180.
        xRotation = engine::lerpAngle(xRotation, 0.f, 4.f * dt);
        if (xRotation == 0.f) GotoIdleX = false;
    }
    if (GotoIdleZ && Turn != 0.f) {
        Turn = engine::lerpAngle(Turn, 0.f, 4.f * dt);
        if (Turn == 0.f) GotoIdleZ = false;
    }

    // Pitch from the climb keys (325 is the 0..360 form of -35).
    if (descend && xRotation != 35.f) {
        GotoIdleX = false;
        xRotation = engine::lerpAngle(xRotation, 35.f, 2.f * dt);
    } else if (climb && xRotation != 325.f) {
        GotoIdleX = false;
        xRotation = engine::lerpAngle(xRotation, -35.f, 2.f * dt);
    } else if (!climb && !descend) {
        GotoIdleX = true;
    }

    // Pitch from forward flight.
    if (!climb && !descend) {
        if (vertical == 0.f && !GotoIdleX) {
            GotoIdleX = true;
        } else if (vertical != 0.f || boostHeld) {
            GotoIdleX = false;
            // Forward flight or boost lowers the nose to 10 degrees and backward flight raises it
            // to 15; boost decides when both apply.
            xRotation = engine::lerpAngle(xRotation, vertical > 0.f || boostHeld ? 10.f : -15.f, 2.f * dt);
        }
    }

    // Roll from turning.
    if (horizontal == 0.f && !GotoIdleZ) {
        GotoIdleZ = true;
    } else if (horizontal != 0.f) {
        GotoIdleZ = false;
        // Roll builds at half the pitch rate: from level, a right turn at 0.02 seconds a frame
        // gives -0.7 degrees on the first frame.
        Turn = engine::lerpAngle(Turn, horizontal > 0.f ? -35.f : 35.f, dt);
    }

    const float heading = Cam ? Cam->x : attitude.y;
    t.setRotation(engine::euler(xRotation, heading, Turn));
}

void FlyControllerC::CheckGroundDistance() {
    if (!controller) return;
    const float half = controller->height * 0.5f;
    const engine::Vec3 position = transform().position();
    const engine::Vec3 origin = position + engine::vec3::up * half;
    // The ray starts half the capsule height up and is longer by the same amount, so it reaches
    // `dist` below the position. A miss or a trigger hit keeps the previous distance.
    if (engine::physics::Physics::raycast(origin, engine::vec3::down, groundHit, half + dist, groundLayer) &&
        !groundHit.collider->isTrigger) {
        groundDistance = engine::distance(position, groundHit.point);
    }
    const bool near = groundDistance <= MaxGroundDistance;
    // After the first check the buttons are written only when the jet crosses the limit, not every
    // frame.
    if (!m_buttonsApplied || near != canChange) activeDeactiveBtns(near);
}

void FlyControllerC::activeDeactiveBtns(bool active) {
    if (GameManager* gm = GameManager::ins.get()) {
        for (auto& form : gm->Players) {
            if (form.SwitchBtn) form.SwitchBtn->setActive(active);
        }
    }
    canChange = active;
    m_buttonsApplied = true;
}

void FlyControllerC::DestroyShip() {
    if (BlastEffect) BlastEffect->setActive(true);
    GameManager* gm = GameManager::ins.get();
    if (!gm) return;
    // The list may hold fewer forms than the jet's index, so its size is checked before indexing.
    if (gm->Players.size() > kJetForm && gm->Players[kJetForm].PlayerControls) {
        gm->Players[kJetForm].PlayerControls->setActive(false);
    }
    // A dead jet returns from `onUpdate` before the ground check, so that check does not show
    // these buttons again.
    for (auto& form : gm->Players) {
        if (form.SwitchBtn) form.SwitchBtn->setActive(false);
    }
}

}  // namespace game
