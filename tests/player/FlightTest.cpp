// The flying form's controller and its follow camera: boost on stamina, speeds, the ground check that
// offers the switch buttons, time scale 0, the camera's steering, wall check and zoom.

#include <iomanip>
#include <memory>

#include <gtest/gtest.h>

#include "game/player/ARPGcameraC.h"
#include "game/player/FlyControllerC.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/render/Camera.h"
#include "support/TestWorld.h"

namespace {

using engine::Vec3;
using game::ARPGcameraC;
using game::FlyControllerC;
using testing_support::TestWorld;

// Flies a jet and its follow camera through simulated frames with virtual input and checks speed,
// stamina, ground distance, heading and camera placement. The fixture owns a whole game world;
// makeJet links jet and camera to each other, and key and axis set input that stays held over the
// following steps. Tests with tables call restart for each row, so no position, stamina or held
// key carries over. Most checks compare state before and after a known number of frames, so the
// order of setup, input and step matters.
constexpr int kPlayerLayer = 8;  // off the ground ray's layer mask

class FlightTest : public ::testing::Test {
protected:
    FlightTest() { restart(); }

    /// A fresh world, for table rows that need one each.
    void restart() {
        // The old world is destroyed before the next is built, so two never exist side by side.
        // The jet and cam pointers dangle from here until a test sets them again; input is fetched
        // anew because the service belongs to the world.
        m_world.reset();
        m_world = std::make_unique<TestWorld>(TestWorld::Options::game());
        input = tw()->service<engine::input::Input>();
    }
    TestWorld& tw() { return *m_world; }

    /// A jet at `position` with its follow camera; the first frame has run when `settle` is set.
    void makeJet(Vec3 position, bool settle = true) {
        engine::SceneObject* body = tw().make("Jet");
        body->setTag("Player");
        body->setLayer(kPlayerLayer);
        body->transform().setPosition(position);
        body->addComponent<engine::physics::CharacterMover>();
        jet = body->addComponent<FlyControllerC>();
        engine::SceneObject* camObject = tw().make("JetCam");
        camObject->addComponent<engine::render::Camera>()->fieldOfView = 40.f;  // the cruise view
        cam = camObject->addComponent<ARPGcameraC>();
        cam->target = body;
        jet->Cam = cam;
        if (settle) tw().step();
    }
    void ground(float top, const std::string& tag = "Untagged") {
        engine::SceneObject* g = tw().make("Ground");
        g->setTag(tag);
        g->transform().setPosition({0.f, top - 0.5f, 0.f});
        g->addComponent<engine::physics::BoxCollider>()->size = {200.f, 1.f, 200.f};
    }
    void key(const char* k, bool down) { input->setVirtualKey("test", k, down); }
    void axis(const char* a, float v) { input->setVirtualAxis("test", a, v); }
    Vec3 jetPosition() const { return jet->transform().position(); }

