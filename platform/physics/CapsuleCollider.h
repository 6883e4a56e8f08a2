#pragma once

#include "platform/physics/Collider.h"

namespace engine::physics {

/// A capsule `height` metres end to end (caps included) along one of the object's axes. A height
/// below twice the radius makes it a sphere.
class CapsuleCollider : public Collider {
public:
    enum class Direction { X = 0, Y = 1, Z = 2 };

    float radius = 0.5f;
    float height = 2.f;
    Vec3 center{0.f};
    Direction direction = Direction::Y;

    ColliderShape shape() const override;
    bool shapeInputs(ShapeInputs& out) const override;
    static void describe(Describe<CapsuleCollider>& d);
};

}  // namespace engine::physics
