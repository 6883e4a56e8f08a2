#pragma once

#include <gtest/gtest.h>

#include "platform/data/MeshData.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/Navigation.h"
#include "platform/nav/register.h"
#include "support/TestWorld.h"

namespace navtest {

using engine::Vec3;

/// An axis-aligned box of triangles (outward winding), as a box collider would give.
inline void addBox(engine::nav::NavGeometry& g, const Vec3& centre, const Vec3& size) {
    const engine::MeshData cube = engine::makePrimitive(engine::PrimitiveType::Cube);
    std::vector<Vec3> vertices;
    for (const Vec3& p : cube.positions) vertices.push_back(centre + p * size);
    std::vector<int> indices(cube.indices.begin(), cube.indices.end());
    g.append(vertices, indices);
}

/// A 20 x 20 m floor whose top is y = 0 around the origin, and a 6 x 6 m island at x = 30 that no
/// path reaches.
inline engine::nav::NavGeometry groundAndIsland() {
    engine::nav::NavGeometry g;
    addBox(g, {0.f, -0.5f, 0.f}, {20.f, 1.f, 20.f});
    addBox(g, {30.f, -0.5f, 0.f}, {6.f, 1.f, 6.f});
    return g;
}

inline float horizontalDistance(const Vec3& a, const Vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

/// A headless world with the navigation service, its mesh made from `groundAndIsland()` unless a
/// test gives other geometry.
class NavWorld : public ::testing::Test {
protected:
    NavWorld() {
        engine::nav::registerNav();
        nav = &tw->addService(std::make_unique<engine::nav::Navigation>());
    }

    void useGeometry(const engine::nav::NavGeometry& g) { ASSERT_TRUE(nav->useGeometry(tw.world(), g)); }

    engine::nav::NavAgent* spawn(const std::string& name, const Vec3& position) {
        engine::SceneObject* o = tw.make(name);
        o->transform().setPosition(position);
        return o->addComponent<engine::nav::NavAgent>();
    }

    testing_support::TestWorld tw;
    engine::nav::Navigation* nav = nullptr;
};

}  // namespace navtest
