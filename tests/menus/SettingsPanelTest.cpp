// The settings and help panels on the main menu: every choice takes effect at once (volumes reach the
// sound mix, the language reaches every localised text, hidden touch controls draw and catch nothing,
// a key pressed after choosing an action becomes its key) and is there again in the next run.

#include <cmath>
#include <filesystem>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "game/effects/AudioPlayer.h"
#include "game/effects/GameSettings.h"
#include "game/effects/GlobalAudioPlayer.h"
#include "game/menus/PlayerSettings.h"
#include "game/menus/SettingsPanel.h"
#include "game/menus/UIManager.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/packages/touch/TouchButton.h"
#include "platform/render/RenderQuality.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;

// Works the settings, keys and help pages through button taps, slider changes and key events, then
// checks both the effect at once and the stored preference. Tests of persistence run two worlds
// one after the other over the same data directory: a scope ends the first before the second
// starts, so the second has to learn the choice from what was saved. Some state outlives a world,
// such as the full-screen flag and the volumes in GameSettings, and is put back by hand so that it
// neither leaks into another test nor fakes a successful load.
TestWorld::Options gameOn(const std::filesystem::path& dataDir) {
    TestWorld::Options o = TestWorld::Options::game();
    o.dataDir = dataDir;
    return o;
}

class SettingsPanelTest : public ::testing::Test {
protected:
    // The fixture owns the directory but no world; each test builds its own, which lets one test
    // run the game twice on the same saved data.
    SettingsPanelTest() : dataDir(TestWorld::makeTempDir("velstrand-settings")) {}
    ~SettingsPanelTest() override {
        // Full screen is static state of Screen, so a test that turns it on would otherwise hand
        // it to the next one.
        engine::Screen::setFullscreen(false);
        // The worlds are locals of the test bodies and are gone by now, so nothing still uses the
        // directory when it is deleted.
        std::filesystem::remove_all(dataDir);
    }

