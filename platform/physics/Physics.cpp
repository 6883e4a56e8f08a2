/*
 * Passes class-wide physics calls on to the physics service of the current world. The queries and
 * ignoreCollision look the service up again on each call, so they follow a change of world and
 * hold no pointer to an old one. When there is no world or no service, queries return false or 0
 * and leave their output arguments as they were.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine::physics {
namespace {

physics::PhysicsWorld* service() {
    physics::PhysicsWorld* p = Physics::world();
    if (!p) {
        // The flag lasts for the whole process, so a second world without the service gives no
        // further message.
        static bool warned = false;
        if (!warned) {
            warned = true;
            log("Physics query answered nothing: the current world has no physics service "
                "(add engine::physics::PhysicsWorld)");
        }
    }
    return p;
}

}  // namespace

// Stays silent on null, unlike service(), so code can use it to ask whether physics exists.
physics::PhysicsWorld* Physics::world() {
    World* w = World::current();
    return w ? w->service<physics::PhysicsWorld>() : nullptr;
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      std::uint32_t mask) {
    auto* p = service();
    return p && p->raycast(origin, direction, hit, maxDistance, mask);
}

bool Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::uint32_t mask) {
    auto* p = service();
    return p && p->raycast(origin, direction, maxDistance, mask);
}

bool Physics::linecast(const Vec3& from, const Vec3& to, RaycastHit& hit, std::uint32_t mask) {
    auto* p = service();
    return p && p->linecast(from, to, hit, mask);
}

bool Physics::linecast(const Vec3& from, const Vec3& to, std::uint32_t mask) {
    auto* p = service();
    return p && p->linecast(from, to, mask);
}

int Physics::raycastAll(const Vec3& origin, const Vec3& direction, std::span<RaycastHit> hits, float maxDistance,
                        std::uint32_t mask) {
    auto* p = service();
    return p ? p->raycastAll(origin, direction, hits, maxDistance, mask) : 0;
}

bool Physics::sphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         std::uint32_t mask) {
    auto* p = service();
    return p && p->sphereCast(origin, radius, direction, hit, maxDistance, mask);
}

int Physics::overlapSphere(const Vec3& centre, float radius, std::span<Collider*> out, std::uint32_t mask) {
    auto* p = service();
    return p ? p->overlapSphere(centre, radius, out, mask) : 0;
}

bool Physics::checkSphere(const Vec3& centre, float radius, std::uint32_t mask) {
    auto* p = service();
    return p && p->checkSphere(centre, radius, mask);
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    // Without a service the request is dropped, not kept for a world that gains one later.
    if (auto* p = service()) p->ignoreCollision(a, b, ignore);
}

}  // namespace engine::physics
