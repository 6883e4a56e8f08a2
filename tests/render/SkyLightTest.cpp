// The sky's light as numbers: the diffuse terms and the prefiltered cube the renderer uploads.

#include <cmath>

#include <gtest/gtest.h>

#include "platform/render/SkyLight.h"

namespace {

using engine::Vec3;
using engine::render::SkyLight;

SkyLight::Params blueSky() {
    SkyLight::Params p;
    p.zenith = {0.05f, 0.2f, 0.8f};
    p.horizon = {0.6f, 0.65f, 0.7f};
    p.ground = {0.1f, 0.1f, 0.1f};
    p.toSun = glm::normalize(Vec3(0.5f, 0.6f, 0.2f));
    return p;
}

TEST(SkyLightTest, DiffuseLightMatchesTheSkyItComesFrom) {
    // A sky of one colour everywhere lights every surface with exactly that colour (E / pi = L).
    SkyLight::Params grey;
    grey.zenith = grey.horizon = grey.ground = Vec3(0.5f);
    grey.sunColor = Vec3(0.f);
    const auto flat = SkyLight::diffuse(grey);
    for (const Vec3& n : {Vec3(0, 1, 0), Vec3(0, -1, 0), Vec3(1, 0, 0), glm::normalize(Vec3(1, 1, -1))}) {
        const Vec3 e = SkyLight::evaluate(flat, n);
        EXPECT_NEAR(e.r, 0.5f, 0.01f);
        EXPECT_NEAR(e.b, 0.5f, 0.01f);
    }
    // Under a blue sky over a dark ground, a roof gets more (and bluer) light than a floor's underside,
    // and a wall facing the sun more than one facing away.
    const auto terms = SkyLight::diffuse(blueSky());
    const Vec3 up = SkyLight::evaluate(terms, {0, 1, 0});
    const Vec3 down = SkyLight::evaluate(terms, {0, -1, 0});
    EXPECT_GT(up.b, 2.f * down.b);
    EXPECT_GT(up.b, up.r);
    const Vec3 sunward = SkyLight::evaluate(terms, glm::normalize(Vec3(0.5f, 0.f, 0.2f)));
    const Vec3 away = SkyLight::evaluate(terms, glm::normalize(Vec3(-0.5f, 0.f, -0.2f)));
    EXPECT_GT(sunward.r, away.r);
}

TEST(SkyLightTest, PrefilteredLevelsBlurTowardsTheAverage) {
    const SkyLight::Params sky = blueSky();
    const SkyLight::Cube cube = SkyLight::prefilter(sky, 16, 4);
    ASSERT_EQ(cube.levels, 4);
    ASSERT_EQ(cube.faces.size(), 4u);
    EXPECT_EQ(cube.faces[0][0].size(), 16u * 16u * 3u);
    EXPECT_EQ(cube.faces[3][5].size(), 2u * 2u * 3u);
    // Level 0 is the sky itself: the top face's centre shows the zenith, the bottom face the ground.
    auto texel = [&](int level, int face, int x, int y) {
        const int n = cube.size >> level;
        const float* t = &cube.faces[static_cast<std::size_t>(level)][static_cast<std::size_t>(face)]
                                    [(static_cast<std::size_t>(y) * n + x) * 3];
        return Vec3(t[0], t[1], t[2]);
    };
    const Vec3 zenith = texel(0, 2, 8, 8), nadir = texel(0, 3, 8, 8);
    const Vec3 expectedZenith = SkyLight::radiance(sky, SkyLight::faceDirection(2, 16, 8, 8));
    EXPECT_NEAR(zenith.b, expectedZenith.b, 1e-4f);
    EXPECT_GT(zenith.b, nadir.b * 3.f);
    // The roughest level mixes up and down: their difference shrinks.
    const Vec3 roughUp = texel(3, 2, 1, 1), roughDown = texel(3, 3, 1, 1);
    EXPECT_LT(std::abs(roughUp.b - roughDown.b), std::abs(zenith.b - nadir.b) * 0.9f);
    EXPECT_GT(roughDown.b, nadir.b) << "the sky above bleeds into the roughest look down";
    for (int face = 0; face < 6; ++face) {
        for (float v : cube.faces[3][static_cast<std::size_t>(face)]) EXPECT_TRUE(std::isfinite(v) && v >= 0.f);
    }
}

TEST(SkyLightTest, CubeFacesPointTheWayGlSamplesThem) {
    // The centre of each face looks along its axis, in GL's order +X, -X, +Y, -Y, +Z, -Z.
    const Vec3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int face = 0; face < 6; ++face) {
        const Vec3 d = SkyLight::faceDirection(face, 2, 0, 0) + SkyLight::faceDirection(face, 2, 1, 1);
        EXPECT_GT(glm::dot(glm::normalize(d), axes[face]), 0.99f) << face;
    }
    // On +Z the first row is the top: GL's face layout has t running down.
    EXPECT_GT(SkyLight::faceDirection(4, 8, 4, 0).y, 0.5f);
    EXPECT_GT(SkyLight::faceDirection(0, 8, 0, 4).z, 0.5f) << "+X's first column looks towards +Z";
}

}  // namespace
