// The menu manager: one instance for the run, root panels switched by scene names, settings into the
// sliders, and the event assets its panels listen to.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/menus/ContainerWidth.h"
#include "game/menus/GameEventAsset.h"
#include "game/menus/UIManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/web/Web.h"
#include "support/TestWorld.h"

namespace {

using game::UIManager;

// Gives the menu tests a game world with helpers to load a scene, create the manager and read its
// root panels. A scene load here means a named scene with one "Ground" object, so only the name
// can drive the panels.
class UIManagerTest : public ::testing::Test {
protected:
    UIManagerTest() : tw(testing_support::TestWorld::Options::game()) {}

    void loadScene(const std::string& name) {
        tw->loadSceneFromJson(nlohmann::json::parse(R"({"objects": [{"name": "Ground"}]})"), name);
    }
    // Instantiates the template from resources, and the returned pointer is the component on the
    // copy. No frame is stepped here, so a test that needs the manager's first frame must call
    // tw.step itself.
    UIManager* createManager() {
        engine::SceneObject* tpl = tw->templateObject("resources/UIManager");
        EXPECT_NE(tpl, nullptr);
        engine::SceneObject* copy = tw->instantiate(*tpl);
        return copy->getComponent<UIManager>();
    }
    // Equality and streaming let EXPECT_EQ compare the three flags at once and print a mismatch as
    // digits, for example 010 when just the gameplay root is active.
    struct Roots {
        bool mainMenu, gameplay, inApp;
        friend bool operator==(const Roots&, const Roots&) = default;
        friend std::ostream& operator<<(std::ostream& o, const Roots& r) {
            return o << r.mainMenu << r.gameplay << r.inApp;
        }
    };
    // Reads through UIManager::ins rather than a returned pointer, so a manager must exist before
    // this is called.
    Roots roots() {
        UIManager& m = *UIManager::ins;
        return {m.rootMainMenu->activeSelf(), m.rootGameplay->activeSelf(), m.rootInApp->activeSelf()};
    }

    testing_support::TestWorld tw;
};

TEST_F(UIManagerTest, RootPanelsFollowSceneNamesByContainment) {
    loadScene("Boot");
    UIManager* m = createManager();
    ASSERT_EQ(UIManager::ins.get(), m);
    tw.step(1);  // subscribes to the scene notifications
    // Switched on by hand so that the steps below can tell a scene that leaves this root alone
    // from one that hides it.
    m->rootInApp->setActive(true);

    struct Step {
        const char* scene;
        Roots expected;
    };
    // The steps build on one another: each expected row assumes the panels as the row before left
    // them, so their order matters. "OldMainScene2" has text on both sides of the name, which
    // rules out a match on the whole name, the start or the end.
    const Step steps[] = {
        {"LevelSelection", {false, false, true}},  // neither name: nothing changes
        {"MainMenuNight", {true, false, false}},   // contains "MainMenu"
        {"MainScene", {false, true, false}},       // leaving the menu hides it and the in-app root
        {"Loading", {false, false, false}},        // leaving the game scene hides the gameplay root
        {"OldMainScene2", {false, true, false}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.scene);
        loadScene(s.scene);
        EXPECT_EQ(roots(), s.expected);
        EXPECT_TRUE(tw.log().contains(std::string("loaded") + s.scene));
    }
}

TEST_F(UIManagerTest, CreatedInTheGameSceneShowsTheGameplayRootWithSettingsInTheSliders) {
    loadScene("MainScene");
    UIManager* m = createManager();
    // Checked with no step in between: the root for the current scene is chosen while the manager
    // is being created, without waiting for a scene notification.
    EXPECT_EQ(roots(), (Roots{false, true, false}));
    ASSERT_TRUE(m->settings);
    EXPECT_FLOAT_EQ(m->musicSlider->value(), 0.7f);
    EXPECT_FLOAT_EQ(m->soundSlider->value(), 0.9f);
    EXPECT_EQ(m->levelToLoad, "LevelSelection");
    EXPECT_EQ(m->watchVideoType, game::WatchVideoType::Coins);
    EXPECT_TRUE(m->object().isAlive());
    loadScene("Other");
    EXPECT_TRUE(m->object().isAlive() && !m->object().isRemoved()) << "kept across loads";
}

TEST_F(UIManagerTest, SecondManagerRemovesItself) {
    loadScene("MainMenu");
    UIManager* first = createManager();
    tw.step(1);
    // A value other than the 0.7 a new manager shows, so the check below would notice if the
    // second manager wrote the settings into the sliders again.
    first->musicSlider->setValue(0.25f);
    createManager();
    // The duplicate gets two frames to remove itself before the root objects are counted.
    tw.step(2);
    EXPECT_EQ(UIManager::ins.get(), first);
    int managers = 0;
    for (engine::SceneObject* r : tw->roots()) managers += r->getComponent<UIManager>() != nullptr;
    EXPECT_EQ(managers, 1);
    EXPECT_FLOAT_EQ(first->musicSlider->value(), 0.25f);
    EXPECT_TRUE(first->rootMainMenu->activeSelf());
    // The first one still hears scene loads, once.
    tw.log().clear();
    loadScene("MainScene");
    int heard = 0;
    // Counts exact matches. Two would mean that a second subscription is still alive, zero that
    // the duplicate's removal took the first manager's subscription with it.
    for (const auto& line : tw.log().lines()) heard += line == "loadedMainScene";
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(first->rootGameplay->activeSelf());
}

TEST_F(UIManagerTest, EventAssetsReachEnabledListenersInOrder) {
    loadScene("MainScene");
    auto event = tw->assets().load<game::GameEventAsset>("resources/events/EventGameOver");
    std::vector<std::string> heard;
    auto listen = [&](const std::string& name) {
        auto* l = tw.make(name)->addComponent<game::GameEventListener>();
        l->event = event;
        // The name is captured by value because the parameter is gone when the event is raised,
        // while the list is captured by reference so that the listeners write to the same one.
        l->response.addListener([&heard, name] { heard.push_back(name); });
        // The event is assigned after the component was added, so the listener is switched off and
        // on to run its enabling step with the event in place.
        l->setEnabled(false);
        l->setEnabled(true);
        return l;
    };
    listen("A");
    auto* b = listen("B");
    listen("C");
    event->raise();
    b->setEnabled(false);
    event->raise();
    // The first raise gives A, B, C in the order of enabling. The second skips the disabled B and
    // keeps the order of the others.
    EXPECT_EQ(heard, (std::vector<std::string>{"A", "B", "C", "A", "C"}));
    EXPECT_EQ(tw->assets().load<game::GameEventAsset>("resources/events/EventGameOver"), event) << "one shared asset";
}

}  // namespace

