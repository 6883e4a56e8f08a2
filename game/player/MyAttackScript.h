#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine::anim {
class Animator;
}

namespace game {

/// Fires a form's attack slots from virtual keys: K fires slot 0 at most once per `resetAtk` seconds
/// (and the "Shoot" trigger of `Anim`); on the flying form H fires slot 1 every frame it is held,
/// which slot 1's own reload limits.
class MyAttackScript : public engine::Component {
public:
    bool inAttack = false;
    float AtkTime = 0.f;   ///< seconds since the last slot-0 shot
    float resetAtk = 2.f;  ///< seconds between slot-0 shots
    bool isShip = false;
    engine::Ref<engine::anim::Animator> Anim;

    static void describe(engine::Describe<MyAttackScript>& d);
    void onUpdate() override;
};

}  // namespace game