    // Owns everything the raw pointers below refer to.
    std::unique_ptr<TestWorld> m_world;
    engine::input::Input* input = nullptr;
    FlyControllerC* jet = nullptr;
    ARPGcameraC* cam = nullptr;
};

TEST_F(FlightTest, HoldingBoostAtTheStaminaLimitAlternatesBoostAndCruise) {
    makeJet({0.f, 50.f, 0.f});
    jet->Stamina = 10.5f;
    key("L", true);
    int changes = 0;
    bool last = false;
    float lowest = 100.f, highest = 0.f;
    for (int i = 0; i < 120; ++i) {
        tw().step();
        if (jet->inBoost != last) ++changes;
        last = jet->inBoost;
        lowest = std::min(lowest, jet->Stamina);
        highest = std::max(highest, jet->Stamina);
    }
    EXPECT_GE(changes, 6);
    EXPECT_GT(lowest, 9.8f);    // never drains below the limit by more than a frame's 5 * dt
    EXPECT_LT(highest, 10.6f);  // and recovers only just above it
}

TEST_F(FlightTest, SpeedFollowsStickClimbAndBoost) {
    struct Case {
        const char* name;
        float vertical;
        bool climb;
        bool boost;
        Vec3 perSecond;  // expected velocity
    };
    // Stick 0.5 and climb 2 form the vector (0, 2, 0.5), whose squared length is 4 + 0.25 = 4.25.
    // Scaled to length 1 and then to speed 2, it gives about 1.94 up and 0.49 forward per second.
    const float n = 1.f / std::sqrt(4.25f);
    const Case cases[] = {
        {"half stick: the square of the deflection", 0.5f, false, false, {0.f, 0.f, 0.25f * 2.f}},
        {"full stick", 1.f, false, false, {0.f, 0.f, 2.f}},
        {"half stick with climb: normalised", 0.5f, true, false, Vec3{0.f, 2.f, 0.5f} * n * 2.f},
        {"boost with the stick centred", 0.f, false, true, {0.f, 0.f, 10.f}},
        {"boost with the stick back: BackSpeed backward", -1.f, false, true, {0.f, 0.f, -10.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        makeJet({0.f, 50.f, 0.f});
        axis("Vertical", c.vertical);
        key("U", c.climb);
        key("L", c.boost);
        tw().step(2);  // the climb value takes effect a frame later; the boost changes speed at once
        const Vec3 before = jetPosition();
        tw().step();
        // The distance covered in a single frame, divided by that frame's length, is the velocity.
        const Vec3 v = (jetPosition() - before) / TestWorld::kFrame;
        EXPECT_NEAR(v.x, c.perSecond.x, 1e-3f);
        EXPECT_NEAR(v.y, c.perSecond.y, 1e-3f);
        EXPECT_NEAR(v.z, c.perSecond.z, 1e-3f);
    }
}

// Counts the calls and still runs the real check, so the jet behaves as usual.
class CountingJet : public FlyControllerC {
public:
    int checks = 0;

protected:
    void CheckGroundDistance() override {
        ++checks;
        FlyControllerC::CheckGroundDistance();
    }
};

TEST_F(FlightTest, SwitchButtonsAreOfferedWithinFiveUnitsOfTheGround) {
    const float kUnmeasured = -1.f;  // the row leaves the jet's own starting value
    // Without ground under it the ray misses and the last distance stands, which pins the threshold
    // exactly; the rows with ground show the measurement itself.
    struct Case {
        const char* name;
        bool hasGround;
        float height;
        float storedDistance;
        bool offered;
    };
    const Case cases[] = {
        {"first frame, no ground in reach of the ray", false, 100.f, kUnmeasured, false},
        {"a distance of exactly 5", false, 100.f, 5.f, true},
        {"a distance of 5.01", false, 100.f, 5.01f, false},
        {"4.9 above the ground", true, 4.9f, 0.f, true},
        {"5.1 above the ground", true, 5.1f, 0.f, false},
        {"high above the ground", true, 40.f, 0.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        if (c.hasGround) ground(0.f);
        tw().step();
        makeJet({0.f, c.height, 0.f}, false);
        if (c.storedDistance != kUnmeasured) jet->groundDistance = c.storedDistance;
        tw().step();
        EXPECT_EQ(jet->canChange, c.offered) << std::setprecision(9) << jet->groundDistance;
        if (c.hasGround) {
            EXPECT_NEAR(jet->groundDistance, c.height, 1e-4f);
        }
    }
}

TEST_F(FlightTest, TheGroundCheckIsCalledThroughTheOverride) {
    engine::SceneObject* body = tw().make("Jet");
    body->addComponent<engine::physics::CharacterMover>();
    auto* counting = body->addComponent<CountingJet>();
    tw().step(3);
    EXPECT_EQ(counting->checks, 3);
}

TEST_F(FlightTest, NothingMovesAtTimeScaleZero) {
    makeJet({0.f, 50.f, 0.f});
    jet->Stamina = 60.f;
    key("L", true);
    axis("Vertical", 1.f);
    axis("Horizontal", 1.f);
    // Set after the settling frame, with every input already held. The camera steers by a fixed
    // amount per frame, so a zero time step alone would not stop it; hence the exact comparison of
    // its yaw.
    tw()->time().timeScale = 0.f;
    const Vec3 jetAt = jetPosition();
    const Vec3 camAt = cam->transform().position();
    const float yaw = cam->x;
    tw().step(30);
    EXPECT_EQ(jetPosition(), jetAt);
    EXPECT_EQ(cam->transform().position(), camAt);
    EXPECT_EQ(cam->x, yaw);
    EXPECT_EQ(jet->Stamina, 60.f);
}

TEST_F(FlightTest, TheHeadingIsTheCameraYaw) {
    makeJet({0.f, 50.f, 0.f});
    axis("Vertical", 1.f);
    tw().step(20);
    EXPECT_NEAR(engine::deltaAngle(jet->transform().eulerAngles().y, cam->x), 0.f, 1e-3f);
    axis("Horizontal", 1.f);
    tw().step(20);
    EXPECT_GT(cam->x, 20.f * 0.5f - 1e-3f);
    EXPECT_NEAR(engine::deltaAngle(jet->transform().eulerAngles().y, cam->x), 0.5f,
                1e-2f);  // the camera turns after the jet, so the jet is a frame behind
}

TEST_F(FlightTest, KeySteeringIsPerSecondAtAnyFrameRate) {
    // A held key turns the jet 30 degrees a second with TurnSpeed 5, at 60 and at 30 frames a second
    // alike: a slow phone must not turn half as fast.
    for (float dt : {1.f / 60.f, 1.f / 30.f}) {
        SCOPED_TRACE(dt);
        restart();
        engine::SceneObject* target = tw().make("Target");
        cam = tw().make("Cam")->addComponent<ARPGcameraC>();
        cam->target = target;
        cam->TurnSpeed = 5.f;
        tw().step(1, dt);
        const float start = cam->x;
        axis("Horizontal", 1.f);
        const int frames = static_cast<int>(std::lround(1.f / dt));
        tw().step(frames, dt);
        EXPECT_NEAR(cam->x - start, 30.f, 1e-2f);
    }
}

TEST_F(FlightTest, OnlyAWallPullsTheCameraIn) {
    struct Case {
        const char* tag;
        float expected;  // distance from the look point
    };
    for (const Case& c : {Case{"Wall", 3.f - ARPGcameraC::kWallMargin}, Case{"Rock", 4.f}}) {
        SCOPED_TRACE(c.tag);
        restart();
        engine::SceneObject* wall = tw().make("Obstacle");
        wall->setTag(c.tag);
        wall->transform().setPosition({0.f, 1.2f, -3.5f});  // near face 3 units behind the look point
        wall->addComponent<engine::physics::BoxCollider>()->size = {10.f, 10.f, 1.f};
        engine::SceneObject* target = tw().make("Target");
        cam = tw().make("Cam")->addComponent<ARPGcameraC>();
        cam->target = target;
        tw().step(3);
        const Vec3 look{0.f, cam->targetHeight, 0.f};
        EXPECT_NEAR(engine::distance(cam->transform().position(), look), c.expected, 1e-3f);
        EXPECT_NEAR(cam->transform().position().x, 0.f, 1e-4f);
    }
}

TEST_F(FlightTest, ZoomStaysWithinItsLimits) {
    struct Case {
        float wheel;
        float expected;
    };
    // A wheel held at 100 for ten frames zooms in and must stop at 1; at -100 it zooms out and
    // must stop at 6. The row with 0 shows that the distance stays at 4 without input.
    for (const Case& c : {Case{100.f, 1.f}, Case{-100.f, 6.f}, Case{0.f, 4.f}}) {
        SCOPED_TRACE(c.wheel);
        restart();
        engine::SceneObject* target = tw().make("Target");
        cam = tw().make("Cam")->addComponent<ARPGcameraC>();
        cam->target = target;
        axis("Mouse ScrollWheel", c.wheel);
        tw().step(10);
        EXPECT_FLOAT_EQ(cam->distance, c.expected);
    }
}

}  // namespace
