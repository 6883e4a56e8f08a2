/*
 * Runs a camera shake as a routine that advances one step per frame. Enabling a shaker only arms
 * it; a later update starts the routine, which moves and turns the camera until the duration ends
 * or another shaker of the same world takes over. A static list of enabled shakers carries that
 * handover, so disabling, removal and destruction each take the shaker off it.
 */
#include "game/effects/Mirel_CameraShake.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Noise.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"

namespace game {
namespace {

// Every enabled shaker, so that a newly enabled one can silence the others without a scene scan.
std::vector<Mirel_CameraShake*>& enabledShakers() {
    static std::vector<Mirel_CameraShake*> list;
    return list;
}

void unlist(Mirel_CameraShake* s) {
    auto& list = enabledShakers();
    list.erase(std::remove(list.begin(), list.end(), s), list.end());
}

// A quaternion and its negation describe the same rotation, hence the absolute value; the
// tolerance absorbs rounding from the Euler conversions.
bool sameRotation(const engine::Quat& a, const engine::Quat& b) { return std::abs(glm::dot(a, b)) > 1.f - 1e-6f; }

}  // namespace

void Mirel_CameraShake::describe(engine::Describe<Mirel_CameraShake>& d) {
    d.field("ShakeCurve", &Mirel_CameraShake::ShakeCurve)
        .field("Duration", &Mirel_CameraShake::Duration)
        .field("Speed", &Mirel_CameraShake::Speed)
        .field("Magnitude", &Mirel_CameraShake::Magnitude)
        .field("DistanceForce", &Mirel_CameraShake::DistanceForce)
        .field("RotationDamper", &Mirel_CameraShake::RotationDamper)
        .field("IsEnabled", &Mirel_CameraShake::IsEnabled)
        .field("Cam", &Mirel_CameraShake::Cam)
        .method("PlayShake", &Mirel_CameraShake::PlayShake)
        .method("ResetCam", &Mirel_CameraShake::ResetCam);
}

std::size_t Mirel_CameraShake::enabledCount() { return enabledShakers().size(); }

// A world that ends takes its components without their disable hooks: the list must not keep a
// shaker that is gone, or the next one enabled reads freed memory.
Mirel_CameraShake::~Mirel_CameraShake() { unlist(this); }

void Mirel_CameraShake::onEnable() {
    isPlaying = true;
    // An older shaker's routine sees the cleared flag at its next loop test and ends; shakers of
    // other worlds keep running.
    for (Mirel_CameraShake* other : enabledShakers()) {
        if (&other->world() == &world()) other->canUpdate = false;
    }
    // Unlisting first keeps this shaker from standing in the list twice.
    unlist(this);
    enabledShakers().push_back(this);
    canUpdate = true;
}

void Mirel_CameraShake::onDisable() { unlist(this); }

void Mirel_CameraShake::onRemove() { unlist(this); }

void Mirel_CameraShake::onUpdate() {
    if (isPlaying && IsEnabled) {
        isPlaying = false;
        PlayShake();
    }
}

void Mirel_CameraShake::PlayShake() {
    stopAllRoutines();
    startRoutine(Shake());
}

void Mirel_CameraShake::ResetCam() {
    if (Cam) Cam->transform().setLocalRotation(engine::kIdentity);
}

engine::Routine Mirel_CameraShake::Shake() {
    // A shaker without a camera has nothing to move.
    if (!Cam) co_return;
    engine::Ref<engine::render::Camera> cam = Cam;
    elapsed = 0.f;
    engine::Transform* camT = &cam->transform();
    originalCamRotation = camT->eulerAngles();
    const engine::Vec3 toShaker = transform().position() - camT->position();
    direction = engine::normalizedOrZero(toShaker);
    time = 0.f;
    randomStart = world().random().range(-1000.f, 1000.f);
    // Measured once, at the start, with a linear falloff: for a DistanceForce of 100, a shaker 25
    // units away gives 0.75, and one 100 or more units away gives 0. A DistanceForce of 0 or less
    // also gives 0, which stills the shake.
    distanceDamper = DistanceForce > 0.f ? 1.f - engine::clamp01(glm::length(toShaker) / DistanceForce) : 0.f;
    oldRotation = engine::vec3::zero;

    while (elapsed < Duration && canUpdate) {
        // Tested again after each wait, because the camera can go away between frames and camT
        // would then point at nothing.
        if (!cam) co_return;
        const float dt = world().time().deltaTime;
        elapsed += dt;
        const float p = Duration > 0.f ? elapsed / Duration : 1.f;
        const float damper = ShakeCurve.evaluate(p) * distanceDamper;
        // The phase advances by the damped time step, so the oscillation slows down as the shake
        // weakens.
        time += damper * dt;
        const float wave = std::sin(time * Speed);
        camT->setPosition(camT->position() - direction * dt * wave * damper * Magnitude / 2.f);

        const float s = randomStart + p * Speed / 10.f;
        const float u = engine::perlinNoise(s, 0.f);
        const float v = engine::perlinNoise(s + 1000.f, s + 1000.f);
        const float w = engine::perlinNoise(0.f, s);
        // Something else turned the camera since the last step: shake about its new attitude.
        if (!sameRotation(engine::euler(originalCamRotation + oldRotation), camT->rotation())) {
            originalCamRotation = camT->eulerAngles();
        }
        // Noise of 0.5 on all three axes gives (0.5, 0.3, 0.3) before scaling, so the turn leans
        // to one side instead of centring on zero.
        oldRotation = engine::Vec3{2.f * v - 1.f + 0.5f, 2.f * u - 1.f + 0.3f, 2.f * w - 1.f + 0.3f} *
                      (damper * wave * Magnitude) * RotationDamper;
        camT->setRotation(engine::euler(originalCamRotation + oldRotation));
        co_await engine::nextFrame();
    }
}

}  // namespace game
