#pragma once

#include <span>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Registry.h"

namespace engine::minimap {

/// Puts its object on the minimap as a coloured dot while `active` is set and the object is active.
/// Enemies carry one and `hide()` it when they die.
class MinimapMarker : public Component {
public:
    bool active = true;
    Color color{0.95f, 0.2f, 0.15f, 1.f};
    float size = 10.f;  ///< dot size in canvas units

    static void describe(Describe<MinimapMarker>& d);

    /// Takes the marker off the map for good (until `show`).
    void hide() { active = false; }
    void show() { active = true; }
    bool shown() const { return active && isActiveAndEnabled(); }

    /// Every enabled marker of every world, in enabling order.
    static std::span<MinimapMarker* const> all();

    void onEnable() override;
    void onDisable() override;
    ~MinimapMarker() override;

private:
    bool m_listed = false;
};

}  // namespace engine::minimap
