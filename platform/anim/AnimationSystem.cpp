/*
 * Keeps the lists of animators and clip players and advances the active ones, animators first.
 * Entries can be added or removed during the step, because the events fired there may enable or
 * disable components. The lists do not own their entries, so the destructor clears the back
 * pointers of those still listed.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/World.h"

namespace engine::anim {

template <class T>
void AnimationSystem::addTo(std::vector<T*>& list, T& item) {
    // An item is listed at most once, so it cannot advance twice in a frame.
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.push_back(&item);
}

template <class T>
void AnimationSystem::removeFrom(std::vector<T*>& list, T& item) {
    auto it = std::find(list.begin(), list.end(), &item);
    if (it == list.end()) return;
    // Erasing during the step would move the next entry onto the current index, and the loop would
    // skip it.
    if (m_advancing) {
        *it = nullptr;
        m_holes = true;
    } else {
        list.erase(it);
    }
}

template <class T>
void AnimationSystem::compact(std::vector<T*>& list) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

AnimationSystem::~AnimationSystem() {
    // Without this, an Animator disabled later would call remove on a destroyed service.
    for (Animator* a : m_animators) {
        if (a) a->m_system = nullptr;
    }
    for (ClipPlayer* p : m_players) {
        if (p) p->m_system = nullptr;
    }
}

void AnimationSystem::add(Animator& a) { addTo(m_animators, a); }
void AnimationSystem::remove(Animator& a) { removeFrom(m_animators, a); }
void AnimationSystem::add(ClipPlayer& p) { addTo(m_players, p); }
void AnimationSystem::remove(ClipPlayer& p) { removeFrom(m_players, p); }

std::size_t AnimationSystem::animatorCount() const {
    return static_cast<std::size_t>(std::count_if(m_animators.begin(), m_animators.end(), [](auto* a) { return a; }));
}

std::size_t AnimationSystem::playerCount() const {
    return static_cast<std::size_t>(std::count_if(m_players.begin(), m_players.end(), [](auto* p) { return p; }));
}

void AnimationSystem::onLateUpdate(World& world) {
    const float dt = world.time().deltaTime;
    m_advancing = true;
    // Counts taken first: what events enable now starts moving next frame.
    const std::size_t animators = m_animators.size();
    for (std::size_t i = 0; i < animators; ++i) {
        // The entry is read again at each index, since an earlier event may have set it to null.
        if (Animator* a = m_animators[i]; a && a->isActiveAndEnabled()) a->advance(dt);
    }
    // This count is taken after the animators have run, so a clip player added by an animator's
    // event still advances in this frame.
    const std::size_t players = m_players.size();
    for (std::size_t i = 0; i < players; ++i) {
        if (ClipPlayer* p = m_players[i]; p && p->isActiveAndEnabled()) p->advance(dt);
    }
    m_advancing = false;
    if (m_holes) {
        compact(m_animators);
        compact(m_players);
        m_holes = false;
    }
}

void AnimationSystem::addCensus(CensusFigures& out) const {
    // Entries of removed ones are null until the next compaction.
    auto live = [](const auto& list) {
        return list.size() - static_cast<std::size_t>(std::count(list.begin(), list.end(), nullptr));
    };
    out.push_back({"animators", live(m_animators)});
    out.push_back({"clip players", live(m_players)});
}

}  // namespace engine::anim
