// Contact damage and melee strikes in a world with physics.

#include <memory>

#include <gtest/gtest.h>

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
using engine::character::CharacterController;
using engine::character::Damage;
using engine::character::Health;

// Targets wait at x = 20 and are moved into reach by setting their position, so each test decides
// when a contact or strike can happen. Frames must be stepped after a move for physics to notice
// it.
class CombatTest : public ::testing::Test {
protected:
    CombatTest() : tw(testing_support::TestWorld::Options::game()) {}

    /// A kinematic box with a Health on its root, tagged `tag`, starting far from the origin.
    Health* target(const std::string& name, const std::string& tag) {
        SceneObject* o = tw.make(name);
        o->setTag(tag);
        o->transform().setPosition({20, 0, 0});
        // Kinematic, so gravity and pushes do not move the target and it stays where the test puts
        // it.
        o->addComponent<Rigidbody>()->isKinematic = true;
        // The collider sits on a child while Health and the tag are on the root, so a hit has to
        // find its way up from the touched part.
        SceneObject* part = tw.make("Part", o);
        part->addComponent<BoxCollider>();
        auto* h = o->addComponent<Health>();
        h->currentHealth = h->maxHealth = 100;
        return h;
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
    // Lets physics take in the bodies while they are still far away, so that the move below begins
    // a new contact.
    tw.step(2);

    auto moveTo = [&](Health* h, float x) { h->transform().setPosition({x, 0, 0}); };
    moveTo(enemy, 0);
    // The bystander stands in the zone together with the enemy, so only its tag can spare it.
    moveTo(bystander, 0.2f);
    tw.step(10);  // stays inside: one contact
    EXPECT_FLOAT_EQ(enemy->currentHealth, 85);
    EXPECT_FLOAT_EQ(bystander->currentHealth, 100) << "a tag outside the list is not damaged";
    // Three frames outside end the first contact. Coming back costs another 15: 100 to 85, then 85
    // to 70.
    moveTo(enemy, 20);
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
    // The position is set in world space, so the enemy reaches the zone whatever its parent's
    // placement.
    enemy->transform().setPosition({0, 0, 0});
    tw.step(3);
    EXPECT_FLOAT_EQ(enemy->currentHealth, 85);
}

TEST_F(CombatTest, ForwardWalkAndPunchHitsTheEnemyInFront) {
    SceneObject* ground = tw.make("Ground");
    // With a box one unit high, the centre at -0.5 puts the top of the ground at y = 0, just below
    // the robot's start at 0.1.
    ground->transform().setPosition({0, -0.5f, 0});
    ground->transform().setLocalScale({40, 1, 40});
    ground->addComponent<BoxCollider>();

    SceneObject* form = tw.make("Robot");
    form->setTag("Player");
    form->transform().setPosition({0, 0.1f, 0});
    auto* mover = form->addComponent<CharacterMover>();
    mover->center = {0, 1, 0};
    auto* cc = form->addComponent<CharacterController>();
    // Both hands share one counter, because the test does not depend on which hand strikes.
    int punches = 0;
    cc->onRightPunch.addListener([&] { ++punches; });
    cc->onLeftPunch.addListener([&] { ++punches; });

    auto* in = tw->service<input::Input>();
    ASSERT_NE(in, nullptr);
    in->setVirtualAxis("test", "Vertical", 1.f);
    tw.advance(1.0);
    // Releases the axis so that the robot is standing still when its position is read.
    in->clearSource("test");
    tw.step(2);
    const float z = form->transform().position().z;
    // One second at walkSpeed gives the expected distance; the tolerance leaves room for starting
    // and stopping.
    EXPECT_NEAR(z, cc->walkSpeed * 1.0f, 0.4f);
    EXPECT_TRUE(cc->isGrounded());

    Health* enemy = target("Enemy1", "Enemy");
    // Placed relative to the measured z and not the expected one, so the walk's tolerance of 0.4
    // does not change the distance of the strike. Height 1 matches the mover's center.
    enemy->transform().setPosition({0, 1, z + 1.4f});
    tw.step(2);
    // The return value is the number of targets hit. The second call comes without a frame in
    // between, so it must return 0 and take no health.
    EXPECT_EQ(cc->punch(), 1);
    EXPECT_EQ(cc->punch(), 0) << "within the cooldown";
    EXPECT_FLOAT_EQ(enemy->currentHealth, 100 - cc->punchDamage);
    // Half a second is enough for the cooldown to pass; without it the kick could be refused.
    tw.advance(0.5);
    EXPECT_EQ(cc->kick(), 1);
    EXPECT_FLOAT_EQ(enemy->currentHealth, 100 - cc->punchDamage - cc->kickDamage);
    // Neither the refused punch nor the kick may raise a punch event.
    EXPECT_EQ(punches, 1);
}

}  // namespace
