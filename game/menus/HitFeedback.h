#pragma once

#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine {
class SceneObject;
}
namespace engine::character {
class Health;
}
namespace engine::render {
class MeshRenderer;
}
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace game {

/// What a player sees when blows land (on the HUD). When the player's attack hurts an enemy (damage
/// to a body tagged "Enemy"): `hitMarker` shows over it for `markerSeconds`, the enemy's body flashes
/// for `flashSeconds`, and `enemyBar` stands over it showing its health (`enemyBarFill`) while it is
/// being fought, `barSeconds` after the last hit, hidden once it is dead or the time is up. When the
/// player is hurt (damage to the active form, tagged "Player"): the `damageEdges` of the screen flash
/// red for `edgeSeconds` and `damageHint` sits at the screen's edge toward where the blow came from.
class HitFeedback : public engine::Component {
public:
    engine::Ref<engine::ui::RectTransform> hitMarker;
    engine::Ref<engine::ui::RectTransform> enemyBar;
    engine::Ref<engine::ui::Image> enemyBarFill;
    std::vector<engine::Ref<engine::ui::Image>> damageEdges;
    engine::Ref<engine::ui::RectTransform> damageHint;
    float markerSeconds = 0.18f;
    float flashSeconds = 0.12f;
    float barSeconds = 4.f;
    float edgeSeconds = 0.5f;
    float barHeight = 2.6f;  ///< metres above the enemy's feet where its bar stands
    /// The flash brightens the enemy's renderers by this tint.
    engine::Color flashTint{2.2f, 2.2f, 2.2f, 1.f};

    static void describe(engine::Describe<HitFeedback>& d);

    /// The hit of one landed damage; the class-wide damage event calls it.
    void onDamage(engine::character::Health& hurt);

    ~HitFeedback() override;
    void onEnable() override;
    void onDisable() override;
    void onLateUpdate() override;

    /// For tests and the report: the body whose bar shows, or null.
    engine::SceneObject* fought() const { return m_fought.get(); }
    bool markerShown() const;
    bool edgesShown() const;

private:
    static constexpr std::size_t kMaxFlashes = 8;
    static constexpr std::size_t kMaxParts = 24;
    struct Flash {
        engine::Ref<engine::SceneObject> body;
        double until = 0.0;
        std::array<engine::Ref<engine::render::MeshRenderer>, kMaxParts> parts{};
        std::array<engine::Color, kMaxParts> tints{};
        std::size_t count = 0;
    };

    void startFlash(engine::SceneObject& body, double now);
    static void endFlash(Flash& flash);
    void place(engine::ui::RectTransform& widget, const engine::Vec3& world, bool& inView) const;
    void showEdges(float alpha);
    void placeHint();

    std::array<Flash, kMaxFlashes> m_flashes{};
    engine::Ref<engine::SceneObject> m_fought;
    engine::Ref<engine::SceneObject> m_markedBody;
    engine::Vec3 m_hurtFrom{0.f};
    engine::Vec3 m_hurtAt{0.f};
    double m_markerUntil = -1.0;
    double m_barUntil = -1.0;
    double m_edgeUntil = -1.0;
    bool m_subscribed = false;
};

}  // namespace game
