#pragma once

namespace engine::physics {

/// Registers the physics components (BoxCollider, SphereCollider, CapsuleCollider, MeshCollider,
/// Rigidbody, CharacterMover), their enumerations and the composite model asset loader.
void registerPhysics();

}  // namespace engine::physics
