// The game's attack templates as designers ship them: a homing missile fired at a dummy hits and
// damages it, and the jet's bomb bursts into its cluster.

#include <gtest/gtest.h>

#include "game/player/AimAssist.h"
#include "game/player/Projectile.h"
#include "game/player/ProjectileController.h"
#include "platform/core/SceneObject.h"
#include "platform/packages/character/Health.h"
#include "platform/physics/BoxCollider.h"
#include "support/TestWorld.h"

namespace {

using engine::SceneObject;
using engine::Vec3;
using testing_support::TestWorld;

SceneObject* dummy(TestWorld& tw, Vec3 at) {
    SceneObject* d = tw.make("Dummy");
    d->setTag("Enemy");
    d->transform().setPosition(at);
    d->addComponent<engine::physics::BoxCollider>()->size = {2.f, 2.f, 2.f};
    d->addComponent<engine::character::Health>();
    return d;
}

TEST(AttackTemplatesTest, AHomingMissileFindsAndDamagesTheMarkedDummy) {
    TestWorld tw{TestWorld::Options::game()};
    SceneObject* target = dummy(tw, {12.f, 0.f, 25.f});
    dummy(tw, {-12.f, 0.f, 25.f});  // another enemy: the shot homes on the marked one only
    SceneObject* form = tw.make("Robot");
    form->setTag("Player");
    auto* aim = form->addComponent<game::AimAssist>();
    auto* launcher = form->addComponent<game::ProjectileController>();
    SceneObject* muzzle = tw.make("Muzzle", form);
    muzzle->transform().setLocalPosition({0.f, 0.f, 1.5f});
    game::ProjectileSlot slot;
    slot.prefab = tw->templateObject("templates/HomingMissile");
    slot.spawnPoints.emplace_back(muzzle);
    launcher->projectiles.push_back(slot);
    tw.step();
    aim->target = target;
    launcher->Shoot(0);
    // Turn the muzzle away: the missile still has to find its target by homing.
    muzzle->transform().setLocalRotation(engine::euler(0.f, -40.f, 0.f));
    tw.advance(4.0);
    auto* health = target->getComponent<engine::character::Health>();
    EXPECT_LE(health->currentHealth, 100.f - 60.f);
    EXPECT_EQ(tw->findAllWithTag("PlayerProjectile").size(), 0u);
}

TEST(AttackTemplatesTest, TheJetBombBurstsIntoSevenSmallBlasts) {
    TestWorld tw{TestWorld::Options::game()};
    SceneObject* ground = tw.make("Ground");
    ground->transform().setPosition({0.f, -0.5f, 0.f});
    ground->addComponent<engine::physics::BoxCollider>()->size = {50.f, 1.f, 50.f};
    tw->instantiate(*tw->templateObject("templates/JetBomb"), {0.f, 8.f, 0.f}, engine::euler(90.f, 0.f, 0.f));
    int blasts = 0;
    for (int i = 0; i < 120 && blasts == 0; ++i) {
        tw.step();
        blasts = 0;
        for (const auto& root : tw->roots()) blasts += root->name() == "SmallExplosion(Clone)" ? 1 : 0;
    }
    EXPECT_EQ(blasts, 7);
}

}  // namespace
