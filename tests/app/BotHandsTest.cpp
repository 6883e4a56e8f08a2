// The bot's two pairs of hands carry out the same intent alike: the keys hands through virtual axes,
// keys and clicks, the touch hands through fingers on the screen only.

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/bot/BotHands.h"
#include "platform/packages/touch/Joystick.h"
#include "platform/packages/touch/TouchButton.h"
#include "platform/packages/touch/TouchPad.h"
#include "platform/ui/Button.h"
#include "ui/UiFixture.h"

namespace ui_test {
namespace {

using engine::Vec2;

class BotHandsTest : public UiFixture {
protected:
    void build() {
        canvas = makeCanvas("Controls");
        stick = makeWidget<engine::touch::Joystick>("Stick", &canvas->object(), {-400.f, -150.f}, {200.f, 200.f});
        stick->movementRange = 80.f;
        fire = makeWidget<engine::touch::TouchButton>("Fire", &canvas->object(), {400.f, -150.f}, {110.f, 110.f});
        fire->key = "K";
        climb = makeWidget<engine::touch::TouchButton>("Up", &canvas->object(), {250.f, -150.f}, {110.f, 110.f});
        climb->key = "U";
        ok = makeWidget<engine::ui::Button>("Ok", &canvas->object(), {0.f, 200.f}, {220.f, 64.f});
        ok->onClick.addListener([this] { ++clicks; });
    }
    // One moment as the runner has it: the hands act, then the frame runs.
    void moment(app::BotHands& hands, const app::BotIntent& intent) {
        hands.apply(tw.world(), intent);
        tw.step();
    }

