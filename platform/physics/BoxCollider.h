#pragma once

#include "platform/physics/Collider.h"

namespace engine::physics {

/// An oriented box, `size` metres along the object's axes before its scale, centred at `center`.
class BoxCollider : public Collider {
public:
    Vec3 size{1.f};
    Vec3 center{0.f};

    ColliderShape shape() const override;
    bool shapeInputs(ShapeInputs& out) const override;
    static void describe(Describe<BoxCollider>& d);
};

}  // namespace engine::physics
