#pragma once

#include "platform/physics/Collider.h"

namespace engine::physics {

/// A sphere of `radius` metres around `center`, scaled by the largest axis of the object's scale.
/// A radius changed at run time takes effect at the next physics step.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    Vec3 center{0.f};

    ColliderShape shape() const override;
    bool shapeInputs(ShapeInputs& out) const override;
    static void describe(Describe<SphereCollider>& d);
};

}  // namespace engine::physics
