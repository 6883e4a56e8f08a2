#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace engine::anim {

class AnimationSystem;
struct ClipSet;

/// Plays named clips of a clip set on its object, one at a time ("walk", "idle"), without a state
/// machine. Asking for the clip that is already playing keeps it going, so game code may call
/// play() every frame. Advanced by the AnimationSystem service; clip events fire as with Animator.
class ClipPlayer : public Component {
public:
    std::shared_ptr<ClipSet> clips;  ///< {"asset": "anim/Name"}
    std::string playOnEnable;        ///< clip started when the component is enabled; empty: none
    bool loop = true;                ///< clips start over at their end; clear to hold the last pose
    float speed = 1.f;

    static void describe(Describe<ClipPlayer>& d);

    /// Starts `name` from its beginning unless it is the clip playing now. False (logged once per
    /// name) when the set has no such clip.
    bool play(std::string_view name);
    void stop();
    bool isPlaying() const { return m_clip >= 0 && m_playing; }
    bool isPlaying(std::string_view name) const;
    /// Name of the clip playing (or last played); empty when none.
    const std::string& currentClip() const;
    /// Seconds into the current clip's pass.
    float clipTime() const;

    void advance(float dt);

    void onEnable() override;
    void onDisable() override;

private:
    friend class AnimationSystem;

    void bindSet();
    void logOnce(std::string_view key, const std::string& line);

    AnimationSystem* m_system = nullptr;
    std::shared_ptr<ClipSet> m_bound;
    std::vector<std::vector<Ref<SceneObject>>> m_targets;  // per clip of the set, bound on first play
    std::vector<char> m_isBound;
    int m_clip = -1;
    bool m_playing = false;
    double m_time = 0.0;
    bool m_justStarted = false;
    std::vector<const AnimationClip::Event*> m_firing;
    std::vector<std::string> m_logged;
};

}  // namespace engine::anim
