/*
 * Derives a capsule shape from the fields and the object's world scale, which affects length and
 * thickness separately.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Transform.h"

namespace engine::physics {

ColliderShape CapsuleCollider::shape() const {
    const Vec3 signedScale = transform().lossyScale();
    const Vec3 scale = glm::abs(signedScale);
    // Keeps the subscripts into scale within 0 to 2 even if direction holds a value outside its
    // enumeration.
    const int axis = std::clamp(static_cast<int>(direction), 0, 2);
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.axis = axis;
    // The caps stay round: the radius follows the larger of the two cross axes.
    const float cross = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    // With direction Y, radius 0.5 and scale (2, 1, 3), the cross axes are Z and X, so the radius
    // becomes 0.5 * 3 = 1.5.
    s.radius = std::abs(radius) * cross;
    s.height = std::abs(height) * scale[axis];
    s.center = center * signedScale;
    return s;
}

bool CapsuleCollider::shapeInputs(ShapeInputs& out) const {
    out = ShapeInputs{{radius, height, static_cast<float>(static_cast<int>(direction)), center.x, center.y, center.z}};
    return true;
}

void CapsuleCollider::describe(Describe<CapsuleCollider>& d) {
    describeCollider(d);
    d.field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("center", &CapsuleCollider::center)
        .field("direction", &CapsuleCollider::direction);
}

}  // namespace engine::physics
