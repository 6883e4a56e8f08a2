#pragma once

#include <vector>

#include "platform/core/Service.h"

namespace engine::anim {

class Animator;
class ClipPlayer;

/// Advances every enabled Animator and ClipPlayer once per frame by the scaled frame time, after
/// all components' onLateUpdate, so poses and animation events reflect everything game code did
/// in the frame. Events fire during this step.
class AnimationSystem : public Service {
public:
    AnimationSystem() = default;
    /// Components that outlive the service (the world drops services before objects) forget it.
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void onLateUpdate(World& world) override;
    /// Census: "animators", "clip players".
    void addCensus(CensusFigures& out) const override;

    void add(Animator& animator);
    void remove(Animator& animator);
    void add(ClipPlayer& player);
    void remove(ClipPlayer& player);

    std::size_t animatorCount() const;
    std::size_t playerCount() const;

private:
    template <class T>
    void addTo(std::vector<T*>& list, T& item);
    template <class T>
    void removeFrom(std::vector<T*>& list, T& item);
    template <class T>
    static void compact(std::vector<T*>& list);

    std::vector<Animator*> m_animators;
    std::vector<ClipPlayer*> m_players;
    bool m_advancing = false;  // removals during the step leave holes, closed afterwards
    bool m_holes = false;
};

}  // namespace engine::anim
