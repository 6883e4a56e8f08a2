#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Registry.h"

namespace engine::anim {

class AnimationSystem;

/// Runs an animator controller on its object: named bool and trigger parameters drive transitions
/// between states, each state's clip poses the object's parts, and clip events call methods on the
/// object's components. Advanced by the AnimationSystem service after the frame's late updates.
///
/// Enabling the component (or activating its object) starts over in the default state with the
/// parameters' defaults. Names that the controller does not have are logged once each and ignored.
class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;  ///< {"asset": "anim/Name"}
    float speed = 1.f;                               ///< playback rate of every state

    static void describe(Describe<Animator>& d);

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    /// True while the trigger is set (not yet consumed by a transition).
    bool isTriggerSet(std::string_view name) const;
    /// Jumps to a state at its start.
    void play(std::string_view state);

    /// The current state's name; empty without a controller.
    const std::string& currentStateName() const;
    bool isInState(std::string_view state) const { return currentStateName() == state; }
    /// Time in the current state divided by its clip length (grows past 1 for looping clips).
    float normalizedTime() const;

    /// One animation step of `dt` scaled seconds: time, transition, pose, then events.
    void advance(float dt);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class AnimationSystem;

    void bindController();
    void restart();
    void rebind();
    void enter(int state);
    int parameter(std::string_view name, AnimatorController::ParameterType type, const char* use) const;
    int pickTransition(double fromNormalized, double toNormalized) const;
    void logOnce(const std::string& key, const std::string& line) const;
    std::string owner() const;

    AnimationSystem* m_system = nullptr;
    std::shared_ptr<AnimatorController> m_bound;  // the controller the state below belongs to
    std::vector<char> m_values;                   // per parameter: bool value or trigger set
    int m_state = -1;
    double m_time = 0.0;        // scaled seconds in the current state
    bool m_justEntered = true;  // events at time 0 fire on the first step in a state
    struct Binding {
        const AnimationClip* clip;
        std::vector<Ref<SceneObject>> targets;
    };
    std::vector<Binding> m_bindings;  // one per distinct clip
    std::vector<int> m_stateBinding;  // per state: index into m_bindings, or -1
    std::vector<const AnimationClip::Event*> m_firing;
    // The ease of a transition with a duration: where the new state's parts were when it began.
    struct Held {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    std::vector<Held> m_easeFrom;  // per target of the new state's binding; capacity kept from binding
    double m_easeTime = 0.0;
    double m_easeLength = 0.0;  // 0: no ease running
    void startEase(int state, float duration);
    void ease(const Binding& b, double dt);
    mutable std::vector<std::string> m_logged;
};

}  // namespace engine::anim
