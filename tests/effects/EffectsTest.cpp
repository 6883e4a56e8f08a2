// The camera shake and the small effect components.

#include <algorithm>
#include <memory>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "game/effects/AlienAutoRotate.h"
#include "game/effects/Mirel_CameraShake.h"
#include "game/effects/SlowMotion.h"
#include "platform/core/Assets.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using game::Mirel_CameraShake;
using testing_support::TestWorld;

// Steps a small world frame by frame and checks what effect components do to transforms and to the
// game clock. The shake tests share one camera and create their shakers inactive, so a shake
// begins only when a test enables it. The other tests each build a world of their own: for
// rotation per physics step, for slow motion driven by key events, and for a demo scene in which
// several effects run together.
class ShakeTest : public ::testing::Test {
protected:
    ShakeTest() {
        SceneObject* rig = tw.make("Rig");
        // The camera hangs under a rig, so a shake shows up as a local offset from zero that tests
        // can read and reset.
        SceneObject* camObject = tw.make("Cam", rig);
        cam = camObject->addComponent<engine::render::Camera>();
    }
    /// A shaker `distance` units in front of the camera, inactive until `enable`.
    Mirel_CameraShake* shaker(const std::string& name, float distance) {
        SceneObject* o = tw.make(name);
        o->transform().setPosition({0.f, 0.f, distance});
        // Deactivated before the component is added, so that Cam is already set when the shaker is
        // first enabled.
        o->setActive(false);
        auto* s = o->addComponent<Mirel_CameraShake>();
        s->Cam = cam;
        return s;
    }
    static void enable(Mirel_CameraShake* s) { s->object().setActive(true); }

    TestWorld tw;
    engine::render::Camera* cam = nullptr;
};

TEST_F(ShakeTest, StrengthFadesWithDistance) {
    struct Case {
        float distance;
        float damper;
        bool moves;
    };
    // The expected strengths fit 1 - distance / 100, held at zero beyond that: 50 units give 0.5,
    // and 150 units give 0 rather than -0.5.
    for (const Case& c :
         {Case{0.f, 1.f, true}, Case{50.f, 0.5f, true}, Case{100.f, 0.f, false}, Case{150.f, 0.f, false}}) {
        SCOPED_TRACE(c.distance);
        // A shake can leave the camera displaced. Without this reset, the offset from the near
        // cases would make the cases at 100 and 150 look as if they had moved it.
        cam->transform().setLocalPosition(engine::vec3::zero);
        cam->transform().setLocalRotation(engine::kIdentity);
        Mirel_CameraShake* s = shaker("Shaker" + std::to_string(static_cast<int>(c.distance)), c.distance);
        enable(s);
        tw.step(30);
        EXPECT_NEAR(s->distanceDamper, c.damper, 1e-5f);
        const bool moved = cam->transform().localPosition() != engine::vec3::zero ||
                           cam->transform().localRotation() != engine::kIdentity;
        EXPECT_EQ(moved, c.moves);
        // Stops this shaker so that it cannot act on the camera during the next case.
        s->object().setActive(false);
    }
}

TEST_F(ShakeTest, OnlyTheShakerEnabledLastRuns) {
    Mirel_CameraShake* first = shaker("First", 10.f);
    Mirel_CameraShake* second = shaker("Second", 20.f);
    enable(first);
    tw.step(10);
    EXPECT_GT(first->elapsed, 0.1f);
    enable(second);
    tw.step(2);
    // Taken two frames after the second shaker was enabled, when the handover is complete. The
    // exact comparison below then shows that the first one did not advance by even a single frame.
    const float stoppedAt = first->elapsed;
    tw.step(10);
    EXPECT_FALSE(first->canUpdate);
    EXPECT_TRUE(second->canUpdate);
    EXPECT_EQ(first->elapsed, stoppedAt);
    EXPECT_GT(second->elapsed, 0.15f);
}

TEST_F(ShakeTest, PlayShakeRestartsAndResetCamStraightensButKeepsTheOffset) {
    Mirel_CameraShake* s = shaker("Shaker", 5.f);
    enable(s);
    tw.step(30);
    const float firstStart = s->randomStart;
    s->PlayShake();
    // A restart puts elapsed back to about zero; the 30 frames before it had brought it to roughly
    // half a second.
    EXPECT_LT(s->elapsed, 0.02f);
    EXPECT_NE(s->randomStart, firstStart);
    tw.advance(s->Duration + 0.1);
    EXPECT_GE(s->elapsed, s->Duration);
    // The shake has run past its Duration here and still leaves an offset. ResetCam is expected to
    // restore the rotation only, so code that needs the camera back at rest must also clear its
    // local position.
    const Vec3 offset = cam->transform().localPosition();
    EXPECT_NE(offset, engine::vec3::zero);
    s->ResetCam();
    EXPECT_EQ(cam->transform().localRotation(), engine::kIdentity);
    EXPECT_EQ(cam->transform().localPosition(), offset);
}

