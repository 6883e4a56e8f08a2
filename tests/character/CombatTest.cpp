// Contact damage and melee strikes in a world with physics.

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "platform/core/Prefs.h"
#include "platform/core/Registry.h"
#include "platform/input/Input.h"
#include "platform/packages/character/CharacterController.h"
#include "platform/packages/character/Damage.h"
#include "platform/packages/character/Health.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using namespace engine::physics;
using engine::character::CharacterController;
using engine::character::Damage;
using engine::character::Health;

// Each test gets a fresh world with the game options. Positions are set directly, and a few steps
// follow so that physics sees the move before anything is checked.
class CombatTest : public ::testing::Test {
protected:
    CombatTest() : tw(testing_support::TestWorld::Options::game()) {}

    /// A kinematic box with a Health on its root, tagged `tag`, starting far from the origin.
    Health* target(const std::string& name, const std::string& tag) {
        SceneObject* o = tw.make(name);
        o->setTag(tag);
        // Far enough out that nothing touches it until a test moves it in.
        o->transform().setPosition({20, 0, 0});
        o->addComponent<Rigidbody>()->isKinematic = true;
        // The collider sits on a child, so a hit reaches the Health only by searching upwards from
        // the touched collider.
        SceneObject* part = tw.make("Part", o);
        part->addComponent<BoxCollider>();
        auto* h = o->addComponent<Health>();
        // Both values are set, so damage is read as the difference from 100.
        h->currentHealth = h->maxHealth = 100;
        return h;
    }

    /// A ground form standing at the origin facing +z on a floor, reading no input.
    CharacterController* robot() {
        SceneObject* ground = tw.make("Ground");
        ground->transform().setPosition({0, -0.5f, 0});
        ground->transform().setLocalScale({40, 1, 40});
        ground->addComponent<BoxCollider>();
        SceneObject* form = tw.make("Robot");
        form->setTag("Player");
        // Starts slightly above the floor and settles onto it, instead of starting inside it.
        form->transform().setPosition({0, 0.05f, 0});
        // Raises the body's centre by a metre, so that the object's own position is at the feet.
        form->addComponent<CharacterMover>()->center = {0, 1, 0};
        auto* cc = form->addComponent<CharacterController>();
        // Strikes are called directly; a test that steers through Input has to switch this back
        // on.
        cc->readInput = false;
        return cc;
    }

    /// An enemy body at `distance` metres, `bearing` degrees clockwise from the form's nose (+z).
    Health* enemyAt(const std::string& name, float distance, float bearing) {
        Health* h = target(name, "Enemy");
        const float r = glm::radians(bearing);
        // Bearing 0 lies on +z and 90 on +x: 1.5 m at 40 degrees is about (0.96, 0, 1.15).
        // Negative bearings are to the left.
        h->transform().setPosition({distance * std::sin(r), 0.f, distance * std::cos(r)});
        return h;
    }

    static float yawOf(const Component* c) {
        const float y = c->transform().eulerAngles().y;
        // Folds the angle into -180 up to but not including 180, so it compares directly with a
        // signed bearing: 305 + 540 = 845, modulo 360 is 125, minus 180 is -55.
        return std::fmod(y + 540.f, 360.f) - 180.f;
    }

    testing_support::TestWorld tw;
};

TEST_F(CombatTest, TriggerDamagesOncePerContact) {
    SceneObject* zone = tw.make("Zone");
    zone->addComponent<SphereCollider>()->isTrigger = true;
    auto* damage = zone->addComponent<Damage>();
    damage->amount = 15;
    damage->tags = {"Enemy"};
    Health* enemy = target("Enemy1", "Enemy");
    Health* bystander = target("Bystander", "Untagged");
    // Lets both bodies be simulated outside the zone first, so moving them in counts as a fresh
    // contact.
    tw.step(2);

    auto moveTo = [&](Health* h, float x) { h->transform().setPosition({x, 0, 0}); };
    moveTo(enemy, 0);
    moveTo(bystander, 0.2f);
    // Ten steps inside cost 15 once, not 15 per step.
    tw.step(10);  // stays inside: one contact
    EXPECT_FLOAT_EQ(enemy->currentHealth, 85);
    EXPECT_FLOAT_EQ(bystander->currentHealth, 100) << "a tag outside the list is not damaged";
    moveTo(enemy, 20);
    // The zone has to notice the departure before the return can count as a new contact.
    tw.step(3);
    moveTo(enemy, 0);
    tw.step(3);
    EXPECT_FLOAT_EQ(enemy->currentHealth, 70) << "a new contact after leaving damages again";
}

