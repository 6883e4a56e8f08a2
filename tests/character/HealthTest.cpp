// Health and stamina rules of the character package, and the order of its notifications.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/packages/character/CharacterController.h"
#include "platform/packages/character/Health.h"
#include "support/TestWorld.h"

namespace {

using engine::character::CharacterController;
using engine::character::Health;

// Collects a Health's notifications in the order they arrive, so a test can compare the whole
// sequence and not just counts. The listeners capture this, so the object must stay in place for
// as long as the Health can still raise an event.
struct Watched {
    std::vector<std::string> events;
    void watch(Health& h) {
        h.onHit.addListener([this] { events.push_back("hit"); });
        h.onDeath.addListener([this] { events.push_back("death"); });
    }
};

TEST(HealthTest, ChangeHealthSetsClampedValue) {
    struct Case {
        float max, value, expected;
        bool dead;
    };
    // The value replaces the current health and is clamped to 0 and the maximum: 250 of 100 gives
    // 100, and -5 gives 0. Landing exactly on 0 already counts as dead.
    const Case cases[] = {
        {100, 73.6f, 73.6f, false}, {100, 250, 100, false}, {100, -5, 0, true}, {100, 0, 0, true}, {40, 50, 40, false},
    };
    testing_support::TestWorld tw;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto* h = tw.makeWith<Health>("Target");
        h->maxHealth = c.max;
        Watched w;
        w.watch(*h);
        h->changeHealth(c.value);
        EXPECT_FLOAT_EQ(h->currentHealth, c.expected);
        EXPECT_EQ(h->isDead(), c.dead);
        // Setting health to zero raises the death alone; the hit belongs to takeDamage.
        EXPECT_EQ(w.events, c.dead ? std::vector<std::string>{"death"} : std::vector<std::string>{});
    }
}

TEST(HealthTest, ChangeMaxHealthAddsNotBelowZero) {
    struct Case {
        float max, amount, expectedMax, expectedCurrent;
    };
    // The amount is added to the maximum, and current health only follows when it no longer fits:
    // 100 - 30 leaves 50 of 70, while 100 - 60 cuts the current 50 to 40. A raised maximum does
    // not heal.
    const Case cases[] = {{100, 73, 173, 50}, {100, -30, 70, 50}, {100, -60, 40, 40}, {100, -500, 0, 0}};
    testing_support::TestWorld tw;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        auto* h = tw.makeWith<Health>("Target");
        h->maxHealth = c.max;
        h->currentHealth = 50;
        h->changeMaxHealth(c.amount);
        EXPECT_FLOAT_EQ(h->maxHealth, c.expectedMax);
        EXPECT_FLOAT_EQ(h->currentHealth, c.expectedCurrent);
    }
}

TEST(HealthTest, DamageNotifiesHitThenDeathOnce) {
    testing_support::TestWorld tw;
    auto* h = tw.makeWith<Health>("Target");
    h->currentHealth = h->maxHealth = 30;
    Watched w;
    w.watch(*h);
    // The steps run 30 to 20 (hit), two calls that change nothing, 20 to 0 (hit, death), then
    // silence for the dead target. If -10 healed, the 25 would leave 5 and a third hit would
    // appear.
    h->takeDamage(10);
    h->takeDamage(0);
    h->takeDamage(-10);
    h->takeDamage(25);
    h->takeDamage(5);
    EXPECT_FLOAT_EQ(h->currentHealth, 0);
    EXPECT_TRUE(h->isDead());
    EXPECT_EQ(w.events, (std::vector<std::string>{"hit", "hit", "death"}));
    // Health given back arms the death again.
    h->changeHealth(20);
    EXPECT_FALSE(h->isDead());
    h->takeDamage(30);
    EXPECT_EQ(w.events, (std::vector<std::string>{"hit", "hit", "death", "hit", "death"}));
}

TEST(HealthTest, StaminaChangesAddWithinLimits) {
    struct Case {
        float current, max, add, addMax, expectedCurrent, expectedMax;
    };
    // Rows with addMax also check the pull on the current value: 100 - 70 gives a maximum of 30,
    // so 50 drops to 30.
    const Case cases[] = {
        {50, 100, 30, 0, 80, 100}, {50, 100, 80, 0, 100, 100}, {50, 100, -70, 0, 0, 100},
        {50, 100, 0, 40, 50, 140}, {50, 100, 0, -70, 30, 30},  {50, 100, 0, -200, 0, 0},
    };
    testing_support::TestWorld tw;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.add << " / " << c.addMax);
        auto* cc = tw.makeWith<CharacterController>("Form");
        cc->readInput = false;
        cc->currentStamina = c.current;
        cc->maxStamina = c.max;
        cc->changeStamina(c.add);
        cc->changeMaxStamina(c.addMax);
        EXPECT_FLOAT_EQ(cc->currentStamina, c.expectedCurrent);
        EXPECT_FLOAT_EQ(cc->maxStamina, c.expectedMax);
    }
}

TEST(HealthTest, FindHealthAnswersEitherKind) {
    testing_support::TestWorld tw;
    auto* jet = tw.makeWith<Health>("Jet");
    auto* robot = tw.makeWith<CharacterController>("Robot");
    auto* rock = tw.make("Rock");
    EXPECT_EQ(engine::character::findHealth(jet->object()), jet);
    // The controller is itself the health that is found, so the same pointer must come back.
    EXPECT_EQ(engine::character::findHealth(robot->object()), robot);
    EXPECT_EQ(engine::character::findHealth(*rock), nullptr);
}

}  // namespace
