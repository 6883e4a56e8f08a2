/*
 * Plays one clip of a set at a time on the component's object and fires the clip's events. play()
 * picks a clip and rewinds the clock; advance() moves the clock, poses the bound parts and then
 * calls the events. The public clips pointer may be changed from outside, so both methods first
 * compare it with m_bound and rebuild the per-clip state when it differs. Enabling joins the
 * world's AnimationSystem and disabling leaves it.
 */
#include "platform/anim/ClipPlayer.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/anim/AnimationEvents.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/ClipSet.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace engine::anim {

void ClipPlayer::describe(Describe<ClipPlayer>& d) {
    d.field("clips", &ClipPlayer::clips)
        .field("playOnEnable", &ClipPlayer::playOnEnable)
        .field("loop", &ClipPlayer::loop)
        .field("speed", &ClipPlayer::speed)
        .method("play", &ClipPlayer::play)
        .method("stop", &ClipPlayer::stop);
}

// The key, not the text, decides what counts as a repeat: a missing clip uses its own name, the
// other messages use fixed keys.
void ClipPlayer::logOnce(std::string_view key, const std::string& line) {
    if (std::find(m_logged.begin(), m_logged.end(), key) != m_logged.end()) return;
    m_logged.emplace_back(key);
    log(line);
}

// Drops what belonged to the old set. Targets are indexed like the set's clips, so they are
// resized together with m_bound; a null set leaves both lists empty.
void ClipPlayer::bindSet() {
    m_bound = clips;
    m_clip = -1;
    m_playing = false;
    const std::size_t n = m_bound ? m_bound->clips.size() : 0;
    m_targets.assign(n, {});
    m_isBound.assign(n, 0);
}

void ClipPlayer::onEnable() {
    m_system = world().service<AnimationSystem>();
    if (!m_system) {
        logOnce("#service", fmt::format("ClipPlayer on '{}' will not play: the world has no animation service (add "
                                        "engine::anim::AnimationSystem)",
                                        object().path()));
    } else {
        m_system->add(*this);
    }
    // If the same clip was still playing when the component was disabled, play() leaves its time
    // alone and it goes on from there.
    if (!playOnEnable.empty()) play(playOnEnable);
}

void ClipPlayer::onDisable() {
    if (m_system) m_system->remove(*this);
    m_system = nullptr;
}

bool ClipPlayer::play(std::string_view name) {
    if (clips != m_bound) bindSet();
    if (!m_bound) {
        logOnce("#clips", fmt::format("ClipPlayer on '{}' has no clip set, so play(\"{}\") is ignored; set its clips "
                                      "to {{\"asset\": \"anim/Name\"}}",
                                      object().path(), name));
        return false;
    }
    const int i = m_bound->find(name);
    if (i < 0) {
        logOnce(name, fmt::format("ClipPlayer on '{}': {} has no clip '{}'", object().path(), m_bound->source, name));
        return false;
    }
    if (i == m_clip && m_playing) return true;
    if (!m_isBound[static_cast<std::size_t>(i)]) {
        const AnimationClip& clip = m_bound->clips[static_cast<std::size_t>(i)];
        const std::string owner = fmt::format("ClipPlayer on '{}'", object().path());
        clip.bind(object(), m_targets[static_cast<std::size_t>(i)], owner);
        std::vector<std::string> checked;
        checkAnimationEvents(object(), clip, owner, checked);
        m_isBound[static_cast<std::size_t>(i)] = 1;
    }
    m_clip = i;
    m_playing = true;
    m_time = 0.0;
    m_justStarted = true;
    return true;
}

void ClipPlayer::stop() { m_playing = false; }

bool ClipPlayer::isPlaying(std::string_view name) const { return isPlaying() && currentClip() == name; }

const std::string& ClipPlayer::currentClip() const {
    static const std::string none;
    if (!m_bound || m_clip < 0) return none;
    return m_bound->clips[static_cast<std::size_t>(m_clip)].name;
}

float ClipPlayer::clipTime() const {
    if (!m_bound || m_clip < 0) return 0.f;
    return m_bound->clips[static_cast<std::size_t>(m_clip)].clipTime(m_time, loop);
}

void ClipPlayer::advance(float dt) {
    if (clips != m_bound) bindSet();
    if (!m_playing || m_clip < 0) return;
    // An event callback may switch to another set, which replaces m_bound; this copy keeps the
    // clip and the event pointers in m_firing alive until the loop ends.
    const std::shared_ptr<ClipSet> keep = m_bound;
    const AnimationClip& clip = keep->clips[static_cast<std::size_t>(m_clip)];
    // Starting just below zero puts an event at time 0 inside the first step.
    const double before = m_justStarted ? -1e-9 : m_time;
    // A negative speed holds the clip still instead of running it backwards; dt 0.02 at speed 1.5
    // adds 0.03 seconds.
    m_time += std::max(0.0, static_cast<double>(dt) * speed);
    m_justStarted = false;
    m_firing.clear();
    clip.eventsBetween(before, m_time, loop, m_firing);
    clip.apply(m_targets[static_cast<std::size_t>(m_clip)], clip.clipTime(m_time, loop));
    // Cleared before the events fire, so a callback on the last step can call play() and start the
    // same clip again.
    if (!loop && m_time >= clip.length) m_playing = false;
    // NOLINTNEXTLINE(modernize-loop-convert): callbacks may append, and an index survives reallocation
    for (std::size_t i = 0; i < m_firing.size(); ++i) fireAnimationEvent(object(), *m_firing[i]);
}

}  // namespace engine::anim