    engine::ui::Canvas* canvas = nullptr;
    engine::touch::Joystick* stick = nullptr;
    engine::touch::TouchButton* fire = nullptr;
    engine::touch::TouchButton* climb = nullptr;
    engine::ui::Button* ok = nullptr;
    int clicks = 0;
};

TEST_F(BotHandsTest, KeysAndTouchGiveTheSameAxesKeysAndClicks) {
    struct Case {
        const char* hands;
        int width, height;
    };
    for (const Case c : {Case{"keys", 1280, 720}, Case{"touch", 1280, 720}, Case{"touch", 2400, 1080}}) {
        SCOPED_TRACE(std::string(c.hands) + " " + std::to_string(c.width));
        engine::Screen::setSize(c.width, c.height);
        build();
        clicks = 0;
        std::unique_ptr<app::BotHands> hands =
            std::string(c.hands) == "keys" ? app::makeKeyHands() : app::makeTouchHands();
        EXPECT_STREQ(hands->kind(), c.hands);

        app::BotIntent intent;
        intent.stick = stick;
        intent.deflection = {0.5f, -0.25f};
        intent.hold(fire);
        // A finger goes down on the stick's centre first and drags the next moment.
        moment(*hands, intent);
        moment(*hands, intent);
        EXPECT_NEAR(input->getAxis("Horizontal"), 0.5f, 1e-3f);
        EXPECT_NEAR(input->getAxis("Vertical"), -0.25f, 1e-3f);
        EXPECT_TRUE(input->getKey("K"));
        EXPECT_FALSE(input->getKey("U"));

        // The stick moves on, the fire button is let go and the climb button held.
        intent.clear();
        intent.stick = stick;
        intent.deflection = {-1.f, 0.f};
        intent.hold(climb);
        moment(*hands, intent);
        EXPECT_NEAR(input->getAxis("Horizontal"), -1.f, 1e-3f);
        EXPECT_NEAR(input->getAxis("Vertical"), 0.f, 1e-3f);
        EXPECT_FALSE(input->getKey("K"));
        EXPECT_TRUE(input->getKey("U"));

        // A tap clicks once, even held in the intent for one moment only.
        intent.clear();
        intent.tap = ok;
        moment(*hands, intent);
        intent.clear();
        moment(*hands, intent);
        moment(*hands, intent);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(input->getAxis("Horizontal"), 0.f) << "the stick let go";
        EXPECT_FALSE(input->getKey("U"));

        hands->release(tw.world());
        tw.step();
        EXPECT_FALSE(input->getKey("K"));
        canvas->object().setActive(false);
    }
}

TEST_F(BotHandsTest, ADragOnTheCameraPadTurnsAsAMouseDragWould) {
    build();
    auto* pad = makeWidget<engine::touch::TouchPad>("Look", &canvas->object(), {0.f, -100.f}, {400.f, 200.f});
    pad->sensitivity = 0.1f;
    for (const char* kind : {"keys", "touch"}) {
        SCOPED_TRACE(kind);
        std::unique_ptr<app::BotHands> hands =
            std::string(kind) == "keys" ? app::makeKeyHands() : app::makeTouchHands();
        app::BotIntent intent;
        intent.pad = pad;
        intent.look = 8.f;
        // A finger needs a moment to go down; after that every moment turns, but for the moments a
        // thumb takes to swipe again from the pad's centre.
        int turning = 0;
        float turned = 0.f;
        for (int i = 0; i < 60; ++i) {
            moment(*hands, intent);
            const float x = input->getAxis("Mouse X");
            if (x > 0.f) {
                EXPECT_NEAR(x, 0.8f, 1e-3f);
                ++turning;
            }
            turned += x;
        }
        EXPECT_GE(turning, 50);
        EXPECT_GT(turned, 40.f);
        intent.clear();
        moment(*hands, intent);
        EXPECT_EQ(input->getAxis("Mouse X"), 0.f);
    }
}

TEST_F(BotHandsTest, TouchHandsReachNothingHiddenUnderAnotherWidget) {
    build();
    // A prompt over the button: a finger tapping the button's place taps the prompt instead.
    makeWidget<engine::ui::Button>("Prompt", &canvas->object(), {0.f, 200.f}, {400.f, 200.f});
    std::unique_ptr<app::BotHands> hands = app::makeTouchHands();
    app::BotIntent intent;
    intent.tap = ok;
    moment(*hands, intent);
    intent.clear();
    moment(*hands, intent);
    EXPECT_EQ(clicks, 0);
}

// What a person's thumb makes of the intent, as the hands beneath it receive it.
class ThumbWatch final : public app::BotHands {
public:
    bool apply(engine::World&, const app::BotIntent& intent) override {
        last = intent;
        return true;
    }
    void release(engine::World&) override {}
    const char* kind() const override { return "keys"; }
    app::BotIntent last;
};

TEST_F(BotHandsTest, AThumbTurnsTheStickAtAPersonsRateAndNeverHoldsItExactly) {
    build();
    constexpr float kDegrees = 57.29578f;
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        auto watch = std::make_unique<ThumbWatch>();
        ThumbWatch* seen = watch.get();
        std::unique_ptr<app::BotHands> hands = app::makeHumanHands(std::move(watch), seed);
        EXPECT_STREQ(hands->kind(), "keys");
        app::BotIntent intent;
        intent.stick = stick;
        intent.deflection = {0.f, 1.f};
        float worst = 0.f, best = 180.f;
        for (int i = 0; i < 120; ++i) {
            moment(*hands, intent);
            const float off = std::abs(std::atan2(seen->last.deflection.x, seen->last.deflection.y)) * kDegrees;
            if (i >= 30) worst = std::max(worst, off), best = std::min(best, off);
        }
        EXPECT_LT(worst, 30.f) << "held near the direction asked for";
        EXPECT_GT(worst, 1.f) << "but not exactly";
        EXPECT_NEAR(std::hypot(seen->last.deflection.x, seen->last.deflection.y), 1.f, 1e-3f)
            << "pushed out to the rim";

        // Asked to turn right round, the thumb is still far from the new direction a tenth of a second
        // on, and there within a second.
        intent.deflection = {0.f, -1.f};
        for (int i = 0; i < 6; ++i) moment(*hands, intent);
        EXPECT_GT(seen->last.deflection.y, 0.f);
        for (int i = 0; i < 54; ++i) moment(*hands, intent);
        EXPECT_LT(seen->last.deflection.y, -0.85f);

        // A swipe across the drag pad is never longer than a thumb's and not exactly what was meant.
        intent.clear();
        intent.pad = engine::Ref<engine::touch::TouchPad>(
            makeWidget<engine::touch::TouchPad>("Look", &canvas->object(), {0.f, -100.f}, {400.f, 200.f}));
        intent.look = 30.f;
        moment(*hands, intent);
        EXPECT_LE(seen->last.look, 9.f);
        intent.look = 4.f;
        moment(*hands, intent);
        EXPECT_NE(seen->last.look, 4.f);
        EXPECT_FALSE(seen->last.stick) << "the stick let go";
        canvas->object().setActive(false);
    }
}

}  // namespace
}  // namespace ui_test
