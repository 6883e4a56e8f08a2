#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/MathUtil.h"

namespace engine {

class SceneObject;

/// Position, rotation and scale of a scene object relative to its parent. World values are derived
/// on demand and cached until this transform or an ancestor changes.
class Transform {
public:
    explicit Transform(SceneObject& owner) : m_owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *m_owner; }

    const Vec3& localPosition() const { return m_localPosition; }
    const Quat& localRotation() const { return m_localRotation; }
    const Vec3& localScale() const { return m_localScale; }
    void setLocalPosition(const Vec3& p);
    void setLocalRotation(const Quat& q);
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return engine::eulerAngles(m_localRotation); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(euler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    void setPosition(const Vec3& worldPosition);
    void setRotation(const Quat& worldRotation);
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    Vec3 eulerAngles() const { return engine::eulerAngles(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(euler(degrees)); }
    /// World scale, ignoring rotation-induced shear.
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * vec3::forward; }
    Vec3 right() const { return rotation() * vec3::right; }
    Vec3 up() const { return rotation() * vec3::up; }
    void setForward(const Vec3& f);

    const Mat4& localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    /// Moves by `delta`, in world space or in this transform's own axes.
    void translate(const Vec3& delta, bool worldSpace = false);
    /// Rotates by Euler degrees, about this transform's own axes or the world's.
    void rotate(const Vec3& eulerDegrees, bool worldSpace = false);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void lookAt(const Vec3& worldTarget, const Vec3& worldUp = vec3::up);

    Transform* parent() const { return m_parent; }
    /// Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local one.
    void setParent(Transform* parent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return m_children; }
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* child(int index) const { return m_children.at(static_cast<std::size_t>(index)); }
    /// Direct or nested child by a slash-separated path of names ("Body/Gun"); null when absent.
    Transform* find(std::string_view path) const;
    Transform* root();
    bool isChildOf(const Transform& ancestor) const;
    int siblingIndex() const;
    /// Goes up whenever this transform's world pose or scale may have changed (its own values, an
    /// ancestor's, or its parent), so that a reader can skip re-deriving what it took last time.
    std::uint32_t changeCount() const { return m_changes; }

private:
    friend class SceneObject;
    friend class World;
    void markDirty();
    /// Links under a parent without any activation change (used while building hierarchies).
    void attachQuietly(Transform* parent);
    void detachFromParent();

    SceneObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vec3 m_localPosition{0.f};
    Quat m_localRotation{1.f, 0.f, 0.f, 0.f};
    Vec3 m_localScale{1.f};
    mutable Mat4 m_world{1.f};
    mutable Quat m_worldRotation{1.f, 0.f, 0.f, 0.f};
    mutable bool m_dirty = true;
    std::uint32_t m_changes = 0;
};

}  // namespace engine
