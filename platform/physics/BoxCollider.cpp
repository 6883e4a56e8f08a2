/*
 * Derives a box shape from the size and center fields and the object's world scale.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Transform.h"

namespace engine::physics {

ColliderShape BoxCollider::shape() const {
    const Vec3 scale = transform().lossyScale();
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    // Extents must not turn negative under a mirroring scale: size 2 at scale -3 gives 3. The
    // center keeps the sign, so its offset mirrors.
    s.halfExtents = glm::abs(size * scale) * 0.5f;
    s.center = center * scale;
    return s;
}

bool BoxCollider::shapeInputs(ShapeInputs& out) const {
    out = ShapeInputs{{size.x, size.y, size.z, center.x, center.y, center.z}};
    return true;
}

void BoxCollider::describe(Describe<BoxCollider>& d) {
    describeCollider(d);
    d.field("size", &BoxCollider::size).field("center", &BoxCollider::center);
}

}  // namespace engine::physics
