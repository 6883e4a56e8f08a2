// Quality levels and their keys in the preference store.

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/core/Prefs.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderQuality.h"
#include "support/TestWorld.h"

namespace {

using engine::render::QualityLevel;
using engine::render::RenderQuality;

TEST(RenderQualityTest, LevelsCostLessFromHighToLow) {
    const RenderQuality low = RenderQuality::forLevel(QualityLevel::Low);
    const RenderQuality medium = RenderQuality::forLevel(QualityLevel::Medium);
    const RenderQuality high = RenderQuality::forLevel(QualityLevel::High);
    EXPECT_FALSE(low.shadows);
    EXPECT_TRUE(medium.shadows && high.shadows);
    EXPECT_LT(medium.shadowMapSize, high.shadowMapSize);
    // The comparisons are strict, so two levels sharing a sample count would fail.
    EXPECT_LT(low.msaaSamples, medium.msaaSamples);
    EXPECT_LT(medium.msaaSamples, high.msaaSamples);
    // High is pinned to 1 below, and the next test finds 0.85 for medium, which gives low < 0.85 <
    // 1.
    EXPECT_LT(low.renderScale, medium.renderScale);
    EXPECT_FLOAT_EQ(high.renderScale, 1.f);
    EXPECT_LT(low.effects, high.effects);
    EXPECT_FALSE(low.bloom);
}

TEST(RenderQualityTest, StoredValuesAreReadBackAndOutOfRangeOnesRefused) {
    const auto dir = testing_support::TestWorld::makeTempDir("velstrand-quality");
    {
        // The inner scope destroys this store before the same file is opened again, so the later
        // reads show what reached the file.
        engine::Prefs prefs(dir / "prefs.db");
        EXPECT_EQ(RenderQuality::fromPrefs(prefs).level, QualityLevel::High) << "nothing stored: high";
        RenderQuality::storeLevel(prefs, QualityLevel::Medium);
        EXPECT_EQ(RenderQuality::fromPrefs(prefs).level, QualityLevel::Medium);
        // No scale has been stored yet, so the value comes from the medium level itself.
        EXPECT_FLOAT_EQ(RenderQuality::fromPrefs(prefs).renderScale, 0.85f);
        // 20 is under the minimum and is raised when written: the raw key read next already holds
        // kMinScalePercent.
        RenderQuality::storeRenderScale(prefs, 20);
        EXPECT_EQ(prefs.getInt(RenderQuality::kRenderScaleKey), RenderQuality::kMinScalePercent);
        RenderQuality::storeRenderScale(prefs, 70);
    }
    engine::Prefs prefs(dir / "prefs.db");
    EXPECT_EQ(RenderQuality::fromPrefs(prefs).level, QualityLevel::Medium);
    EXPECT_EQ(RenderQuality::fromPrefs(prefs).renderScalePercent(), 70);
    // A value written by a later version or by hand that is no level reads as high, a scale
    // beyond the range as its end.
    prefs.setInt(RenderQuality::kLevelKey, 7);
    // setInt goes round the limits of storeRenderScale, so this checks the limit applied on
    // reading: 400 comes back as 100.
    prefs.setInt(RenderQuality::kRenderScaleKey, 400);
    EXPECT_EQ(RenderQuality::fromPrefs(prefs).level, QualityLevel::High);
    EXPECT_EQ(RenderQuality::fromPrefs(prefs).renderScalePercent(), 100);
    std::filesystem::remove_all(dir);
}

TEST(RenderQualityTest, FewerParticlesOnLowKeepEveryBurstAlive) {
    testing_support::TestWorld tw;
    auto* e = tw.make("Sparks")->addComponent<engine::render::ParticleEmitter>();
    e->playOnEnable = false;
    e->burst = 40;
    e->rate = 0.f;
    e->maxParticles = 64;
    // The detail factor is static, so it applies to emitters in general and outlives this one.
    engine::render::ParticleEmitter::setDetail(0.5f);
    e->play();
    // 40 * 0.5 = 20, which is under the cap of 64; with a rate of 0 the burst is the only source.
    EXPECT_EQ(e->particleCount(), 20u);
    // Without this the 20 live particles would be counted along with the next burst.
    e->clear();
    e->burst = 1;
    e->play();
    // Half of 1 would round down to nothing, so a burst keeps at least one particle.
    EXPECT_EQ(e->particleCount(), 1u) << "a single flash still shows";
    // Puts full detail back for tests that run later in the same process.
    engine::render::ParticleEmitter::setDetail(1.f);
}

}  // namespace
