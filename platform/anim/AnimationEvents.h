#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace engine {
class SceneObject;
}

namespace engine::anim {

/// Calls the event's method, with its argument, on every component of `object` whose registered
/// type has a method of that name (as designers expect: "the object's OnAttack").
void fireAnimationEvent(SceneObject& object, const AnimationClip::Event& event);

/// Logs one line for each event method of `clip` that no component of `object` has, or whose
/// argument the method cannot take. `checked` collects the methods already looked at, so a method
/// shared by several clips is reported once. Answers true when every event has a receiver.
bool checkAnimationEvents(SceneObject& object, const AnimationClip& clip, std::string_view owner,
                          std::vector<std::string>& checked);

}  // namespace engine::anim
