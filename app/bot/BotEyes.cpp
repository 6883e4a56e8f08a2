#include "app/bot/BotEyes.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/packages/minimap/MinimapController.h"
#include "platform/packages/minimap/MinimapMarker.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace app {
namespace {

constexpr double kReaction = 0.25;        // a person takes in what the screen shows this late
constexpr double kReactionSpread = 0.05;  // give or take, moment to moment
constexpr double kMemory = 6.0;           // an enemy gone out of sight is remembered this long
constexpr float kSightRange = 120.f;      // further away an enemy is too small on a phone's screen to notice
constexpr float kChest = 1.f;             // a person looks at an enemy's body, not its feet
constexpr int kRayHits = 16;

// Whether the buildings and props (static colliders) leave the line from the camera to `p` open.
// Moving bodies (other enemies, traffic, the player) hide too little of an enemy to count.
bool clearView(const engine::Vec3& eye, const engine::Vec3& p) {
    const engine::Vec3 d = p - eye;
    const float length = glm::length(d);
    if (length < 1e-3f) return true;
    std::array<engine::physics::RaycastHit, kRayHits> hits{};
    const int n = engine::physics::Physics::raycastAll(eye, d / length, hits, length - 0.5f);
    for (int i = 0; i < n; ++i) {
        const engine::physics::RaycastHit& h = hits[static_cast<std::size_t>(i)];
        if (h.collider && !h.collider->isTrigger && !h.rigidbody) return false;
    }
    return true;
}

}  // namespace

BotEyes::BotEyes(bool human, std::uint64_t seed) : m_human(human), m_random(seed * 2654435761u + 17u) {
    m_frames.resize(m_human ? kFrames : 1);
    m_found.reserve(kMaxSeen);
    m_delay = kReaction;
}

void BotEyes::forget() {
    for (Frame& f : m_frames) f.at = -1.0, f.count = 0;
    for (Memory& m : m_memory) m = Memory{};
    m_newest = -1;
}

bool BotEyes::inSight(const engine::Vec3& p) const {
    // On the screen: in front of the camera, inside its picture, near enough to make out and not behind
    // a building.
    if (const engine::render::Camera* cam = engine::render::Camera::main()) {
        const engine::Vec3 s = cam->worldToScreen(p + engine::Vec3(0.f, kChest, 0.f));
        const engine::Vec4 r = cam->pixelRect();
        const bool inPicture =
            s.z > 0.f && s.z < kSightRange && s.x >= r.x && s.x <= r.x + r.z && s.y >= r.y && s.y <= r.y + r.w;
        if (inPicture && clearView(cam->transform().position(), p + engine::Vec3(0.f, kChest, 0.f))) return true;
    }
    // A dot on the minimap: within the square the map shows around the player, turned with its heading.
    const engine::minimap::MinimapController* map = m_map.get();
    const auto* rect = map ? map->object().getComponent<engine::ui::RectTransform>() : nullptr;
    if (!map || !map->target || !rect || map->range <= 0.f) return false;
    const engine::Transform& t = map->target->transform();
    const engine::Vec3 d = p - t.position();
    const float yaw = map->rotateWithTarget ? glm::radians(t.eulerAngles().y) : 0.f;
    const float c = std::cos(yaw), s = std::sin(yaw);
    const engine::Vec2 half = rect->size() * 0.5f;
    const float scale = std::min(half.x, half.y) / map->range;
    const engine::Vec2 local{(d.x * c - d.z * s) * scale, (d.x * s + d.z * c) * scale};
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y;
}

void BotEyes::remember(const Sighting& s, double at) {
    Memory* slot = nullptr;
    for (Memory& m : m_memory) {
        if (m.enemy == s.enemy) {
            slot = &m;
            break;
        }
        if (!slot || m.at < slot->at) slot = &m;  // else the oldest memory gives way
    }
    *slot = Memory{s.enemy, s.position, at};
}

void BotEyes::look(engine::World& world, double now, std::vector<Sighting>& out) {
    out.clear();
    m_found.clear();
    world.findAllWithTag("Enemy", m_found);
    // The enemies the minimap marks (traffic carries the tag too but no marker), where they are now.
    m_newest = (m_newest + 1) % static_cast<int>(m_frames.size());
    Frame& frame = m_frames[static_cast<std::size_t>(m_newest)];
    frame.at = now;
    frame.count = 0;
    if (m_human && !m_map)
        m_map =
            engine::Ref<engine::minimap::MinimapController>(world.findComponent<engine::minimap::MinimapController>());
    for (const engine::SceneObject* e : m_found) {
        const auto* marker = e->getComponent<engine::minimap::MinimapMarker>();
        if (!marker || !marker->shown() || frame.count == kMaxSeen) continue;
        const engine::Vec3 p = e->transform().position();
        if (m_human && !inSight(p)) continue;
        frame.seen[static_cast<std::size_t>(frame.count++)] = Sighting{e, p};
    }
    if (!m_human) {
        out.insert(out.end(), frame.seen.begin(), frame.seen.begin() + frame.count);
        return;
    }

    // What a person knows now is what the screen showed a reaction time ago: the newest moment that old.
    m_delay = std::clamp(m_delay + static_cast<double>(m_random.range(-0.01f, 0.01f)), kReaction - kReactionSpread,
                         kReaction + kReactionSpread);
    const Frame* seen = nullptr;
    for (int i = 0; i < static_cast<int>(m_frames.size()); ++i) {
        const Frame& f = m_frames[static_cast<std::size_t>((m_newest - i + kFrames) % kFrames)];
        if (f.at < 0.0 || f.at > now + 1e-9) break;
        if (now - f.at >= m_delay) {
            seen = &f;
            break;
        }
    }
    if (!seen) return;
    for (int i = 0; i < seen->count; ++i) {
        out.push_back(seen->seen[static_cast<std::size_t>(i)]);
        remember(seen->seen[static_cast<std::size_t>(i)], seen->at);
    }
    // Enemies seen a little while ago and out of sight since: a person looks for them where they were.
    // One that is gone (killed, taken off the map) is forgotten, as its dot and its count on the HUD tell.
    for (Memory& m : m_memory) {
        if (!m.enemy) continue;
        const bool marked = std::any_of(m_found.begin(), m_found.end(), [&](const engine::SceneObject* e) {
            const auto* marker = e == m.enemy ? e->getComponent<engine::minimap::MinimapMarker>() : nullptr;
            return marker && marker->shown();
        });
        if (!marked || now - m.at > kMemory) {
            m = Memory{};
            continue;
        }
        const bool inView = std::any_of(out.begin(), out.end(), [&](const Sighting& s) { return s.enemy == m.enemy; });
        if (!inView) out.push_back(Sighting{m.enemy, m.position});
    }
}

}  // namespace app
