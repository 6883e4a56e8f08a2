/*
 * Gives the sphere's shape with the object's world scale baked in, and its raw fields separately
 * as shape inputs.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Transform.h"

namespace engine::physics {

ColliderShape SphereCollider::shape() const {
    const Vec3 scale = glm::abs(transform().lossyScale());
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    // A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale (1, -3, 2) gives
    // 1.5.
    s.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    // The signed scale is used here so a mirrored object mirrors its centre too.
    s.center = center * transform().lossyScale();
    return s;
}

bool SphereCollider::shapeInputs(ShapeInputs& out) const {
    out = ShapeInputs{{radius, center.x, center.y, center.z}};
    return true;
}

void SphereCollider::describe(Describe<SphereCollider>& d) {
    describeCollider(d);
    d.field("radius", &SphereCollider::radius).field("center", &SphereCollider::center);
}

}  // namespace engine::physics
