#pragma once

#include <span>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/render/Ray.h"

namespace engine {
template <class T>
class Describe;
}

namespace engine::render {

/// What a camera does to its viewport before drawing.
enum class ClearFlags {
    Sky,         ///< the environment's sky gradient (and a fresh depth buffer)
    SolidColor,  ///< `clearColor`
    DepthOnly,   ///< keep the colour of cameras drawn before, draw on top
    Nothing,
};

/// A perspective view of the world. Cameras draw in `depth` order (lowest first), each into its
/// viewport. Projection works headless (no GL) from Screen::width()/height(), so game code can
/// place crosshairs and pick targets in tests.
///
/// Screen coordinates are pixels with the origin at the bottom left of the screen.
class Camera : public Component {
public:
    float fieldOfView = 60.f;  ///< vertical, degrees
    float nearClip = 0.3f;     ///< metres
    float farClip = 1000.f;    ///< metres
    float depth = 0.f;         ///< draw order; higher draws later, on top
    ClearFlags clearFlags = ClearFlags::Sky;
    Color clearColor{0.19f, 0.3f, 0.47f, 1.f};
    /// Normalised viewport: x, y (bottom-left corner) and width, height, each 0..1 of the screen.
    Vec4 viewport{0.f, 0.f, 1.f, 1.f};
    /// Layers drawn: bit n set draws objects on layer n.
    int cullingMask = -1;

    static void describe(Describe<Camera>& d);

    /// The enabled camera of the current world whose object is tagged "MainCamera", else the first
    /// enabled one; null when no camera is enabled.
    static Camera* main();
    /// Every enabled camera of every world, in the order they were enabled.
    static std::span<Camera* const> allEnabled();

    /// World point → (x, y) screen pixels and, in z, the distance in front of the camera along its
    /// view direction (negative behind it).
    Vec3 worldToScreen(const Vec3& worldPoint) const;
    /// Screen pixels (x, y) and a distance in front of the camera (z) → world point.
    Vec3 screenToWorld(const Vec3& screenPoint) const;
    /// The ray from the near plane through a screen point (pixels).
    Ray screenToWorldRay(const Vec2& screenPoint) const;

    /// The viewport in screen pixels: x, y, width, height.
    Vec4 pixelRect() const;
    float aspect() const;
    /// World → camera space (x right, y up, z forward).
    Mat4 viewMatrix() const;
    /// Camera space → GL clip space. Our world is left-handed (+Z forward) and so is camera space;
    /// this is the one place the handedness is taken into account, by a left-handed projection.
    Mat4 projectionMatrix() const;

    void onEnable() override;
    void onDisable() override;
    ~Camera() override;

private:
    bool m_listed = false;
};

}  // namespace engine::render