TEST(EffectsTest, AutoRotateTurnsByItsFirstFrameStepPerPhysicsStep) {
    TestWorld tw;
    auto* r = tw.makeWith<game::AlienAutoRotate>("Alien");
    // Has to be set before the first step, which turns it into a fixed amount: 90 * 0.02 = 1.8
    // degrees. That amount is then applied once per physics step, making 9 degrees over the five
    // steps measured.
    r->rotation = {0.f, 90.f, 0.f};
    tw.step(1, 0.02f);  // the first frame scales the rotation by its 0.02 s
    const float before = r->transform().eulerAngles().y;
    tw.step(5, 0.02f);  // one physics step per frame
    EXPECT_NEAR(r->transform().eulerAngles().y - before, 5 * 1.8f, 1e-3f);
}

TEST(EffectsTest, SlowMotionRunsAQuarterSpeedWhileQIsHeldAndOverridesAnyTimeScale) {
    TestWorld tw{TestWorld::Options::game()};
    tw.makeWith<game::SlowMotion>("SloMo");
    // With Q up, the component is expected to write 1 over whatever scale it finds, including the
    // tiny one used for a pause.
    tw->time().timeScale = 0.00099f;  // paused
    tw.step();
    EXPECT_EQ(tw->time().timeScale, 1.f);
    EXPECT_FLOAT_EQ(tw->time().fixedDeltaTime, 0.02f);

    auto* input = tw->service<engine::input::Input>();
    ASSERT_NE(input, nullptr);
    // Hands key events straight to Input without going through SDL's queue. Only the scancode
    // identifies the key; the keycode stays zero.
    auto key = [&](bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = SDL_SCANCODE_Q;
        input->handleEvent(&e);
    };
    key(true);
    tw.step(2);
    EXPECT_EQ(tw->time().timeScale, 0.25f);
    // The step shrinks by the same factor as time, 0.02 * 0.25 = 0.005, so a frame holds as many
    // physics steps as at full speed.
    EXPECT_FLOAT_EQ(tw->time().fixedDeltaTime, 0.005f) << "the physics step slows with it";
    const float before = tw->time().time;
    tw.step(60);
    EXPECT_NEAR(tw->time().time - before, 0.25f, 0.01f) << "a second of frames is a quarter second of game time";
    key(false);
    tw.step(2);
    EXPECT_EQ(tw->time().timeScale, 1.f);
    EXPECT_FLOAT_EQ(tw->time().fixedDeltaTime, 0.02f);
}

}  // namespace

namespace {

TEST(EffectsTest, TheEffectsDemoOrbitsItsShowcaseAndShakesOnJump) {
    testing_support::TestWorld tw{testing_support::TestWorld::Options::game()};
    tw->loadSceneNow("EffectsDemo");
    SceneObject* cam = tw->find("Showcase Camera");
    const Vec3 start = cam->transform().position();
    tw.advance(1.0);
    EXPECT_GT(engine::distance(cam->transform().position(), start), 1.f);
    // The virtual key is not released again, so Jump stays held for the rest of this test.
    tw->service<engine::input::Input>()->setVirtualKey("test", "Jump", true);
    tw.step(2);
    auto* shaker = tw->find("Showcase Camera/Shaker")->getComponent<Mirel_CameraShake>();
    EXPECT_TRUE(shaker->canUpdate);
    EXPECT_GT(shaker->elapsed, 0.f);

    // The rail's x is locked: pushed aside, it is back on x = 0 the next frame, its y and z kept.
    SceneObject* rail = tw->find("Rail");
    rail->transform().setPosition({4.f, 3.f, 10.f});
    tw.step(1);
    EXPECT_EQ(rail->transform().position(), Vec3(0.f, 3.f, 10.f));

    // The drifter moves along its forward axis at 2 units per second.
    SceneObject* drifter = tw->find("Drifter");
    const Vec3 from = drifter->transform().position();
    const Vec3 forward = drifter->transform().forward();
    tw.advance(1.0);
    // The movement is split along the starting forward axis: the projection gives the distance
    // covered, and what remains after subtracting it is sideways drift, which must be near zero.
    const Vec3 moved = drifter->transform().position() - from;
    EXPECT_NEAR(glm::dot(moved, forward), 2.f, 0.05f);
    EXPECT_NEAR(glm::length(moved - forward * glm::dot(moved, forward)), 0.f, 1e-3f) << "straight ahead only";

    // The alien wears one of its three materials on every part.
    std::vector<engine::render::MeshRenderer*> parts;
    tw->find("Pedestal/Alien")->getComponentsInChildren(parts);
    // Stops the test here if there are no parts, since front() on an empty vector is undefined.
    ASSERT_FALSE(parts.empty());
    const std::shared_ptr<engine::render::Material> worn = parts.front()->material();
    // Materials are compared as pointers, so this relies on load returning the same shared object
    // that the scene's parts wear.
    const std::vector<std::shared_ptr<engine::render::Material>> choices = {
        tw->assets().load<engine::render::Material>("materials/Red"),
        tw->assets().load<engine::render::Material>("materials/Blue"),
        tw->assets().load<engine::render::Material>("materials/Glow")};
    EXPECT_NE(std::find(choices.begin(), choices.end(), worn), choices.end());
    for (const auto* part : parts) EXPECT_EQ(part->material(), worn) << "one pick for every part";
}

}  // namespace
