/*
 * Converts between world and screen and keeps a list of enabled cameras shared by all worlds. The
 * viewport gives pixelRect, which gives the aspect, which feeds the projection. worldToScreen goes
 * through that projection, while the screen-to-world calls undo it from the field of view and the
 * same rectangle, so both directions must clamp alike. The screen size is read on each call, so
 * results follow a resize.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Registry.h"
#include "platform/core/Screen.h"
#include "platform/core/Trig.h"
#include "platform/core/World.h"

namespace engine::render {
namespace {

std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Keeps a degenerate designer value (zero field of view, near plane at 0) from producing NaNs.
constexpr float kMinFov = 0.01f;
constexpr float kMinNear = 1e-4f;
constexpr float kMinW = 1e-6f;

}  // namespace

void Camera::describe(Describe<Camera>& d) {
    d.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth)
        .field("clearFlags", &Camera::clearFlags)
        .field("clearColor", &Camera::clearColor)
        .field("viewport", &Camera::viewport)
        .field("cullingMask", &Camera::cullingMask);
}

Camera* Camera::main() {
    World* current = World::current();
    Camera* first = nullptr;
    for (Camera* c : enabledCameras()) {
        // With no current world, cameras of every world are candidates.
        if (current && &c->world() != current) continue;
        // The scan goes on past untagged cameras, so a tagged one wins even if it was enabled
        // later.
        if (c->object().compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

std::span<Camera* const> Camera::allEnabled() { return enabledCameras(); }

void Camera::onEnable() {
    if (!m_listed) enabledCameras().push_back(this);
    m_listed = true;
}

void Camera::onDisable() {
    if (!m_listed) return;
    auto& list = enabledCameras();
    list.erase(std::find(list.begin(), list.end(), this));
    m_listed = false;
}

// The list holds raw pointers, so a destroyed camera must leave it. After an earlier onDisable
// this does nothing.
Camera::~Camera() { onDisable(); }

Vec4 Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    const float x0 = std::clamp(viewport.x, 0.f, 1.f), y0 = std::clamp(viewport.y, 0.f, 1.f);
    // The edges are clamped, not the size: x 0.75 with width 0.5 ends at 1, which on a 1920 pixel
    // screen leaves 480 pixels from 1440.
    const float x1 = std::clamp(viewport.x + viewport.z, 0.f, 1.f), y1 = std::clamp(viewport.y + viewport.w, 0.f, 1.f);
    return {x0 * w, y0 * h, std::max(x1 - x0, 0.f) * w, std::max(y1 - y0, 0.f) * h};
}

float Camera::aspect() const {
    const Vec4 r = pixelRect();
    return r.w > 0.f ? r.z / r.w : 1.f;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // The inverse of the camera's pose: move by the negated position first, then turn back. The
    // object's scale is left out.
    return glm::mat4_cast(glm::conjugate(t.rotation())) * glm::translate(Mat4(1.f), -t.position());
}

Mat4 Camera::projectionMatrix() const {
    const float fov = glm::radians(std::clamp(fieldOfView, kMinFov, 179.f));
    const float nearPlane = std::max(nearClip, kMinNear);
    // Keeps the depth range from being empty or reversed: near 10 with far 5 gives a far plane at
    // 10.01.
    const float farPlane = std::max(farClip, nearPlane * 1.001f);
    return trig::perspective(fov, aspect(), nearPlane, farPlane);
}

Vec3 Camera::worldToScreen(const Vec3& worldPoint) const {
    const Transform& t = transform();
    const Vec3 local = glm::conjugate(t.rotation()) * (worldPoint - t.position());
    const Vec4 clip = projectionMatrix() * Vec4(local, 1.f);
    // Keep the sign of w so points behind the camera mirror through the centre, as a projection does.
    const float w = std::abs(clip.w) < kMinW ? (clip.w < 0.f ? -kMinW : kMinW) : clip.w;
    const Vec4 r = pixelRect();
    return {r.x + (clip.x / w * 0.5f + 0.5f) * r.z, r.y + (clip.y / w * 0.5f + 0.5f) * r.w, local.z};
}

namespace {

// Camera-space direction (z = 1) through a screen point.
Vec3 viewDirection(const Camera& c, const Vec2& screenPoint) {
    const Vec4 r = c.pixelRect();
    const float nx = r.z > 0.f ? (screenPoint.x - r.x) / r.z * 2.f - 1.f : 0.f;
    const float ny = r.w > 0.f ? (screenPoint.y - r.y) / r.w * 2.f - 1.f : 0.f;
    // At 90 degrees this is 1, so the middle of the top edge gives (0, 1, 1) and the centre (0, 0,
    // 1).
    const float tanHalf = trig::tan(glm::radians(std::clamp(c.fieldOfView, kMinFov, 179.f)) * 0.5f);
    return {nx * tanHalf * c.aspect(), ny * tanHalf, 1.f};
}

}  // namespace

Vec3 Camera::screenToWorld(const Vec3& screenPoint) const {
    // The direction has z = 1, so scaling makes screenPoint.z a depth along the view axis,
    // matching the z of worldToScreen, not a length along the ray.
    const Vec3 local = viewDirection(*this, Vec2(screenPoint)) * screenPoint.z;
    return transform().position() + transform().rotation() * local;
}

Ray Camera::screenToWorldRay(const Vec2& screenPoint) const {
    const Vec3 dir = viewDirection(*this, screenPoint);
    const Quat rotation = transform().rotation();
    Ray ray;
    // Uses the direction before it is normalised: only with z = 1 does the scaling land on the
    // near plane for off-centre points too.
    ray.origin = transform().position() + rotation * (dir * std::max(nearClip, kMinNear));
    ray.direction = glm::normalize(rotation * dir);
    return ray;
}

}  // namespace engine::render
