// What the player sees when blows land, on the game scene's HUD: a marker and a health bar over the
// enemy the player hits (the bar only while it is being fought), a flash of that enemy's body, and
// red screen edges with a hint toward the attacker when the player is hit.

#include <string>
#include <vector>

#include "game/menus/HitFeedback.h"
#include "level/LevelFixture.h"
#include "platform/core/Screen.h"
#include "platform/packages/character/CharacterController.h"
#include "platform/packages/character/Health.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace level_test {
namespace {

using engine::character::Health;

class HitFeedbackTest : public LevelTest {
protected:
    void startLevelOne() {
        tw->prefs().setInt(game::keys::kCurrentLevel, 1);
        tw->loadSceneNow("MainScene");
        tw.step(2);
        auto* ok = panel("InstructionPnl/OkButton").getComponent<engine::ui::Button>();
        ASSERT_TRUE(engine::ui::UiSystem::of(tw.world())->click(*ok));
        tw.step(2);
        feedback = object("HUD").getComponent<game::HitFeedback>();
        ASSERT_NE(feedback, nullptr);
        robot = object("PlayerRobot").getComponent<engine::character::CharacterController>();
    }

    /// Level 1's first robot, put `ahead` metres in front of the player's form.
    Health* enemyAhead(float ahead) {
        engine::SceneObject& e = object("Level1Content/Enemies/Robot1");
        const engine::Transform& p = robot->transform();
        e.transform().setPosition(p.position() + p.forward() * ahead);
        return engine::character::findHealth(e);
    }

    bool active(const std::string& path) { return object("HUD/" + path).activeSelf(); }

    game::HitFeedback* feedback = nullptr;
    engine::character::CharacterController* robot = nullptr;
};

TEST_F(HitFeedbackTest, APunchThatLandsMarksTheEnemyFlashesItAndShowsItsHealthWhileItIsFought) {
    startLevelOne();
    Health* enemy = enemyAhead(1.5f);
    tw.step(2);
    EXPECT_FALSE(active("HitMarker"));
    EXPECT_FALSE(active("EnemyBar")) << "no bar before the fight";
    std::vector<engine::render::MeshRenderer*> parts;
    enemy->object().getComponentsInChildren(parts);
    ASSERT_FALSE(parts.empty());
    engine::render::MeshRenderer* part = parts.front();
    const engine::Color plain = part->color();

    robot->punch();
    tw.step(1);
    EXPECT_LT(enemy->currentHealth, enemy->maxHealth);
    EXPECT_TRUE(active("HitMarker"));
    EXPECT_TRUE(active("EnemyBar"));
    EXPECT_GT(part->color().r, plain.r) << "the enemy's body flashes";
    auto* fill = object("HUD/EnemyBar/Fill").getComponent<engine::ui::Image>();
    EXPECT_NEAR(fill->fillAmount(), enemy->currentHealth / enemy->maxHealth, 1e-4f);

    tw.advance(0.5);
    EXPECT_FALSE(active("HitMarker")) << "the marker is short";
    EXPECT_EQ(part->color(), plain) << "the flash is over and the body has its own colour back";
    EXPECT_TRUE(active("EnemyBar")) << "still being fought";
    tw.advance(feedback->barSeconds);
    EXPECT_FALSE(active("EnemyBar")) << "hidden once the fight has paused";

    robot->punch();
    tw.step(1);
    EXPECT_TRUE(active("EnemyBar"));
    enemy->takeDamage(enemy->maxHealth);
    tw.step(1);
    EXPECT_FALSE(active("EnemyBar")) << "a dead enemy has no bar";
}

TEST_F(HitFeedbackTest, ThePlayerHitFlashesTheScreenEdgesAndPointsTowardTheBlow) {
    startLevelOne();
    struct Case {
        const char* what;
        float right, ahead;  // where the blow comes from, from the form, in metres along the camera
        bool onRight, onTop;
    };
    const Case cases[] = {{"from the right", 6.f, 0.f, true, false},
                          {"from the left", -6.f, 0.5f, false, false},
                          {"from ahead", 0.f, 8.f, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tw.advance(1.0);
        EXPECT_FALSE(feedback->edgesShown());
        EXPECT_FALSE(active("DamageHint"));
        const engine::Transform& cam = engine::render::Camera::main()->transform();
        const engine::Vec3 f = engine::normalizedOrZero(engine::Vec3(cam.forward().x, 0.f, cam.forward().z));
        const engine::Vec3 r{f.z, 0.f, -f.x};
        robot->takeDamage(5.f, robot->transform().position() + r * c.right + f * c.ahead);
        tw.step(1);
        EXPECT_TRUE(feedback->edgesShown());
        ASSERT_TRUE(active("DamageHint"));
        const engine::Vec2 centre =
            object("HUD/DamageHint").getComponent<engine::ui::RectTransform>()->screenPosition();
        const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
        if (c.right != 0.f) {
            EXPECT_EQ(centre.x > w * 0.75f, c.onRight);
            EXPECT_EQ(centre.x < w * 0.25f, !c.onRight);
        }
        EXPECT_EQ(centre.y > h * 0.75f, c.onTop);
    }
    tw.advance(1.0);
    EXPECT_FALSE(feedback->edgesShown()) << "the flash fades";
}

// The class-wide damage event outlives every world: a world destroyed with its HUD still enabled
// (a benchmark or a tool making one world after another) must take the HUD off it, or the next
// world's first blow calls into freed memory.
TEST(HitFeedbackWorldTest, AWorldGoingAwayTakesItsHudOffTheDamageEvent) {
    const std::size_t before = Health::damageLanded.size();
    {
        testing_support::TestWorld tw;
        tw.make("HUD")->addComponent<game::HitFeedback>();
        tw.step(1);
        EXPECT_EQ(Health::damageLanded.size(), before + 1);
    }
    EXPECT_EQ(Health::damageLanded.size(), before);
}

}  // namespace
}  // namespace level_test