TEST_F(CombatTest, AnEnemyPlacedUnderALevelObjectTakesTheHitOnItsOwnBody) {
    // Levels group their enemies under a content object without a Health or the tag: the hit goes to
    // the nearest object up from the touched collider that has a Health.
    SceneObject* zone = tw.make("Zone");
    zone->addComponent<SphereCollider>()->isTrigger = true;
    auto* damage = zone->addComponent<Damage>();
    damage->amount = 15;
    damage->tags = {"Enemy"};
    SceneObject* content = tw.make("LevelContent");
    Health* enemy = target("Enemy1", "Enemy");
    enemy->object().transform().setParent(&content->transform(), true);
    tw.step(2);
    enemy->transform().setPosition({0, 0, 0});
    tw.step(3);
    EXPECT_FLOAT_EQ(enemy->currentHealth, 85);
}

TEST_F(CombatTest, ForwardWalkAndPunchHitsTheEnemyInFront) {
    SceneObject* ground = tw.make("Ground");
    ground->transform().setPosition({0, -0.5f, 0});
    ground->transform().setLocalScale({40, 1, 40});
    ground->addComponent<BoxCollider>();

    // Built by hand because robot() turns input off, and this form has to walk through the Input
    // service.
    SceneObject* form = tw.make("Robot");
    form->setTag("Player");
    form->transform().setPosition({0, 0.1f, 0});
    auto* mover = form->addComponent<CharacterMover>();
    mover->center = {0, 1, 0};
    auto* cc = form->addComponent<CharacterController>();
    int punches = 0;
    // Both hands feed one counter, so the test does not depend on which fist strikes.
    cc->onRightPunch.addListener([&] { ++punches; });
    cc->onLeftPunch.addListener([&] { ++punches; });

    auto* in = tw->service<input::Input>();
    ASSERT_NE(in, nullptr);
    // The axis stays held under this source name until clearSource(), so the form walks for the
    // whole second.
    in->setVirtualAxis("test", "Vertical", 1.f);
    tw.advance(1.0);
    in->clearSource("test");
    tw.step(2);
    const float z = form->transform().position().z;
    EXPECT_NEAR(z, cc->walkSpeed * 1.0f, 0.4f);
    EXPECT_TRUE(cc->isGrounded());

    Health* enemy = target("Enemy1", "Enemy");
    // Placed relative to where the walk ended, since the distance walked is only known within 0.4
    // m.
    enemy->transform().setPosition({0, 1, z + 1.4f});
    tw.step(2);
    // punch() returns how many targets it hit at once. The second call is refused by the cooldown,
    // so it returns 0 and takes no health.
    EXPECT_EQ(cc->punch(), 1);
    EXPECT_EQ(cc->punch(), 0) << "within the cooldown";
    EXPECT_FLOAT_EQ(enemy->currentHealth, 100 - cc->punchDamage);
    // Outlasts the punch's cooldown, so the kick is accepted.
    tw.advance(0.5);
    EXPECT_EQ(cc->kick(), 1);
    EXPECT_FLOAT_EQ(enemy->currentHealth, 100 - cc->punchDamage - cc->kickDamage);
    // Neither the refused punch nor the kick raises a punch event.
    EXPECT_EQ(punches, 1);
}

TEST_F(CombatTest, APunchHitsWhatIsInFrontAndBesideButNotBehind) {
    CharacterController* cc = robot();
    Health* front = enemyAt("Front", 1.5f, 0.f);
    Health* side = enemyAt("Side", 1.5f, 40.f);
    Health* behind = enemyAt("Behind", 1.5f, 180.f);
    tw.step(2);
    cc->punch();
    // Runs the strike to its end, so a hit that lands after the call is counted too. The exact
    // health values also show that each enemy is hit only once.
    tw.advance(0.5);
    EXPECT_FLOAT_EQ(front->currentHealth, 100 - cc->punchDamage);
    EXPECT_FLOAT_EQ(side->currentHealth, 100 - cc->punchDamage);
    EXPECT_FLOAT_EQ(behind->currentHealth, 100) << "the fist does not reach behind the back";
}