    void startMenu(TestWorld& t) {
        t->loadSceneNow("MainMenu");
        t.step(2);
        ASSERT_TRUE(game::UIManager::ins);
    }
    // Paths are relative to the settings panel, whose own SettingsButton is the way in from the
    // menu. Pages that are switched off are found too, so a test can read the text of a hidden
    // page.
    engine::SceneObject& at(TestWorld& t, const std::string& path) {
        engine::SceneObject* o = t->findByPath("Canvas/SettingsPanel/" + path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    std::string textOf(TestWorld& t, const std::string& path) {
        return at(t, path).getComponent<engine::ui::Text>()->text;
    }
    /// A tap on a button of the panel, as a player's finger does it (false when it is not on screen).
    bool tap(TestWorld& t, const std::string& path) {
        auto* b = at(t, path).getComponent<engine::ui::Button>();
        const bool clicked = b && engine::ui::UiSystem::of(t.world())->click(*b);
        // The frame after the click lets the pages and labels catch up before the caller reads
        // them.
        t.step();
        return clicked;
    }
    game::SettingsPanel& panel(TestWorld& t) {
        return *t->findByPath("Canvas/SettingsPanel")->getComponent<game::SettingsPanel>();
    }

    std::filesystem::path dataDir;
};

// The loudness of what the loopback device mixed over a few frames.
float mixLevel(TestWorld& t) {
    auto* audio = t->service<engine::audio::Audio>();
    double sum = 0.0;
    std::size_t n = 0;
    for (int i = 0; i < 6; ++i) {
        t.step();
        for (float s : audio->lastMix()) sum += static_cast<double>(s) * s;
        n += audio->lastMix().size();
    }
    // This is the root mean square of the samples: 0.5 and -0.5 give 0.5. It scales in step with
    // the volume, so two levels can be compared as a plain ratio. With no samples at all the
    // result is 0 instead of a division by zero.
    return n ? static_cast<float>(std::sqrt(sum / static_cast<double>(n))) : 0.f;
}

TEST_F(SettingsPanelTest, VolumesReachTheMixAtOnceAndAreKeptForTheNextRun) {
    {
        TestWorld t(gameOn(dataDir));
        startMenu(t);
        ASSERT_TRUE(tap(t, "SettingsButton"));
        ASSERT_TRUE(at(t, "SettingsPnl").activeSelf());
        auto settings = t->assets().resource<game::GameSettings>("GameSettings");
        ASSERT_TRUE(settings);
        t.advance(1.0);  // the music starts shortly after the scene
        ASSERT_NE(t->find("Music"), nullptr);
        auto* music = t->find("Music")->getComponent<engine::audio::AudioSource>();
        ASSERT_TRUE(music->isPlaying()) << "the main menu plays its music";
        t->service<engine::audio::Audio>()->setCaptureMix(true);

        // The same stretch of music at full volume, then at a quarter.
        panel(t).ChangeMusicVolume(1.f);
        // Stopping and playing again starts the clip over. Without it the second measurement would
        // cover a later passage, and the ratio would show the music's own dynamics as well as the
        // volume.
        music->stop();
        music->play();
        const float loud = mixLevel(t);
        // A silent mix would make the ratio below meaningless, as loud is its divisor.
        ASSERT_GT(loud, 0.f);
        at(t, "SettingsPnl/Window/MusicSlider").getComponent<engine::ui::Slider>()->setValue(0.25f);
        music->stop();
        music->play();
        EXPECT_FLOAT_EQ(settings->MusicVolume, 0.25f);
        EXPECT_FLOAT_EQ(game::UIManager::ins->musicSlider->value(), 0.25f) << "every music slider agrees";
        EXPECT_FLOAT_EQ(t->findByPath("UIManager/Canvas/RootGameplay/PausePnl/MusicSlider")
                            ->getComponent<engine::ui::Slider>()
                            ->value(),
                        0.25f);
        // With the tolerance, ratios from 0.22 to 0.28 pass.
        EXPECT_NEAR(mixLevel(t) / loud, 0.25f, 0.03f) << "the music is a quarter as loud in the mix";

        at(t, "SettingsPnl/Window/SoundSlider").getComponent<engine::ui::Slider>()->setValue(0.4f);
        t.step();
        EXPECT_FLOAT_EQ(settings->SFXVolume, 0.4f);
        EXPECT_FLOAT_EQ(game::GlobalAudioPlayer::audioPlayer->source->volume, 0.4f) << "the effects source follows";

        // The 0.7 is the fallback handed to getFloat. Getting it back means that neither the 1.0
        // set first nor the slider's 0.25 has been stored yet, although several frames have
        // passed.
        EXPECT_FLOAT_EQ(t->prefs().getFloat(game::PlayerSettings::kMusicVolumeKey, 0.7f), 0.7f)
            << "a drag is not written frame by frame";
        // Long enough for the delayed write of both volumes to happen.
        t.advance(0.6);
        EXPECT_FLOAT_EQ(t->prefs().getFloat(game::PlayerSettings::kMusicVolumeKey), 0.25f);
        EXPECT_FLOAT_EQ(t->prefs().getFloat(game::PlayerSettings::kSfxVolumeKey), 0.4f);
        // A new process starts from the designer's values.
        settings->MusicVolume = 0.7f;
        settings->SFXVolume = 0.9f;
    }
    TestWorld next(gameOn(dataDir));
    startMenu(next);
    auto settings = next->assets().resource<game::GameSettings>("GameSettings");
    EXPECT_FLOAT_EQ(settings->MusicVolume, 0.25f);
    EXPECT_FLOAT_EQ(settings->SFXVolume, 0.4f);
    EXPECT_FLOAT_EQ(game::UIManager::ins->musicSlider->value(), 0.25f);
    ASSERT_TRUE(tap(next, "SettingsButton"));
    EXPECT_FLOAT_EQ(at(next, "SettingsPnl/Window/MusicSlider").getComponent<engine::ui::Slider>()->value(), 0.25f);
    // Put back once more, because the second world has loaded the saved volumes into the same
    // shared settings.
    settings->MusicVolume = 0.7f;
    settings->SFXVolume = 0.9f;
}

TEST_F(SettingsPanelTest, TheLanguageSwitchesEveryLocalisedTextAndStays) {
    {
        TestWorld t(gameOn(dataDir));
        startMenu(t);
        ASSERT_TRUE(tap(t, "SettingsButton"));
        EXPECT_EQ(textOf(t, "SettingsPnl/Window/Title"), "Settings");
        // The button steps through a list and wraps: this tap goes from English to German, the
        // second returns to English, and the third leaves German stored for the next run.
        ASSERT_TRUE(tap(t, "SettingsPnl/Window/LanguageButton"));
        EXPECT_EQ(t->prefs().getString("Language"), "de");
        EXPECT_EQ(textOf(t, "SettingsPnl/Window/Title"), "Einstellungen") << "shown";
        EXPECT_EQ(textOf(t, "SettingsPnl/Window/LanguageButton/Label"), "Deutsch");
        EXPECT_EQ(textOf(t, "SettingsButton/Label"), "Einstellungen") << "under the panel";
        ASSERT_TRUE(tap(t, "SettingsPnl/Window/HelpButton"));
        EXPECT_EQ(textOf(t, "HelpPnl/Window/Title"), "Steuerung") << "created after the change";
        EXPECT_NE(textOf(t, "HelpPnl/Window/Keys").find("Springen: Leertaste"), std::string::npos);
        ASSERT_TRUE(tap(t, "HelpPnl/Window/BackButton"));
        ASSERT_TRUE(tap(t, "SettingsButton"));
        ASSERT_TRUE(tap(t, "SettingsPnl/Window/LanguageButton"));
        EXPECT_EQ(t->prefs().getString("Language"), "en") << "the list goes round";
        // The help page was built in German and is switched off now, so this shows that a language
        // change also reaches texts that are not on screen.
        EXPECT_EQ(textOf(t, "HelpPnl/Window/Title"), "Controls") << "created before, hidden now";
        ASSERT_TRUE(tap(t, "SettingsPnl/Window/LanguageButton"));
    }
    TestWorld next(gameOn(dataDir));
    startMenu(next);
    EXPECT_EQ(textOf(next, "SettingsButton/Label"), "Einstellungen") << "the next run starts in German";
}

TEST_F(SettingsPanelTest, HiddenTouchControlsDrawAndCatchNothingAndStayHidden) {
    // Builds a touch button in code on a canvas of its own. Anchors and pivot sit in the
    // bottom-left corner and the offset is 20, so the button spans 20 to 120 on both axes and the
    // point (60, 60) falls inside it.
    auto addTouchButton = [](TestWorld& t) {
        engine::SceneObject* hud = t.make("TouchHud");
        hud->addComponent<engine::ui::RectTransform>();
        hud->addComponent<engine::ui::Canvas>()->sortOrder = 100;
        engine::SceneObject* fire = t.make("Fire", hud);
        auto* r = fire->addComponent<engine::ui::RectTransform>();
        r->anchorMin = r->anchorMax = r->pivot = engine::Vec2(0.f, 0.f);
        r->anchoredPosition = engine::Vec2(20.f, 20.f);
        fire->addComponent<engine::ui::Image>();
        return fire->addComponent<engine::touch::TouchButton>();
    };
    const engine::Vec2 onIt(60.f, 60.f);  // inside the 100 x 100 button at the bottom-left corner
    {
        TestWorld t(gameOn(dataDir));
        startMenu(t);
        engine::touch::TouchButton* fire = addTouchButton(t);
        auto* ui = engine::ui::UiSystem::of(t.world());
        EXPECT_EQ(ui->hitTest(onIt).handler, fire);
        // Counted before the settings page opens and compared after it has closed again, so the
        // page's own elements do not blur the comparison.
        const std::size_t shownElements = ui->elementCount();
        ASSERT_TRUE(tap(t, "SettingsButton"));
        EXPECT_EQ(textOf(t, "SettingsPnl/Window/TouchButton/Label"), "On");
        ASSERT_TRUE(tap(t, "SettingsPnl/Window/TouchButton"));
        EXPECT_EQ(textOf(t, "SettingsPnl/Window/TouchButton/Label"), "Off");
        ASSERT_TRUE(tap(t, "SettingsPnl/Window/BackButton"));
        // Something else may lie under this point, so the check is that the hit is not the button,
        // not that there is no hit.
        EXPECT_NE(ui->hitTest(onIt).handler, fire);
        EXPECT_TRUE(fire->object().activeInHierarchy()) << "hidden, not switched off";
        EXPECT_LT(ui->elementCount(), shownElements);
    }
    TestWorld next(gameOn(dataDir));
    startMenu(next);
    // This button is created after the preference was loaded, so hiding has to apply to controls
    // that appear later as well as to those present when the choice is made.
    engine::touch::TouchButton* fire = addTouchButton(next);
    next.step();
    EXPECT_NE(engine::ui::UiSystem::of(next.world())->hitTest(onIt).handler, fire) << "still hidden in the next run";
}

TEST_F(SettingsPanelTest, ARowTakesTheNextKeyAsItsActionsKey) {
    TestWorld t(gameOn(dataDir));
    startMenu(t);
    ASSERT_TRUE(tap(t, "SettingsButton"));
    ASSERT_TRUE(tap(t, "SettingsPnl/Window/KeysButton"));
    EXPECT_FALSE(at(t, "SettingsPnl").activeSelf()) << "the keys have a page of their own";
    auto* input = t->service<engine::input::Input>();
    EXPECT_EQ(textOf(t, "KeysPnl/Window/Rows/RowJump/Key"), "Space");
    ASSERT_TRUE(tap(t, "KeysPnl/Window/Rows/RowJump"));
    // From here the next key press belongs to the waiting row and is not treated as game input.
    EXPECT_TRUE(input->capturingKey());
    EXPECT_EQ(textOf(t, "KeysPnl/Window/Rows/RowJump/Key"), "Press a key...");
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = SDL_SCANCODE_J;
    input->handleEvent(&e);
    t.step();
    EXPECT_EQ(textOf(t, "KeysPnl/Window/Rows/RowJump/Key"), "J");
    // The binding is stored under the action's name, with the key's name as its value.
    EXPECT_EQ(t->prefs().getString("input.bind.Jump"), "J");
    e.type = SDL_KEYUP;
    input->handleEvent(&e);
    t.step();
    EXPECT_FALSE(input->getKey("Jump")) << "the answer itself fires nothing";
    e.type = SDL_KEYDOWN;
    input->handleEvent(&e);
    t.step();
    EXPECT_TRUE(input->getKey("Jump")) << "the input layer uses it from then on";

    // Escape while a row waits keeps the keys and does not close the panel.
    ASSERT_TRUE(tap(t, "KeysPnl/Window/Rows/RowPause"));
    // The event is still the key-down from the J press above; just the key is replaced.
    e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    input->handleEvent(&e);
    t.step();
    EXPECT_EQ(textOf(t, "KeysPnl/Window/Rows/RowPause/Key"), "Escape");
    EXPECT_TRUE(at(t, "KeysPnl").activeSelf());

    ASSERT_TRUE(tap(t, "KeysPnl/Window/BackButton"));
    EXPECT_TRUE(at(t, "SettingsPnl").activeSelf()) << "back to the settings page";
    ASSERT_TRUE(tap(t, "SettingsPnl/Window/HelpButton"));
    EXPECT_FALSE(at(t, "SettingsPnl").activeSelf());
    // The line break in the search text keeps a longer key name that merely starts with J from
    // matching.
    EXPECT_NE(textOf(t, "HelpPnl/Window/Keys").find("Jump: J\n"), std::string::npos)
        << "the help lists the keys as they are";
    ASSERT_TRUE(tap(t, "HelpPnl/Window/BackButton"));
    ASSERT_TRUE(tap(t, "SettingsButton"));
    ASSERT_TRUE(tap(t, "SettingsPnl/Window/KeysButton"));
    ASSERT_TRUE(tap(t, "KeysPnl/Window/ResetKeysButton"));
    EXPECT_EQ(textOf(t, "KeysPnl/Window/Rows/RowJump/Key"), "Space");
    // Resetting removes the stored entry instead of writing Space into it, so the action falls
    // back to its default.
    EXPECT_FALSE(t->prefs().hasKey("input.bind.Jump"));
}

TEST_F(SettingsPanelTest, EscapeClosesTheTopPageOnly) {
    TestWorld t(gameOn(dataDir));
    startMenu(t);
    auto* input = t->service<engine::input::Input>();
    // A full press and release with a frame after each, so that the next call counts as a new
    // press. The three calls below go from the keys page to the settings page, then to the menu,
    // then to the quit question.
    auto escape = [&] {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        input->handleEvent(&e);
        t.step();
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        input->handleEvent(&e);
        t.step();
    };
    ASSERT_TRUE(tap(t, "SettingsButton"));
    ASSERT_TRUE(tap(t, "SettingsPnl/Window/KeysButton"));
    escape();
    EXPECT_TRUE(at(t, "SettingsPnl").activeSelf()) << "the keys page goes back to the settings page";
    escape();
    EXPECT_FALSE(at(t, "SettingsPnl").activeSelf());
    // The main menu's own Escape (its quit question) waited underneath and did not fire.
    EXPECT_FALSE(t->findByPath("Canvas/QuitPrompt")->activeSelf());
    escape();
    EXPECT_TRUE(t->findByPath("Canvas/QuitPrompt")->activeSelf()) << "with the panel closed, Escape asks to quit";
}

TEST_F(SettingsPanelTest, FullScreenIsAskedOfTheWindowAndKept) {
    TestWorld t(gameOn(dataDir));
    startMenu(t);
    ASSERT_TRUE(tap(t, "SettingsButton"));
    EXPECT_EQ(textOf(t, "SettingsPnl/Window/FullscreenButton/Label"), "Off");
    ASSERT_TRUE(tap(t, "SettingsPnl/Window/FullscreenButton"));
    EXPECT_TRUE(engine::Screen::fullscreen());
    EXPECT_EQ(t->prefs().getInt(engine::kFullscreenPrefKey), 1);
    EXPECT_EQ(textOf(t, "SettingsPnl/Window/FullscreenButton/Label"), "On");
    // The change bypasses the panel, so the label can turn to Off only if it follows the window's
    // state and not just taps on its own button.
    engine::Screen::setFullscreen(false);  // F11 in the window
    t.step();
    EXPECT_EQ(textOf(t, "SettingsPnl/Window/FullscreenButton/Label"), "Off");
}

TEST_F(SettingsPanelTest, GraphicsQualityAndRenderScaleStepAndAreKeptForTheNextRun) {
    using engine::render::RenderQuality;
    {
        TestWorld t(gameOn(dataDir));
        startMenu(t);
        ASSERT_TRUE(tap(t, "SettingsButton"));
        EXPECT_EQ(textOf(t, "SettingsPnl/Window/QualityButton/Label"), "High");
        EXPECT_EQ(textOf(t, "SettingsPnl/Window/RenderScaleButton/Label"), "100 %");
        // High wraps round to low, which brings its own render scale; the scale then steps down from it.
        ASSERT_TRUE(tap(t, "SettingsPnl/Window/QualityButton"));
        EXPECT_EQ(textOf(t, "SettingsPnl/Window/QualityButton/Label"), "Low");
        EXPECT_EQ(textOf(t, "SettingsPnl/Window/RenderScaleButton/Label"), "75 %");
        ASSERT_TRUE(tap(t, "SettingsPnl/Window/RenderScaleButton"));
        // The scale steps on from the 75 % that Low brought, not from the 100 % shown before the
        // level changed.
        EXPECT_EQ(textOf(t, "SettingsPnl/Window/RenderScaleButton/Label"), "60 %");
        // The level and the scale picked by hand have separate keys: 0 stands for Low, and 60 is
        // the scale in percent.
        EXPECT_EQ(t->prefs().getInt(RenderQuality::kLevelKey), 0);
        EXPECT_EQ(t->prefs().getInt(RenderQuality::kRenderScaleKey), 60);
    }
    TestWorld t(gameOn(dataDir));
    // Read before the menu is loaded, so the result comes from the stored preferences alone: 60
    // percent becomes a factor of 0.6, and Low turns shadows off.
    const RenderQuality kept = RenderQuality::fromPrefs(t->prefs());
    EXPECT_EQ(kept.level, engine::render::QualityLevel::Low);
    EXPECT_FALSE(kept.shadows);
    EXPECT_FLOAT_EQ(kept.renderScale, 0.6f);
    startMenu(t);
    ASSERT_TRUE(tap(t, "SettingsButton"));
    EXPECT_EQ(textOf(t, "SettingsPnl/Window/RenderScaleButton/Label"), "60 %");
    // Choosing a level again forgets the scale picked by hand.
    ASSERT_TRUE(tap(t, "SettingsPnl/Window/QualityButton"));
    EXPECT_EQ(textOf(t, "SettingsPnl/Window/QualityButton/Label"), "Medium");
    EXPECT_EQ(textOf(t, "SettingsPnl/Window/RenderScaleButton/Label"), "85 %");
    // Had the entry stayed, the 60 % chosen under Low would override the 85 % that Medium brings.
    EXPECT_FALSE(t->prefs().hasKey(RenderQuality::kRenderScaleKey));
}

// A key another action already has is not taken silently: the keys page asks, on top of everything,
// whether to swap; Keep (Escape) leaves both as they were, Swap (Enter) trades them.
TEST_F(SettingsPanelTest, AKeyAnotherActionHasAsksToSwapOrKeep) {
    TestWorld t(gameOn(dataDir));
    startMenu(t);
    auto* input = t->service<engine::input::Input>();
    auto key = [&](SDL_Scancode code) {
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
    };
    ASSERT_TRUE(tap(t, "SettingsButton"));
    ASSERT_TRUE(tap(t, "SettingsPnl/Window/KeysButton"));
    struct Case {
        const char* answer;
        SDL_Scancode press;
        const char* gunsAfter;
        const char* rocketsAfter;
    };
    // The order matters: Keep leaves both bindings at their defaults, which is the start the Swap
    // case needs. Swap comes last, and the checks after the loop read what it stored.
    const Case cases[] = {{"keep (Escape)", SDL_SCANCODE_ESCAPE, "H", "K"},
                          {"swap (Enter)", SDL_SCANCODE_RETURN, "K", "H"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        ASSERT_TRUE(tap(t, "KeysPnl/Window/Rows/RowH"));  // the jet's guns
        key(SDL_SCANCODE_K);                              // the rockets' key
        ASSERT_TRUE(at(t, "KeysPnl/ConflictPnl").activeSelf()) << "the question is on screen";
        const std::string question = textOf(t, "KeysPnl/ConflictPnl/Dialog/Question");
        EXPECT_NE(question.find("Rocket / bomb"), std::string::npos) << question;
        EXPECT_NE(question.find("Jet guns"), std::string::npos) << question;
        // The argument names an action, not a key. Here the action H also has the key H by
        // default, so the two look alike until the swap.
        EXPECT_EQ(input->keyBinding("H"), "H") << "nothing changes before the answer";
        EXPECT_EQ(input->keyBinding("K"), "K");
        // While the question is modal, the Escape or Enter sent next is its answer. Without that,
        // Escape could close the keys page underneath instead.
        EXPECT_TRUE(engine::ui::UiSystem::of(t.world())->modalShown());
        key(c.press);
        EXPECT_FALSE(at(t, "KeysPnl/ConflictPnl").activeSelf());
        EXPECT_TRUE(at(t, "KeysPnl").activeSelf()) << "the answer closes the question only";
        EXPECT_EQ(input->keyBinding("H"), c.gunsAfter);
        EXPECT_EQ(input->keyBinding("K"), c.rocketsAfter);
        EXPECT_EQ(textOf(t, "KeysPnl/Window/Rows/RowH/Key"), c.gunsAfter);
        EXPECT_EQ(textOf(t, "KeysPnl/Window/Rows/RowK/Key"), c.rocketsAfter);
    }
    // Both halves of the trade must be stored; with one missing, the two actions would share a key
    // in the next run.
    EXPECT_EQ(t->prefs().getString("input.bind.H"), "K") << "the swap is kept";
    EXPECT_EQ(t->prefs().getString("input.bind.K"), "H");
}

}  // namespace
