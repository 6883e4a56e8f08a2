#pragma once

#include <span>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace engine {
template <class T>
class Describe;
}

namespace engine::render {

/// The sun: a directional light shining along its object's forward (+Z) axis. One light is used,
/// the first one enabled; further lights are ignored.
class Light : public Component {
public:
    Color color{1.f, 0.96f, 0.88f, 1.f};
    float intensity = 1.f;

    static void describe(Describe<Light>& d);
    /// The light of the current world that the renderer uses; null when none is enabled.
    static Light* active();

    /// The direction the light travels, in world space (unit length).
    Vec3 direction() const;

    void onEnable() override;
    void onDisable() override;
    ~Light() override;

private:
    bool m_listed = false;
};

}  // namespace engine::render
