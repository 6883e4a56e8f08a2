#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"

namespace engine {
class SceneObject;
class World;
namespace minimap {
class MinimapController;
}
}  // namespace engine

namespace app {

/// What the bot's pilot knows of the enemies. Exact eyes see every enemy the minimap marks, where it is
/// now. A person's eyes (`human`) see an enemy only while it is on the screen or a dot on the minimap,
/// take in what they see about a quarter of a second late (the delay varies a little from moment to
/// moment), and remember for a while where an enemy was last seen after it left the screen and the map.
class BotEyes {
public:
    struct Sighting {
        const engine::SceneObject* enemy = nullptr;  ///< for identity only: it may be gone by now
        engine::Vec3 position{0.f};
    };

    explicit BotEyes(bool human = false, std::uint64_t seed = 1);

    /// One look at `now` (real seconds): fills `out` (cleared first) with the enemies known.
    void look(engine::World& world, double now, std::vector<Sighting>& out);
    /// Forgets what was seen (a new level, a restart).
    void forget();
    bool human() const { return m_human; }

private:
    static constexpr int kMaxSeen = 96;     // enemies held per moment; more are not looked at
    static constexpr int kFrames = 64;      // moments kept in the delay line (a second at 60 fps)
    static constexpr int kRemembered = 32;  // enemies remembered after they went out of sight

    struct Frame {
        double at = -1.0;
        int count = 0;
        std::array<Sighting, kMaxSeen> seen{};
    };
    struct Memory {
        const engine::SceneObject* enemy = nullptr;
        engine::Vec3 position{0.f};
        double at = -1.0;
    };

    bool inSight(const engine::Vec3& p) const;
    void remember(const Sighting& s, double at);

    bool m_human = false;
    engine::Random m_random;
    std::vector<Frame> m_frames;  // the delay line, a ring; sized once
    int m_newest = -1;
    double m_delay = 0.25;
    std::array<Memory, kRemembered> m_memory{};
    std::vector<engine::SceneObject*> m_found;  // reused every moment
    engine::Ref<engine::minimap::MinimapController> m_map;
};

}  // namespace app
