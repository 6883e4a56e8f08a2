/*
 * Registers the animation asset loaders first, then the two component types under the names given
 * here as strings.
 */
#include "platform/anim/register.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/ClipSet.h"
#include "platform/core/Registry.h"

namespace engine::anim {

void registerAnim() {
    registerAnimationAssets();
    registry().component<Animator>("Animator");
    registry().component<ClipPlayer>("ClipPlayer");
}

}  // namespace engine::anim