namespace {

TEST(ContainerWiddthTest, WidensToTheChildPlus200AfterOneSecond) {
    testing_support::TestWorld tw;
    engine::SceneObject* canvas = tw.make("Canvas");
    canvas->addComponent<engine::ui::Canvas>();
    canvas->addComponent<engine::ui::RectTransform>();
    engine::SceneObject* box = tw.make("Box", canvas);
    auto* rect = box->addComponent<engine::ui::RectTransform>();
    rect->sizeDelta = {100, 60};
    engine::SceneObject* child = tw.make("Label", box);
    auto* childRect = child->addComponent<engine::ui::RectTransform>();
    childRect->sizeDelta = {340, 40};
    box->addComponent<game::ContainerWidth>()->Child = childRect;
    // The two advances sit on either side of the one-second mark: at 0.9 s the width is still 100,
    // at 1.1 s it is 340 + 200 = 540. The height keeps its 60.
    tw.advance(0.9);
    EXPECT_FLOAT_EQ(rect->size().x, 100.f);
    tw.advance(0.2);
    EXPECT_FLOAT_EQ(rect->size().x, 540.f);
    EXPECT_FLOAT_EQ(rect->size().y, 60.f);
}

}  // namespace

// "More games" with no browser to start says so on the main menu for a few seconds; with one, it
// only opens the store page.
TEST_F(UIManagerTest, MoreGamesSaysOnScreenWhenNoBrowserCanBeStarted) {
    loadScene("MainMenu");
    UIManager* m = createManager();
    tw.step(1);
    auto* web = tw->service<engine::web::Web>();
    ASSERT_TRUE(web);
    std::vector<std::string> opened;
    bool browser = false;
    // The opener notes the address before it answers, so failed attempts count too. The flag is
    // captured by reference, which lets the test make a browser available later without setting a
    // new opener.
    web->setOpener([&](const std::string& url) {
        opened.push_back(url);
        return browser;
    });
    ASSERT_TRUE(m->moreGamesNotice);
    engine::SceneObject& notice = *m->moreGamesNotice.get();
    EXPECT_FALSE(notice.activeSelf());
    m->More();
    EXPECT_TRUE(notice.activeSelf());
    EXPECT_EQ(opened, std::vector<std::string>{m->moreGamesUrl});
    // The second press comes one second before the notice would end. Two seconds later the first
    // press's time has run out by a second, so a notice still showing proves the restart. This
    // needs kNoticeSeconds to be above 2.
    tw.advance(UIManager::kNoticeSeconds - 1.0);
    m->More();  // pressed again: the line stays its full time from this press
    tw.advance(2.0);
    EXPECT_TRUE(notice.activeSelf());
    tw.advance(UIManager::kNoticeSeconds);
    EXPECT_FALSE(notice.activeSelf());

    browser = true;
    m->More();
    EXPECT_FALSE(notice.activeSelf());
    // Two presses without a browser and one with it: each press tried to open the page once.
    EXPECT_EQ(opened.size(), 3u);
}
