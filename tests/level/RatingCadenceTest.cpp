// The rating prompt comes after every second level: on a ten-level table, the success of levels 2, 4,
// ... 10 raises the rating prompt in place of the success panel, and either of its buttons goes on to
// the success panel; the other levels show the success panel at once.

#include "level/LevelFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace level_test {
namespace {

using game::GameManager;

TEST_F(LevelTest, TheRatingPromptComesAfterEverySecondLevel) {
    // The fixture scene with ten levels that succeed at the first reported kill (no targets, no briefing).
    const auto file = testing_support::fixture("level/LevelScene.json");
    nlohmann::json scene = tw->assets().readJson(file);
    for (auto& o : scene["objects"]) {
        if (!o.contains("components")) continue;
        for (auto& c : o["components"]) {
            if (c["type"] != "GameManager") continue;
            const nlohmann::json open = c["levels"][1];
            c["levels"] = nlohmann::json::array();
            for (int i = 0; i < 10; ++i) c["levels"].push_back(open);
        }
    }
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        const bool rating = level % 2 == 0;
        tw->prefs().setInt(game::keys::kCurrentLevel, level);
        tw->loadSceneFromJson(scene, "MainScene", file.string());
        tw.step(2);
        ASSERT_EQ(GameManager::levelNo, level - 1);
        gm().OnEnemyDead();
        tw.advance(3.6);
        EXPECT_EQ(shown("RatingPnl"), rating);
        EXPECT_EQ(shown("SuccessPnl"), !rating);
        if (rating) {
            // "Rate now" opens the game's store page first; either button goes on to the success panel.
            const bool rate = level % 4 == 0;
            auto* button =
                panel(rate ? "RatingPnl/RateButton" : "RatingPnl/LaterButton").getComponent<engine::ui::Button>();
            tw.log().clear();
            ASSERT_TRUE(engine::ui::UiSystem::of(tw.world())->click(*button));
            EXPECT_FALSE(shown("RatingPnl"));
            EXPECT_TRUE(shown("SuccessPnl"));
            EXPECT_EQ(tw.log().contains("Open URL " + ui().rateUrl), rate);
        }
    }
}

}  // namespace
}  // namespace level_test