TEST_F(CombatTest, AStrikeTurnsToTheNearestEnemyInTheLockCone) {
    struct Case {
        const char* what;
        float distance, bearing;
        bool turns;  // the form faces the enemy after the strike, and the strike lands
    };
    const Case cases[] = {
        {"near, well to the side", 2.5f, 50.f, true},
        {"a lunge away, the other side", 3.2f, -55.f, true},
        {"beyond the lock range", 6.f, 30.f, false},
        {"behind the form", 2.f, 150.f, false},
    };
    CharacterController* cc = robot();
    tw.step(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous strike may have turned and moved the form, so each row starts from the same
        // pose.
        cc->transform().setPositionAndRotation({0.f, 0.05f, 0.f}, engine::euler(Vec3(0.f)));
        Health* enemy = enemyAt(c.what, c.distance, c.bearing);
        tw.step(2);
        cc->punch();
        // Gives the turn and any lunge time to finish, and lets the cooldown run out before the
        // next row strikes.
        tw.advance(0.5);
        // A strike with no enemy in the cone leaves the form facing straight ahead, at yaw 0.
        EXPECT_NEAR(yawOf(cc), c.turns ? c.bearing : 0.f, 0.5f);
        EXPECT_EQ(enemy->currentHealth < 100, c.turns);
        EXPECT_EQ(cc->lockedTarget() == &enemy->object(), c.turns);
        // Only one enemy may stand in the world per row, or the nearest one could be left over
        // from an earlier row. The step lets the removal take effect.
        tw->remove(enemy->object());
        tw.step(1);
    }
}

TEST_F(CombatTest, AStrikeGoesOnHittingWhatComesIntoReachWhileItIsActiveOnly) {
    CharacterController* cc = robot();
    Health* late = enemyAt("Late", 5.f, 0.f);
    Health* tooLate = enemyAt("TooLate", 9.f, 0.f);
    tw.step(2);
    // The 0 here means that nothing was hit, not that the strike was refused: it has started and
    // stays active over the next steps.
    EXPECT_EQ(cc->punch(), 0) << "nothing in reach yet";
    tw.step(3);  // within the active frames it steps in
    late->transform().setPosition({0, 0, 1.5f});
    tw.step(2);
    EXPECT_FLOAT_EQ(late->currentHealth, 100 - cc->punchDamage);
    // The enemy is still in reach while the strike goes on, so this shows that a strike remembers
    // whom it has hit.
    tw.step(4);
    EXPECT_FLOAT_EQ(late->currentHealth, 100 - cc->punchDamage) << "once per strike";
    // Passes the whole active time, counted from a moment when the strike was already running, so
    // the window is surely closed.
    tw.advance(cc->strikeActive);
    // Set a little to the side because the first enemy still stands straight ahead.
    tooLate->transform().setPosition({0.4f, 0, 1.5f});
    tw.step(3);
    EXPECT_FLOAT_EQ(tooLate->currentHealth, 100) << "after the active frames the strike is over";
}

TEST_F(CombatTest, AStrikeHurtsTheBodyOfAnEnemyPlacedUnderALevelObjectButNotThroughItsDetectionSphere) {
    // Levels group their enemies under a content object, and each enemy carries a wide trigger sphere
    // that detects the player: the strike reaches the body nearby, never one far off by its sphere.
    CharacterController* cc = robot();
    SceneObject* content = tw.make("LevelContent");
    Health* near = enemyAt("Near", 1.5f, 10.f);
    Health* far = enemyAt("Far", 12.f, 0.f);
    for (Health* h : {near, far}) {
        h->object().transform().setParent(&content->transform(), true);
        SceneObject* detector = tw.make("Detector", &h->object());
        auto* sphere = detector->addComponent<SphereCollider>();
        sphere->isTrigger = true;
        // Far stands 12 m away, so its 20 m sphere reaches over the form. The sphere hangs below
        // an object with a Health, and a strike that counted triggers would hurt Far from across
        // the level.
        sphere->radius = 20.f;
    }
    tw.step(2);
    EXPECT_EQ(cc->punch(), 1);
    tw.advance(0.5);
    EXPECT_FLOAT_EQ(near->currentHealth, 100 - cc->punchDamage);
    EXPECT_FLOAT_EQ(far->currentHealth, 100);
    // The lock names the object that carries the Health, not the level object above it.
    EXPECT_EQ(cc->lockedTarget(), &near->object());
}

