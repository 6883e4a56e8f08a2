// The sun's cascades: they hold the camera's view and stay on the shadow map's texel grid.

#include <cmath>

#include <gtest/gtest.h>

#include "platform/render/ShadowCascades.h"

namespace {

using engine::Vec3;
using engine::Vec4;
using engine::render::ShadowCascades;

constexpr int kMap = 1024;
const Vec3 kSun = glm::normalize(Vec3(0.4f, -0.8f, 0.45f));

ShadowCascades::View viewAt(Vec3 position, float yawDegrees) {
    ShadowCascades::View v;
    v.position = position;
    v.rotation =
        glm::angleAxis(glm::radians(yawDegrees), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(15.f), Vec3(1, 0, 0));
    v.fieldOfView = 60.f;
    v.aspect = 2400.f / 1080.f;
    return v;
}

TEST(ShadowCascadesTest, EachCascadeHoldsItsSliceOfTheView) {
    const ShadowCascades::View view = viewAt({10, 2, -5}, 30.f);
    const auto cascades = ShadowCascades::fit(view, kSun, kMap);
    EXPECT_FLOAT_EQ(cascades[0].farDistance, 18.f);
    EXPECT_FLOAT_EQ(cascades[1].farDistance, 85.f);
    EXPECT_LT(cascades[0].texelSize, cascades[1].texelSize) << "the near cascade is the sharp one";
    const Vec3 forward = view.rotation * Vec3(0, 0, 1), right = view.rotation * Vec3(1, 0, 0),
               up = view.rotation * Vec3(0, 1, 0);
    const float t = std::tan(glm::radians(view.fieldOfView) * 0.5f);
    float nearDistance = view.nearClip;
    for (const ShadowCascades::Cascade& c : cascades) {
        for (float d : {nearDistance, c.farDistance}) {
            for (float sx : {-1.f, 1.f}) {
                for (float sy : {-1.f, 1.f}) {
                    const Vec3 corner =
                        view.position + forward * d + right * (sx * t * view.aspect * d) + up * (sy * t * d);
                    const Vec4 p = c.viewProjection * Vec4(corner, 1.f);
                    EXPECT_LE(std::abs(p.x), 1.f);
                    EXPECT_LE(std::abs(p.y), 1.f);
                    EXPECT_GT(p.z, -1.f);
                    EXPECT_LT(p.z, 1.f);
                }
            }
        }
        nearDistance = c.farDistance;
    }
    // A caster well above the slice towards the sun (a roof, a jet overhead) still lands in the map.
    const Vec4 above = cascades[0].viewProjection * Vec4(view.position + forward * 8.f - kSun * 60.f, 1.f);
    EXPECT_GT(above.z, -1.f);
}

TEST(ShadowCascadesTest, ShadowsDoNotCrawlWhenTheCameraMovesOrTurns) {
    // A point fixed in the world must land on the same spot within its texel whatever the camera
    // does: the map moves in whole texels and keeps its size, so edges stay where they are.
    const Vec3 post{12.3f, 0.f, 7.7f};
    auto texelPhase = [&](const ShadowCascades::View& view, int cascade) {
        const auto c = ShadowCascades::fit(view, kSun, kMap)[static_cast<std::size_t>(cascade)];
        const Vec4 p = c.viewProjection * Vec4(post, 1.f);
        const float u = (p.x * 0.5f + 0.5f) * kMap, v = (p.y * 0.5f + 0.5f) * kMap;
        return glm::vec2(u - std::floor(u), v - std::floor(v));
    };
    for (int cascade = 0; cascade < 2; ++cascade) {
        const glm::vec2 first = texelPhase(viewAt({10, 2, 3}, 30.f), cascade);
        const struct {
            Vec3 at;
            float yaw;
        } moves[] = {
            {{10.04f, 2, 3.01f}, 30.f}, {{10.5f, 2.1f, 2.2f}, 47.f}, {{9.f, 2, 3}, 211.f}, {{10, 2, 3}, 30.5f}};
        for (const auto& m : moves) {
            const glm::vec2 now = texelPhase(viewAt(m.at, m.yaw), cascade);
            EXPECT_NEAR(now.x, first.x, 0.02f) << "cascade " << cascade;
            EXPECT_NEAR(now.y, first.y, 0.02f) << "cascade " << cascade;
        }
        // The size of a texel never changes with the view.
        EXPECT_FLOAT_EQ(
            ShadowCascades::fit(viewAt({0, 0, 0}, 0.f), kSun, kMap)[static_cast<std::size_t>(cascade)].texelSize,
            ShadowCascades::fit(viewAt({50, 9, -20}, 123.f), kSun, kMap)[static_cast<std::size_t>(cascade)].texelSize);
    }
}

TEST(ShadowCascadesTest, TheLightBasisHoldsForASunStraightOverhead) {
    for (const Vec3& d : {Vec3(0, -1, 0), glm::normalize(Vec3(0.001f, -1.f, 0.f)), kSun}) {
        const glm::mat3 b = ShadowCascades::lightBasis(d);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(glm::length(b[i]), 1.f, 1e-4f);
            EXPECT_NEAR(glm::dot(b[i], b[(i + 1) % 3]), 0.f, 1e-4f);
        }
        EXPECT_NEAR(glm::dot(b[2], d), 1.f, 1e-4f);
    }
}

}  // namespace
