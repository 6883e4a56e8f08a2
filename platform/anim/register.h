#pragma once

namespace engine::anim {

/// Registers Animator and ClipPlayer with the type registry and the loaders of animator
/// controllers and clip sets ("anim/<Name>" assets).
void registerAnim();

}  // namespace engine::anim
