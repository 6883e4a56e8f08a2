/*
 * Keeps an object's local position, rotation and scale and derives its world pose from the chain
 * of parents on demand. A setter writes a local value and calls markDirty, which flags the
 * subtree; the next read goes through localToWorld, which rebuilds the cached matrix and rotation
 * on top of the parent's. World setters convert into the parent's space and then use the local
 * setters. Links are raw pointers, changed on the parent's and the child's side together.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"

namespace engine {

void Transform::markDirty() {
    // Counted before the early return, so a reader comparing changeCount also sees a change made
    // while the cache is still stale.
    ++m_changes;
    if (m_dirty) return;  // children are already dirty: a clean child never has a dirty parent
    m_dirty = true;
    for (Transform* c : m_children) c->markDirty();
}

void Transform::setLocalPosition(const Vec3& p) {
    m_localPosition = p;
    markDirty();
}

void Transform::setLocalRotation(const Quat& q) {
    m_localRotation = glm::normalize(q);
    markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
    m_localScale = s;
    markDirty();
}

const Mat4& Transform::localToWorld() const {
    if (m_dirty) {
        // Scale is applied first, then rotation, then translation, so the local position is not
        // stretched by the object's own scale.
        Mat4 local = glm::translate(Mat4{1.f}, m_localPosition) * glm::mat4_cast(m_localRotation) *
                     glm::scale(Mat4{1.f}, m_localScale);
        if (m_parent) {
            m_world = m_parent->localToWorld() * local;
            // Rotation is carried along as a product of quaternions instead of being read back
            // from the matrix, where scale is mixed in.
            m_worldRotation = glm::normalize(m_parent->rotation() * m_localRotation);
        } else {
            m_world = local;
            m_worldRotation = m_localRotation;
        }
        m_dirty = false;
    }
    return m_world;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

Quat Transform::rotation() const {
    localToWorld();
    return m_worldRotation;
}

Vec3 Transform::lossyScale() const {
    const Mat4& m = localToWorld();
    // The lengths of the basis columns carry no sign: a local scale of -2 on a root reads as 2.
    return {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))};
}

void Transform::setPosition(const Vec3& worldPosition) {
    if (m_parent) {
        setLocalPosition(m_parent->inverseTransformPoint(worldPosition));
    } else {
        setLocalPosition(worldPosition);
    }
}

void Transform::setRotation(const Quat& worldRotation) {
    if (m_parent) {
        setLocalRotation(glm::inverse(m_parent->rotation()) * worldRotation);
    } else {
        setLocalRotation(worldRotation);
    }
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

void Transform::setForward(const Vec3& f) { setRotation(lookRotation(f, vec3::up)); }

Vec3 Transform::transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1.f)); }

Vec3 Transform::inverseTransformPoint(const Vec3& world) const { return Vec3(worldToLocal() * Vec4(world, 1.f)); }

void Transform::translate(const Vec3& delta, bool worldSpace) {
    setPosition(position() + (worldSpace ? delta : rotation() * delta));
}

void Transform::rotate(const Vec3& eulerDegrees, bool worldSpace) {
    const Quat r = euler(eulerDegrees);
    if (worldSpace) {
        setRotation(r * rotation());
    } else {
        setLocalRotation(m_localRotation * r);
    }
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat r = glm::angleAxis(glm::radians(degrees), normalizedOrZero(axis));
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    const Vec3 d = worldTarget - position();
    if (glm::length(d) > 1e-6f) setRotation(lookRotation(d, worldUp));
}

void Transform::detachFromParent() {
    if (!m_parent) return;
    std::erase(m_parent->m_children, this);
    m_parent = nullptr;
}

void Transform::attachQuietly(Transform* parent) {
    detachFromParent();
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    // markDirty stops at a transform that is already dirty; clearing the flag first makes it walk
    // down to the children again.
    m_dirty = false;
    markDirty();
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && (parent == this || parent->isChildOf(*this))) return;  // would make a cycle
    // The world pose is taken before the links change; afterwards these getters would derive it
    // from the new parent.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    detachFromParent();
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    if (worldPositionStays) {
        m_dirty = true;
        setPosition(wp);
        setRotation(wr);
        const Vec3 ps = parent ? parent->lossyScale() : vec3::one;
        // A world scale of 6 under a parent of scale 2 becomes a local 3. The floor of 1e-6
        // prevents a division by zero under a parent scaled to zero.
        setLocalScale(ws / glm::max(ps, Vec3{1e-6f}));
    }
    m_dirty = false;
    markDirty();
    m_owner->hierarchyChanged();
}

Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with a matching name is taken, with no return to a later namesake if the
        // rest of the path fails under it.
        for (Transform* c : at->m_children) {
            if (c->m_owner->name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return t;
}

bool Transform::isChildOf(const Transform& ancestor) const {
    // The walk starts at this transform itself, so it counts as its own child.
    for (const Transform* t = this; t; t = t->m_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

int Transform::siblingIndex() const {
    if (!m_parent) return 0;
    const auto& s = m_parent->m_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace engine
