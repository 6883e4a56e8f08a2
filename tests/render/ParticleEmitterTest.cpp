// Particle pools, lifetimes and emission (headless).

#include <gtest/gtest.h>

#include "platform/render/ParticleEmitter.h"
#include "support/TestWorld.h"

namespace {

using engine::render::ParticleEmitter;

class ParticleEmitterTest : public ::testing::Test {
protected:
    // An emitter that does nothing until told, so each test sets what it checks.
    ParticleEmitter* make() {
        engine::SceneObject* o = tw.make("Fx");
        // Set up while inactive, so that activation sees playOnEnable already off and starts
        // nothing.
        o->setActive(false);
        auto* e = o->addComponent<ParticleEmitter>();
        e->playOnEnable = false;
        e->rate = 0.f;
        e->lifetime = 1.f;
        e->maxParticles = 50;
        o->setActive(true);
        return e;
    }
    testing_support::TestWorld tw;
};

// The pool holds 50, so a burst of 80 is cut to 50, and emitting into a full pool adds nothing.
TEST_F(ParticleEmitterTest, BurstFillsAtMostThePool) {
    ParticleEmitter* e = make();
    e->burst = 80;
    e->play();
    EXPECT_EQ(e->particleCount(), 50u);
    e->emit(5);
    EXPECT_EQ(e->particleCount(), 50u);
}

// At 0.25 s the burst of 10 has gained about 20 * 0.25 = 5 more. Emission ends at 0.5 s, so the
// youngest particles die near 1.5 s and the pool is empty by the last check at 1.75 s. An emitter
// counts as playing until then.
TEST_F(ParticleEmitterTest, ParticlesDieAfterTheirLifetimeAndStoppedEmittersEnd) {
    ParticleEmitter* e = make();
    e->looping = false;
    e->duration = 0.5f;
    e->rate = 20.f;
    e->burst = 10;
    e->play();
    tw.advance(0.25);
    EXPECT_GT(e->particleCount(), 10u) << "the rate adds to the burst while emitting";
    tw.advance(0.5);
    EXPECT_FALSE(e->isEmitting()) << "a non-looping emitter stops after its duration";
    tw.advance(1.0);
    EXPECT_EQ(e->particleCount(), 0u);
    EXPECT_FALSE(e->isPlaying());
}

// After 0.5 s of a 1 s life, the size is halfway from 1 to 3, the default colour has faded to half
// its alpha, and the particle has moved 2 * 0.5 = 1 m along +Z.
TEST_F(ParticleEmitterTest, SizeAndColourFollowTheAgeAndMotionTheVelocity) {
    ParticleEmitter* e = make();
    e->transform().setPosition({0, 5, 0});
    e->spread = 0.f;  // straight along forward (+Z)
    e->speed = 2.f;
    e->startSize = 1.f;
    e->endSize = 3.f;
    e->emit(1);
    tw.advance(0.5);
    ASSERT_EQ(e->particleCount(), 1u);
    const auto& p = e->particles()[0];
    EXPECT_NEAR(e->sizeOf(p), 2.f, 0.05f);
    EXPECT_NEAR(e->colorOf(p).a, 0.5f, 0.03f);
    EXPECT_NEAR(e->worldPosition(p).z, 1.f, 0.05f);
    EXPECT_NEAR(e->worldPosition(p).y, 5.f, 1e-4f);
}

// Two fresh worlds give the same first random value. Spread and radius make the emitter need
// random numbers, so an equal value afterwards shows that it draws them from somewhere else.
TEST_F(ParticleEmitterTest, EffectsLeaveTheWorldsRandomSequenceAlone) {
    testing_support::TestWorld plain;
    const float expected = plain->random().value();
    ParticleEmitter* e = make();
    e->spread = 180.f;
    e->radius = 1.f;
    e->emit(30);
    tw.step(3);
    EXPECT_EQ(tw->random().value(), expected);
}

TEST_F(ParticleEmitterTest, DisablingClearsAndPlayOnEnableRestarts) {
    ParticleEmitter* e = make();
    e->playOnEnable = true;
    e->burst = 5;
    e->object().setActive(false);
    EXPECT_EQ(e->particleCount(), 0u);
    e->object().setActive(true);
    // The burst comes with activation itself, without a step in between.
    EXPECT_EQ(e->particleCount(), 5u);
    EXPECT_TRUE(e->isEmitting());
}

}  // namespace
