#pragma once

#include <cstdint>

#include "platform/physics/Collider.h"

namespace engine::physics {

/// An upright capsule moved by code with collide-and-slide: it stops at walls and slides along them,
/// climbs slopes up to `slopeLimit` and steps up ledges up to `stepOffset`. It is a collider too:
/// rays hit it, triggers see it, rigid bodies bounce off it, but forces never move it.
/// The capsule stays vertical whatever the object's rotation; `center` is in the object's space.
class CharacterMover : public Collider {
public:
    /// Bits of the answer of move() and collisionFlags().
    enum Flags : std::uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };

    float radius = 0.5f;
    float height = 2.f;
    Vec3 center{0.f};
    float stepOffset = 0.3f;  ///< metres
    float slopeLimit = 45.f;  ///< degrees from horizontal that still count as ground
    float skinWidth = 0.01f;  ///< gap kept from every surface, metres

    /// Moves by `delta` metres in world space, sliding along what it touches, and answers which
    /// sides touched something. Without a physics service it moves freely.
    std::uint8_t move(const Vec3& delta);
    /// True when the last move ended standing on walkable ground.
    bool isGrounded() const { return m_grounded; }
    std::uint8_t collisionFlags() const { return m_flags; }
    /// Displacement of the last move divided by that frame's time, m/s.
    Vec3 velocity() const { return m_velocity; }

    ColliderShape shape() const override;
    bool shapeInputs(ShapeInputs& out) const override;
    static void describe(Describe<CharacterMover>& d);

protected:
    bool upright() const override { return true; }

private:
    bool m_grounded = false;
    std::uint8_t m_flags = 0;
    Vec3 m_velocity{0.f};
};

}  // namespace engine::physics
