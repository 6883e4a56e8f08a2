/*
 * Delivers clip events to an object's components and checks beforehand that they can be delivered.
 * Both functions look the method up by name in the registry. fireAnimationEvent calls each
 * component that has it and passes over the others silently, so checkAnimationEvents is where a
 * missing receiver or unsuitable argument gets logged.
 */
#include "platform/anim/AnimationEvents.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"

namespace engine::anim {
namespace {

ArgKind kindOf(const Arg& a) {
    if (std::holds_alternative<bool>(a)) return ArgKind::Bool;
    if (std::holds_alternative<int>(a)) return ArgKind::Int;
    if (std::holds_alternative<float>(a)) return ArgKind::Float;
    if (std::holds_alternative<std::string>(a)) return ArgKind::Text;
    return ArgKind::None;
}

}  // namespace

void fireAnimationEvent(SceneObject& object, const AnimationClip::Event& event) {
    // Index loop over a count taken first: a receiver may add components to the object.
    const std::size_t count = object.components().size();
    // The size is read again on each pass because a receiver may also remove components: with a
    // count of 3 and one removed by the first call, the loop stops before index 2.
    for (std::size_t i = 0; i < count && i < object.components().size(); ++i) {
        Component& c = *object.components()[i];
        if (registry().findMethod(c, event.method)) registry().call(c, event.method, event.arg);
    }
}

bool checkAnimationEvents(SceneObject& object, const AnimationClip& clip, std::string_view owner,
                          std::vector<std::string>& checked) {
    bool ok = true;
    for (const AnimationClip::Event& e : clip.events) {
        // The name is recorded before the lookup, so a failed method is also skipped when a later
        // clip uses it.
        if (std::find(checked.begin(), checked.end(), e.method) != checked.end()) continue;
        checked.push_back(e.method);
        const MethodInfo* found = nullptr;
        for (const auto& c : object.components()) {
            // The first component with the method decides which argument kind the event is checked
            // against.
            if ((found = registry().findMethod(*c, e.method))) break;
        }
        if (!found) {
            logf(
                "{}: no component of '{}' has the method '{}' that clip '{}' calls; register it in a component's "
                "describe() or remove the event",
                owner, object.path(), e.method, clip.name);
            ok = false;
            continue;
        }
        Arg converted;
        if (!convertArg(e.arg, found->arg, converted)) {
            logf("{}: the event of clip '{}' at {} s passes {} to '{}', which takes {}", owner, clip.name, e.time,
                 argKindName(kindOf(e.arg)), e.method, argKindName(found->arg));
            ok = false;
        }
    }
    return ok;
}

}  // namespace engine::anim
