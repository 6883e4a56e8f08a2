// The main menu's own screens as a player meets them: the quit question sits on top of the menu and
// takes every click and key until it is answered; the menu has one Quit, which asks; the pilot
// profile is a screen of its own, opened from the menu and closed with Back (Escape).

#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "game/menus/UIManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;

class MainMenuScreensTest : public ::testing::Test {
protected:
    TestWorld t{TestWorld::Options::game()};
    engine::input::Input* input = nullptr;
    engine::ui::UiSystem* ui = nullptr;

    void SetUp() override {
        engine::Screen::setSize(1280, 720);
        t->loadSceneNow("MainMenu");
        t.step(2);
        ASSERT_TRUE(game::UIManager::ins);
        input = t->service<engine::input::Input>();
        ui = engine::ui::UiSystem::of(t.world());
        ASSERT_TRUE(input && ui);
    }
    void key(SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = code;
        input->handleEvent(&e);
        t.step();
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        input->handleEvent(&e);
        t.step();
    }
    bool shown(const std::string& path) {
        engine::SceneObject* o = t->findByPath(path);
        return o && o->activeInHierarchy();
    }
    engine::ui::Button* button(const std::string& path) {
        engine::SceneObject* o = t->findByPath(path);
        return o ? o->getComponent<engine::ui::Button>() : nullptr;
    }
};

TEST_F(MainMenuScreensTest, TheQuitQuestionTakesEveryClickAndKeyUntilAnswered) {
    // Play and Shop, where a finger on the open menu meets them.
    ASSERT_EQ(ui->hitTest(engine::Vec2{200.f, 268.f}).handler, button("UIManager/Canvas/RootMainMenu/PlayButton"));
    ASSERT_EQ(ui->hitTest(engine::Vec2{200.f, 168.f}).handler, button("UIManager/Canvas/RootMainMenu/ShopButton"));
    // The player has moved the focus onto Play, as Tab does, before asking to quit.
    key(SDL_SCANCODE_TAB);
    key(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(shown("Canvas/QuitPrompt"));
    EXPECT_TRUE(ui->modalShown());

    // Clicks on the menu's buttons that the dimmed screen covers reach nothing: Play and Shop (the
    // column left of the dialog) do not react.
    EXPECT_EQ(ui->clickAt(engine::Vec2{640.f, 620.f}), nullptr) << "above the dialog: Title and nothing else";
    EXPECT_EQ(ui->hitTest(engine::Vec2{200.f, 268.f}).handler, nullptr) << "Play is under the dimmed screen";
    EXPECT_EQ(ui->clickAt(engine::Vec2{200.f, 168.f}), nullptr) << "Shop is under the dimmed screen";
    t.step();
    EXPECT_EQ(t->activeScene().name, "MainMenu");

    // The question's buttons are on top, over More games: a click on "Quit (Enter)" is that button.
    engine::ui::Button* yes = button("Canvas/QuitPrompt/Dialog/QuitYes");
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(ui->hitTest(engine::Vec2{515.f, 298.f}).handler, yes);

    // Tab walks the question's two buttons only.
    for (int i = 0; i < 4; ++i) {
        key(SDL_SCANCODE_TAB);
        engine::ui::Button* no = button("Canvas/QuitPrompt/Dialog/QuitNo");
        EXPECT_TRUE(yes->isFocused() || no->isFocused()) << "focus stays in the question, step " << i;
    }

    // Escape answers the question (Back), not the menu under it.
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(shown("Canvas/QuitPrompt"));
    EXPECT_FALSE(ui->modalShown());
    EXPECT_FALSE(t->quitRequested());

    // Asked again, Enter quits: the focused Play below is not pressed.
    key(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(shown("Canvas/QuitPrompt"));
    key(SDL_SCANCODE_RETURN);
    t.step(2);
    EXPECT_TRUE(t->quitRequested());
    EXPECT_EQ(t->activeScene().name, "MainMenu") << "the level selection did not open";
}

TEST_F(MainMenuScreensTest, OneQuitThatAsksAndTheProfileOnAScreenOfItsOwn) {
    EXPECT_EQ(t->findByPath("UIManager/Canvas/RootMainMenu/ExitButton"), nullptr) << "no second Quit that ends at once";
    ASSERT_NE(button("Canvas/QuitButton"), nullptr);
    EXPECT_FALSE(shown("Canvas/ProfileScreen")) << "the menu shows no developer panel";

    engine::ui::Button* open = button("Canvas/ProfileButton");
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(ui->click(*open));
    t.step(2);
    ASSERT_TRUE(shown("Canvas/ProfileScreen"));
    EXPECT_TRUE(ui->modalShown()) << "the profile covers the menu and takes its input";
    EXPECT_TRUE(shown("Canvas/ProfileScreen/Panel/Level/Value"));
    EXPECT_EQ(t->findByPath("Canvas/ProfileScreen/Panel/XpButton"), nullptr) << "no +10 XP for players";
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(shown("Canvas/ProfileScreen")) << "Escape goes back to the menu";
    EXPECT_FALSE(shown("Canvas/QuitPrompt")) << "and does not also ask to quit";
}

}  // namespace