TEST_F(CombatTest, KeysTurnAtARateAndTheMouseByTheDegreeWithThePlayersSensitivity) {
    CharacterController* cc = robot();
    // robot() switches input off, and this test steers through the Input service.
    cc->readInput = true;
    auto* in = tw->service<input::Input>();
    ASSERT_NE(in, nullptr);
    tw.step(2);

    // A short tap of Right: a tenth of a second at the key rate, a few degrees, not a swing.
    in->setVirtualAxis("test", "Horizontal", 1.f);
    tw.advance(0.1);
    in->clearSource("test");
    tw.step(2);
    EXPECT_NEAR(yawOf(cc), cc->keyTurnRate * 0.1f, 2.5f);
    EXPECT_LT(yawOf(cc), 20.f);

    // Holding it turns at the rate: a second more, keyTurnRate degrees more.
    const float before = yawOf(cc);
    // Half a second at the key rate adds half of keyTurnRate. The start yaw is subtracted, which
    // works as long as the total stays below 180, where yawOf() wraps round.
    in->setVirtualAxis("test", "Horizontal", 1.f);
    tw.advance(0.5);
    in->clearSource("test");
    tw.step(1);
    EXPECT_NEAR(yawOf(cc) - before, cc->keyTurnRate * 0.5f, 2.5f);

    // A 100 pixel drag of the mouse ("Mouse X" 0.1 a pixel) in one frame, then with sensitivity 2.
    struct Drag {
        float sensitivity;
        float degrees;
    };
    for (const Drag d : {Drag{1.f, 100 * 0.1f * cc->lookTurnRate}, Drag{2.f, 2 * 100 * 0.1f * cc->lookTurnRate}}) {
        SCOPED_TRACE(d.sensitivity);
        in->setLookSensitivity(tw->prefs(), d.sensitivity);
        cc->transform().setRotation(engine::euler(Vec3(0.f)));
        // 100 pixels at 0.1 each make an axis value of 10. It is held for a single step and then
        // cleared, as one frame's mouse movement would be; the turn is 10 * lookTurnRate *
        // sensitivity and does not depend on the frame time.
        in->setVirtualAxis("test", "Mouse X", 10.f);
        tw.step(1);
        in->clearSource("test");
        // The extra steps show that the turn stops with the mouse.
        tw.step(2);
        EXPECT_NEAR(yawOf(cc), d.degrees, 0.1f);
    }
    // The last sensitivity set in the loop is the one found in the preferences.
    EXPECT_FLOAT_EQ(tw->prefs().getFloat(input::Input::kLookSensitivityPrefKey), 2.f) << "kept for later runs";

    // Walking goes where the form faces: forward after the turn, not sideways.
    cc->transform().setRotation(engine::euler(Vec3(0.f, 90.f, 0.f)));
    // Facing 90 degrees means facing +x, so a second of walking shows up in x and leaves z near 0.
    in->setVirtualAxis("test", "Vertical", 1.f);
    tw.advance(1.0);
    in->clearSource("test");
    EXPECT_NEAR(cc->transform().position().x, cc->walkSpeed, 0.4f);
    EXPECT_NEAR(cc->transform().position().z, 0.f, 0.2f);
}

TEST(LookSensitivityTest, AStoredValueIsReadBackAndKeptWithinRange) {
    struct Case {
        float stored, applied;
    };
    // Values outside the range are pulled to the nearer limit. NaN compares false with both
    // limits, so clamping alone would let it through; it has to fall back to 1.
    for (const Case c : {Case{1.5f, 1.5f}, Case{0.f, input::Input::kMinLookSensitivity},
                         Case{40.f, input::Input::kMaxLookSensitivity}, Case{NAN, 1.f}}) {
        testing_support::TestWorld tw;
        // Written straight to the preferences, not through setLookSensitivity(), so the check is
        // on what loading does with a bad stored value.
        tw->prefs().setFloat(input::Input::kLookSensitivityPrefKey, c.stored);
        // A fresh Input has no sensitivity from earlier use, so what it reports comes from
        // loadBindings().
        input::Input in;
        in.loadBindings(tw->prefs());
        EXPECT_FLOAT_EQ(in.lookSensitivity(), c.applied) << c.stored;
    }
}

}  // namespace
