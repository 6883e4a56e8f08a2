// Physics components read from designer data.

#include "physics/PhysicsFixture.h"
#include "platform/core/LoadError.h"

namespace physics_test {
namespace {

// Loads scenes from JSON text and checks what the physics components made of it. The first test
// compares fields on the live components and then casts rays, so a value that is stored but never
// reaches the collision shape still fails. The second expects the load itself to throw on misspelt
// data.
class SceneDataTest : public PhysicsTest {};

TEST_F(SceneDataTest, ComponentsReadTheirFieldsFromAScene) {
    tw.loadJson(R"({"objects": [
        {"name": "Ground", "layer": 3, "components": [
            {"type": "BoxCollider", "size": [50, 1, 50], "center": [0, -0.5, 0], "navigationStatic": true}]},
        {"name": "Zone", "position": [0, 1, 0], "components": [
            {"type": "SphereCollider", "radius": 2, "isTrigger": true}]},
        {"name": "Pole", "position": [5, 0, 0], "components": [
            {"type": "CapsuleCollider", "radius": 0.25, "height": 3, "direction": "Z"}]},
        {"name": "Rock", "position": [-5, 0, 0], "components": [
            {"type": "MeshCollider", "primitive": "sphere", "convex": true},
            {"type": "Rigidbody", "mass": 3, "isKinematic": true, "useGravity": false, "freezeRotation": true}]},
        {"name": "Hero", "position": [0, 0, -5], "components": [
            {"type": "CharacterMover", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0],
             "stepOffset": 0.25, "slopeLimit": 50}]}
    ]})");
    steps(1);
    auto* ground = tw->find("Ground")->getComponent<BoxCollider>();
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(ground->navigationStatic);
    EXPECT_EQ(ground->layer(), 3);
    EXPECT_TRUE(tw->find("Zone")->getComponent<SphereCollider>()->isTrigger);
    auto* pole = tw->find("Pole")->getComponent<CapsuleCollider>();
    EXPECT_EQ(pole->direction, CapsuleCollider::Direction::Z);
    auto* rb = tw->find("Rock")->getComponent<Rigidbody>();
    EXPECT_EQ(rb->mass, 3.f);
    EXPECT_TRUE(rb->isKinematic && rb->freezeRotation && !rb->useGravity);
    auto* hero = tw->find("Hero")->getComponent<CharacterMover>();
    EXPECT_EQ(hero->slopeLimit, 50.f);

    RaycastHit hit;
    // The box is 1 high and centred at -0.5, so its top lies at -0.5 + 0.5 = 0. A ray at z = 20
    // meets it only with the loaded depth of 50, which reaches to z = 25, and the mask admits
    // layer 3 alone.
    ASSERT_TRUE(physicsWorld->raycast({0, 10, 20}, vec3::down, hit, 20.f, physics::layerBit(3)));
    EXPECT_NEAR(hit.point.y, 0.f, 1e-3f);
    // The capsule lies along Z: 3 m long, so a ray down at z = 1.4 still meets it.
    ASSERT_TRUE(physicsWorld->raycast({5, 5, 1.4f}, vec3::down, hit));
    // At z = 1.4 the rounded end still rises about 0.2, so the ray meets it before the ground at
    // 0.
    EXPECT_EQ(hit.collider, pole);
    // Pole has no Rigidbody, so the hit carries none.
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_TRUE(physicsWorld->raycast({-5, 5, 0}, vec3::down, hit));
    EXPECT_EQ(hit.rigidbody, rb);
}

TEST_F(SceneDataTest, ATypoFailsTheLoad) {
    // A key that matches no field must throw; skipping it would leave the radius unset without
    // notice.
    EXPECT_THROW(tw.loadJson(R"({"objects": [{"name": "A", "components": [
        {"type": "SphereCollider", "radus": 2}]}]})"),
                 LoadError);
    // Here the key is right, but its value names no direction.
    EXPECT_THROW(tw.loadJson(R"({"objects": [{"name": "A", "components": [
        {"type": "CapsuleCollider", "direction": "W"}]}]})"),
                 LoadError);
}

}  // namespace
}  // namespace physics_test
