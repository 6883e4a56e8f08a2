// Which widget a pointer or touch reaches, and when a press and a release make a click.

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/UiFixture.h"

namespace ui_test {
namespace {

using engine::Vec2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::PointerSample;

class PointerRoutingTest : public UiFixture {
protected:
    // Two overlapping buttons on one canvas; `top` is drawn after `bottom`, so it lies above it.
    void SetUp() override {
        canvas = makeCanvas("Canvas");
        bottom = makeWidget<Button>("Bottom", &canvas->object(), {0.f, 0.f}, {200.f, 100.f});
        top = makeWidget<Button>("Top", &canvas->object(), {50.f, 0.f}, {200.f, 100.f});
        bottom->onClick.addListener([this] { ++bottomClicks; });
        top->onClick.addListener([this] { ++topClicks; });
    }

    engine::ui::Canvas* canvas = nullptr;
    Button* bottom = nullptr;
    Button* top = nullptr;
    int bottomClicks = 0;
    int topClicks = 0;
};

TEST_F(PointerRoutingTest, TopMostInteractableWidgetGetsTheClick) {
    EXPECT_EQ(ui->clickAt(centre({20.f, 0.f})), top);       // inside both
    EXPECT_EQ(ui->clickAt(centre({-80.f, 0.f})), bottom);   // only the bottom one is there
    EXPECT_EQ(ui->clickAt(centre({0.f, 200.f})), nullptr);  // on no widget
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(bottomClicks, 1);
}

TEST_F(PointerRoutingTest, NonInteractableWidgetIgnoresTheClickAndCoversWhatIsBelow) {
    top->interactable = false;
    EXPECT_EQ(ui->clickAt(centre({20.f, 0.f})), nullptr);
    EXPECT_EQ(ui->hitTest(centre({20.f, 0.f})).handler, top);
    EXPECT_EQ(topClicks, 0);
    EXPECT_EQ(bottomClicks, 0);
    EXPECT_FALSE(ui->click(*top));
    EXPECT_EQ(topClicks, 0);
    // Where it does not cover the bottom button, that one still works.
    EXPECT_EQ(ui->clickAt(centre({-80.f, 0.f})), bottom);
}

TEST_F(PointerRoutingTest, WhatDoesNotCatchPointersLetsThemThrough) {
    struct Case {
        const char* name;
        void (*change)(Button& top);
    };
    const Case cases[] = {
        {"no raycast target", [](Button& b) { b.object().getComponent<Image>()->raycastTarget = false; }},
        {"object inactive", [](Button& b) { b.object().setActive(false); }},
        {"graphic disabled", [](Button& b) { b.object().getComponent<Image>()->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* b = makeWidget<Button>(std::string("Cover ") + c.name, &canvas->object(), {0.f, 0.f}, {400.f, 400.f});
        int clicks = 0;
        b->onClick.addListener([&] { ++clicks; });
        c.change(*b);
        EXPECT_EQ(ui->clickAt(centre({20.f, 0.f})), top);
        EXPECT_EQ(clicks, 0);
        b->object().setActive(false);
    }
}

TEST_F(PointerRoutingTest, PlainImageOnTopBlocksAndAChildLabelBubblesToItsButton) {
    // A label inside the button catches the pointer but the button handles it.
    auto* label = makeRect("Label", &top->object(), {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
    label->object().addComponent<engine::ui::Text>()->text = "OK";
    EXPECT_EQ(ui->clickAt(centre({20.f, 0.f})), top);

    // A panel drawn over everything (a modal background) has no handler and swallows the tap.
    auto* panel = makeRect("Modal", &canvas->object(), {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
    panel->object().addComponent<Image>()->color = engine::Color{0.f, 0.f, 0.f, 0.5f};
    EXPECT_EQ(ui->clickAt(centre({20.f, 0.f})), nullptr);
    EXPECT_EQ(topClicks, 1);
}

TEST_F(PointerRoutingTest, ClickNeedsPressAndReleaseOverTheSameWidget) {
    ui->processPointer(PointerSample{7, centre({-80.f, 0.f}), true, true, false});
    EXPECT_TRUE(bottom->isPressed());
    ui->processPointer(PointerSample{7, centre({100.f, 0.f}), true, false, false});  // dragged onto `top`
    ui->processPointer(PointerSample{7, centre({100.f, 0.f}), false, false, true});
    EXPECT_FALSE(bottom->isPressed());
    EXPECT_EQ(bottomClicks, 0);
    EXPECT_EQ(topClicks, 0);

    // Dragging away and back before letting go still clicks.
    ui->processPointer(PointerSample{7, centre({-80.f, 0.f}), true, true, false});
    ui->processPointer(PointerSample{7, centre({100.f, 0.f}), true, false, false});
    ui->processPointer(PointerSample{7, centre({-80.f, 0.f}), false, false, true});
    EXPECT_EQ(bottomClicks, 1);
}

TEST_F(PointerRoutingTest, ButtonMadeNonInteractableWhileHeldDoesNotClick) {
    ui->processPointer(PointerSample{3, centre({20.f, 0.f}), true, true, false});
    top->interactable = false;
    ui->processPointer(PointerSample{3, centre({20.f, 0.f}), false, false, true});
    EXPECT_EQ(topClicks, 0);
    EXPECT_EQ(bottomClicks, 0);
}

TEST_F(PointerRoutingTest, CanvasesStackBySortOrderAndADisabledCanvasTakesNothing) {
    // Created later but sorted below: the first canvas's buttons stay on top.
    engine::ui::Canvas* under = makeCanvas("Under", -1);
    Button* covered = makeWidget<Button>("Covered", &under->object(), {0.f, 0.f}, {1000.f, 600.f});
    EXPECT_EQ(ui->clickAt(centre({20.f, 0.f})), top);
    EXPECT_EQ(ui->clickAt(centre({400.f, 0.f})), covered);

    under->sortOrder = 5;
    EXPECT_EQ(ui->clickAt(centre({20.f, 0.f})), covered);

    under->setEnabled(false);
    EXPECT_EQ(ui->clickAt(centre({20.f, 0.f})), top);
    EXPECT_EQ(ui->clickAt(centre({400.f, 0.f})), nullptr);
    EXPECT_FALSE(ui->click(*covered));
}

TEST_F(PointerRoutingTest, InputServicePointersClickThroughTheFrame) {
    input->scriptPointer(100, centre({20.f, 0.f}), true);
    tw.step();
    EXPECT_TRUE(top->isPressed());
    EXPECT_EQ(top->look(), engine::ui::Selectable::Look::Pressed);
    EXPECT_EQ(topClicks, 0);
    input->scriptPointer(100, centre({20.f, 0.f}), false);
    tw.step();
    EXPECT_EQ(topClicks, 1);
    EXPECT_FALSE(top->isPressed());

    // A tap that goes down and up between two frames is still one click.
    input->scriptPointer(101, centre({-80.f, 0.f}), true);
    input->scriptPointer(101, centre({-80.f, 0.f}), false);
    tw.step();
    EXPECT_EQ(bottomClicks, 1);
}

TEST_F(PointerRoutingTest, AClickThatHidesItsPanelIsDeliveredOnce) {
    // Menus close themselves from their own buttons; the routing must survive the change.
    top->onClick.addListener([this] { canvas->object().setActive(false); });
    EXPECT_EQ(ui->clickAt(centre({20.f, 0.f})), top);
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(ui->clickAt(centre({20.f, 0.f})), nullptr);
    EXPECT_EQ(ui->canvasCount(), 0u);
}

TEST_F(PointerRoutingTest, ShortcutKeyClicksAShownInteractableButtonOncePerPress) {
    top->shortcutKey = "Pause";
    auto pressPause = [this] {
        input->setVirtualKey("test", "Pause", true);
        tw.step(2);  // held over two frames: one click
        input->setVirtualKey("test", "Pause", false);
        tw.step();
    };
    pressPause();
    EXPECT_EQ(topClicks, 1);
    top->interactable = false;
    pressPause();
    EXPECT_EQ(topClicks, 1);
    top->interactable = true;
    canvas->setEnabled(false);  // the HUD hidden
    pressPause();
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(bottomClicks, 0);
}

// A modal canvas (a question) above the menu takes every click, shortcut key and the focus while it
// is shown, even where it draws nothing; hidden again, the menu below works as before.
TEST_F(PointerRoutingTest, AModalCanvasTakesClicksKeysAndFocusUntilItCloses) {
    bottom->shortcutKey = "Submit";
    auto* question = makeCanvas("Question", 5);
    question->modal = true;
    Button* answer = makeWidget<Button>("Answer", &question->object(), {0.f, 250.f}, {200.f, 100.f});
    int answers = 0;
    answer->onClick.addListener([&] { ++answers; });
    auto key = [this](const char* name) {
        input->setVirtualKey("test", name, true);
        tw.step();
        input->setVirtualKey("test", name, false);
        tw.step();
    };
    tw.step();
    EXPECT_TRUE(ui->modalShown());
    EXPECT_TRUE(answer->isFocused()) << "the question took the focus as it opened";
    EXPECT_EQ(ui->clickAt(centre({20.f, 0.f})), nullptr) << "the menu's buttons under the question";
    key("Submit");
    EXPECT_EQ(bottomClicks + topClicks, 0) << "nor its shortcut";
    EXPECT_EQ(answers, 1) << "Enter clicks the focused answer";
    key("UiNext");
    EXPECT_TRUE(answer->isFocused()) << "Tab stays in the question";
    EXPECT_EQ(ui->clickAt(centre({0.f, 250.f})), answer);
    EXPECT_EQ(answers, 2);

    question->object().setActive(false);
    tw.step();
    EXPECT_FALSE(ui->modalShown());
    EXPECT_EQ(ui->clickAt(centre({20.f, 0.f})), top);
    key("Submit");
    EXPECT_EQ(bottomClicks, 1) << "the menu's keys work again";
}

// Menus without a pointer: UiNext / UiPrevious (Tab, arrows, d-pad) move a visible focus over the shown
// buttons in reading order, Submit (Enter, Space, A) clicks the focused one.
TEST_F(PointerRoutingTest, KeyboardAndGamepadMoveAVisibleFocusAndClickIt) {
    auto tap = [this](const char* key) {
        input->setVirtualKey("test", key, true);
        tw.step();
        input->setVirtualKey("test", key, false);
        tw.step();
    };
    Button* below = makeWidget<Button>("Below", &canvas->object(), {0.f, -200.f}, {200.f, 100.f});
    int belowClicks = 0;
    below->onClick.addListener([&] { ++belowClicks; });
    tap("UiNext");  // first in reading order: the row at the top, from the left
    EXPECT_TRUE(bottom->isFocused());
    EXPECT_EQ(bottom->look(), engine::ui::Selectable::Look::Highlighted) << "the focus shows";
    tap("UiNext");
    EXPECT_TRUE(top->isFocused());
    EXPECT_FALSE(bottom->isFocused());
    tap("UiNext");
    EXPECT_TRUE(below->isFocused());
    tap("Submit");
    EXPECT_EQ(belowClicks, 1);
    tap("UiNext");  // wraps around
    EXPECT_TRUE(bottom->isFocused());
    tap("UiPrevious");
    EXPECT_TRUE(below->isFocused());
    below->object().setActive(false);  // a hidden widget loses the focus; Submit then clicks nothing
    tap("Submit");
    EXPECT_EQ(belowClicks, 1);
    EXPECT_EQ(topClicks + bottomClicks, 0);
}

}  // namespace
}  // namespace ui_test
