/*
 * Runs a controller's state machine for one object, posing its parts and sending clip events.
 * Binding turns the controller's clips into target lists and sizes the parameter values; advance
 * then moves time, picks a transition, applies the pose and fires events. The state index, values
 * and bindings all belong to m_bound, while the public controller field can be replaced at any
 * moment. Methods therefore compare the two before using an index, and the non-const ones rebind
 * on a difference, which also restarts in the default state.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/anim/AnimationEvents.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace engine::anim {
namespace {

// Play time "just before 0": events and exit points at time 0 count as crossed on a state's first step.
constexpr double kBeforeStart = -1e-9;

}  // namespace

void Animator::describe(Describe<Animator>& d) {
    d.field("controller", &Animator::controller)
        .field("speed", &Animator::speed)
        .method("setTrigger", &Animator::setTrigger)
        .method("resetTrigger", &Animator::resetTrigger)
        .method("play", &Animator::play);
}

std::string Animator::owner() const { return fmt::format("Animator on '{}'", object().path()); }

// The key, not the text, decides whether a line was logged before. Keys starting with '#' stand
// for problems that concern no particular name; the others are the parameter or state name that
// was asked for.
void Animator::logOnce(const std::string& key, const std::string& line) const {
    if (std::find(m_logged.begin(), m_logged.end(), key) != m_logged.end()) return;
    m_logged.push_back(key);
    log(line);
}

// Rebuilds what depends on the controller and leaves no current state, so restart has to follow
// before advance does anything. With a null controller it stops after clearing, and m_state stays
// -1.
void Animator::bindController() {
    m_bound = controller;
    m_bindings.clear();
    m_stateBinding.clear();
    m_state = -1;
    if (!m_bound) return;
    m_values.assign(m_bound->parameters.size(), 0);
    // Shared by the clips of this controller, so a method used in several of them is checked once
    // per binding.
    std::vector<std::string> checked;
    const std::string who = owner();
    for (const AnimatorController::State& s : m_bound->states) {
        const AnimationClip* clip = s.clip.get();
        int index = -1;
        // States that share a clip share one binding. With clips A, B, A the state bindings become
        // 0, 1, 0; a state without a clip skips this search and gets -1.
        for (std::size_t i = 0; clip && i < m_bindings.size(); ++i) {
            if (m_bindings[i].clip == clip) index = static_cast<int>(i);
        }
        if (clip && index < 0) {
            Binding b{clip, {}};
            clip->bind(object(), b.targets, who);
            checkAnimationEvents(object(), *clip, who, checked);
            m_bindings.push_back(std::move(b));
            index = static_cast<int>(m_bindings.size()) - 1;
        }
        m_stateBinding.push_back(index);
    }
    std::size_t most = 0;
    for (const Binding& b : m_bindings) most = std::max(most, b.targets.size());
    m_easeFrom.reserve(most);  // an ease fills it per transition without allocating
}

void Animator::rebind() {
    bindController();
    restart();
}

// Values become the parameters' defaults, so anything set while the component was disabled is lost
// when onEnable calls this.
void Animator::restart() {
    if (!m_bound) return;
    for (std::size_t i = 0; i < m_values.size(); ++i) m_values[i] = m_bound->parameters[i].defaultValue ? 1 : 0;
    enter(m_bound->defaultState);
}

// Also cancels a running ease, which is why startEase must come after this call and not before it.
// Entering the current state again starts it from time 0.
void Animator::enter(int state) {
    m_state = state;
    m_time = 0.0;
    m_justEntered = true;
    m_easeLength = 0.0;
}

// Records the parts as they stand now, so it must run before the new state's clip is applied. A
// duration of 0, or a state without a clip, starts no ease and the change is a cut.
void Animator::startEase(int state, float duration) {
    const int binding = m_stateBinding[static_cast<std::size_t>(state)];
    if (duration <= 0.f || binding < 0) return;
    m_easeFrom.clear();
    for (const Ref<SceneObject>& target : m_bindings[static_cast<std::size_t>(binding)].targets) {
        const SceneObject* o = target.get();
        if (!o) {
            // A target that is gone still takes a slot, because ease pairs the held poses with the
            // targets by index.
            m_easeFrom.push_back({Vec3(0.f), kIdentity, Vec3(1.f)});
            continue;
        }
        const Transform& t = o->transform();
        m_easeFrom.push_back({t.localPosition(), t.localRotation(), t.localScale()});
    }
    m_easeTime = 0.0;
    m_easeLength = duration;
}

// Blends from the held pose towards the pose that advance has just applied, writing the result to
// the same transforms. With a length of 0.5 s and 0.1 s elapsed, w is 0.2, so a part held at x = 0
// whose clip says 10 is placed at 2.
void Animator::ease(const Binding& b, double dt) {
    if (m_easeLength <= 0.0) return;
    m_easeTime += dt;
    const float w = static_cast<float>(std::min(1.0, m_easeTime / m_easeLength));
    const std::size_t n = std::min(b.targets.size(), m_easeFrom.size());
    for (std::size_t i = 0; i < n; ++i) {
        SceneObject* o = b.targets[i].get();
        if (!o) continue;
        Transform& t = o->transform();
        const Held& from = m_easeFrom[i];
        t.setLocalPosition(glm::mix(from.position, t.localPosition(), w));
        t.setLocalRotation(slerp(from.rotation, t.localRotation(), w));
        t.setLocalScale(glm::mix(from.scale, t.localScale(), w));
    }
    // At full weight the clip's pose stands alone, and a length of 0 makes later calls return at
    // once.
    if (w >= 1.f) m_easeLength = 0.0;
}

void Animator::onCreate() {
    if (controller) bindController();
}

// The world's service drives advance, so without it the component stays in its first state and
// logs why. The controller may have been assigned or replaced since onCreate, hence the second
// chance to bind before restarting.
void Animator::onEnable() {
    m_system = world().service<AnimationSystem>();
    if (!m_system) {
        logOnce("#service", fmt::format("{} will not play: the world has no animation service (add "
                                        "engine::anim::AnimationSystem)",
                                        owner()));
    } else {
        m_system->add(*this);
    }
    if (controller != m_bound) bindController();
    restart();
}

void Animator::onDisable() {
    if (m_system) m_system->remove(*this);
    m_system = nullptr;
}

// Answers the index of a parameter with the given name and type, or -1, which callers treat as "do
// nothing" or false. The use text names the calling method in the log line.
int Animator::parameter(std::string_view name, AnimatorController::ParameterType type, const char* use) const {
    const AnimatorController* c = m_bound.get();
    if (!c) {
        if (std::find(m_logged.begin(), m_logged.end(), "#controller") == m_logged.end()) {
            logOnce("#controller", fmt::format("{} has no controller, so {}(\"{}\") is ignored; set its controller "
                                               "to {{\"asset\": \"anim/Name\"}}",
                                               owner(), use, name));
        }
        return -1;
    }
    const int i = c->parameterIndex(name);
    if (i >= 0 && c->parameters[static_cast<std::size_t>(i)].type == type) return i;
    // Checked before the message is built, so code that asks for a wrong name each frame does not
    // format a string each time.
    if (std::find(m_logged.begin(), m_logged.end(), name) != m_logged.end()) return -1;
    if (i < 0) {
        logOnce(std::string(name),
                fmt::format("{}: {} has no parameter '{}'; {} is ignored", owner(), c->source, name, use));
    } else {
        logOnce(std::string(name),
                fmt::format("{}: '{}' in {} is a {}; {} is ignored", owner(), name, c->source,
                            type == AnimatorController::ParameterType::Bool ? "trigger" : "bool", use));
    }
    return -1;
}

// The rebind comes first because it resets the values; done afterwards, it would wipe the one just
// set. setTrigger and resetTrigger follow the same order.
void Animator::setBool(std::string_view name, bool value) {
    if (controller != m_bound) rebind();
    const int i = parameter(name, AnimatorController::ParameterType::Bool, "setBool");
    if (i >= 0) m_values[static_cast<std::size_t>(i)] = value ? 1 : 0;
}

// Being const it cannot rebind, so with an unbound controller it reads the asset itself.
bool Animator::getBool(std::string_view name) const {
    if (controller != m_bound) {
        // Not bound yet (the object was never active): answer the default.
        const int i = controller ? controller->parameterIndex(name) : -1;
        return i >= 0 && controller->parameters[static_cast<std::size_t>(i)].defaultValue;
    }
    const int i = parameter(name, AnimatorController::ParameterType::Bool, "getBool");
    return i >= 0 && m_values[static_cast<std::size_t>(i)] != 0;
}

void Animator::setTrigger(std::string_view name) {
    if (controller != m_bound) rebind();
    const int i = parameter(name, AnimatorController::ParameterType::Trigger, "setTrigger");
    if (i >= 0) m_values[static_cast<std::size_t>(i)] = 1;
}

void Animator::resetTrigger(std::string_view name) {
    if (controller != m_bound) rebind();
    const int i = parameter(name, AnimatorController::ParameterType::Trigger, "resetTrigger");
    if (i >= 0) m_values[static_cast<std::size_t>(i)] = 0;
}

// Unlike getBool this logs nothing: an unknown name, a bool or an unbound controller simply gives
// false.
bool Animator::isTriggerSet(std::string_view name) const {
    if (controller != m_bound || !m_bound) return false;
    const int i = m_bound->parameterIndex(name);
    return i >= 0 &&
           m_bound->parameters[static_cast<std::size_t>(i)].type == AnimatorController::ParameterType::Trigger &&
           m_values[static_cast<std::size_t>(i)] != 0;
}

// Enters the state without looking at transitions or conditions and without an ease. The parts
// take the new pose in the next advance, not during this call.
void Animator::play(std::string_view state) {
    if (controller != m_bound) rebind();
    if (!m_bound) {
        logOnce("#controller", fmt::format("{} has no controller, so play(\"{}\") is ignored", owner(), state));
        return;
    }
    const int i = m_bound->stateIndex(state);
    if (i < 0) {
        logOnce(std::string(state),
                fmt::format("{}: {} has no state '{}'; play is ignored", owner(), m_bound->source, state));
        return;
    }
    enter(i);
}

const std::string& Animator::currentStateName() const {
    // Static, so that the returned reference stays valid when there is no state to name.
    static const std::string none;
    if (!m_bound || m_state < 0) return none;
    return m_bound->states[static_cast<std::size_t>(m_state)].name;
}

float Animator::normalizedTime() const {
    if (!m_bound || m_state < 0) return 0.f;
    const AnimationClip* clip = m_bound->states[static_cast<std::size_t>(m_state)].clip.get();
    // A state without a clip counts as one second long: after 1.5 s it answers 1.5, as does a 2 s
    // clip after 3 s.
    return static_cast<float>(m_time / (clip ? clip->length : 1.0));
}

// Answers the index of the first transition that may be taken in a step from fromN to toN, or -1.
// Both times are in clip lengths. Within a pass, list order is priority.
int Animator::pickTransition(double fromN, double toN) const {
    const AnimatorController& c = *m_bound;
    const AnimationClip* clip = c.states[static_cast<std::size_t>(m_state)].clip.get();
    const bool looping = clip && clip->loop;
    // Transitions from any state take precedence over the current state's own.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < c.transitions.size(); ++i) {
            const AnimatorController::Transition& t = c.transitions[i];
            if (pass == 0 ? t.from != AnimatorController::kAnyState : t.from != m_state) continue;
            // Without this, a transition from any state whose bool stays true would restart its
            // own target on each step.
            if (pass == 0 && t.to == m_state && !t.canTransitionToSelf) continue;
            // Conditions are joined with "and"; a transition without conditions passes and depends
            // on its exit time alone, if it has one.
            bool holds = true;
            for (const AnimatorController::Condition& cond : t.conditions) {
                holds = holds && (m_values[static_cast<std::size_t>(cond.parameter)] != 0) == cond.equals;
            }
            if (!holds) continue;
            if (t.hasExitTime) {
                const double e = t.exitTime;
                // For a looping clip an exit time below 1 is a point passed once per loop: with e
                // = 0.25, a step from 1.2 to 1.3 gives floors 0 and 1, so it is reached, while 1.3
                // to 1.4 gives 1 and 1. From 1 upwards, or without looping, it is a threshold that
                // stays reached.
                const bool reached = (!looping || e >= 1.0)
                                         ? toN >= e
                                         : std::floor(toN - e) > std::floor(fromN - e) && std::floor(toN - e) >= 0.0;
                if (!reached) continue;
            }
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Animator::advance(float dt) {
    if (controller != m_bound) rebind();
    if (!m_bound || m_state < 0) return;
    const std::shared_ptr<AnimatorController> keep = m_bound;  // events may swap the controller
    const AnimatorController::State& state = keep->states[static_cast<std::size_t>(m_state)];
    const AnimationClip* clip = state.clip.get();
    const double length = clip ? clip->length : 1.0;
    const bool looping = clip && clip->loop;

    const double before = m_justEntered ? kBeforeStart : m_time;
    // A negative speed holds the state still instead of playing it backwards.
    m_time += std::max(0.0, static_cast<double>(dt) * speed * state.speed);
    m_justEntered = false;
    m_firing.clear();
    // Collected before the transition is picked, because enter resets m_time. Events of the old
    // state crossed in this step still fire even when the step leaves it.
    if (clip) clip->eventsBetween(before, m_time, looping, m_firing);

    const int t = pickTransition(before / length, m_time / length);
    if (t >= 0) {
        const AnimatorController::Transition& tr = keep->transitions[static_cast<std::size_t>(t)];
        // Just the triggers of the transition taken are consumed; others stay set for a later
        // step.
        for (const AnimatorController::Condition& cond : tr.conditions) {
            if (keep->parameters[static_cast<std::size_t>(cond.parameter)].type ==
                AnimatorController::ParameterType::Trigger) {
                m_values[static_cast<std::size_t>(cond.parameter)] = 0;
            }
        }
        enter(tr.to);
        startEase(tr.to, tr.duration);
    }

    // Read again because the transition may have changed m_state. In a state without a clip the
    // parts are left as they are.
    const int binding = m_stateBinding[static_cast<std::size_t>(m_state)];
    if (binding >= 0) {
        const Binding& b = m_bindings[static_cast<std::size_t>(binding)];
        const AnimationClip* now = keep->states[static_cast<std::size_t>(m_state)].clip.get();
        b.clip->apply(b.targets, now->clipTime(m_time, now->loop));
        // The frame the ease starts shows where the parts were; it reaches the clip's pose after its
        // duration of this state's own time.
        ease(b, t >= 0 ? 0.0 : std::max(0.0, static_cast<double>(dt) * speed * state.speed));
    }
    // By index: a receiver may call back into this animator.
    // NOLINTNEXTLINE(modernize-loop-convert): callbacks may append, and an index survives reallocation
    for (std::size_t i = 0; i < m_firing.size(); ++i) fireAnimationEvent(object(), *m_firing[i]);
}

}  // namespace engine::anim
