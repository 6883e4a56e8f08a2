// Widget state: fill amounts, slider values and events, button listeners next to designer calls.

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Registry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "ui/UiFixture.h"

namespace ui_test {
namespace {

using engine::Vec2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Slider;

/// Records the values designer-bound events pass to it.
struct ValueProbe : engine::Component {
    // Values are kept in order of arrival, so tests can check how often an event fired as well as
    // what it carried.
    std::vector<float> got;
    void receive(float v) { got.push_back(v); }
    // Scene data binds to the method by this string, so it must match the "method" entries in the
    // JSON below.
    static void describe(engine::Describe<ValueProbe>& d) { d.method("Receive", &ValueProbe::receive); }
};

class WidgetTest : public UiFixture {
protected:
    // The type name has to be registered before a scene that uses it is loaded, so it happens in
    // the constructor, after the base class has registered the UI types.
    WidgetTest() { engine::registry().component<ValueProbe>("UiTestValueProbe"); }

    // Needs kMenuScene loaded first, as the lookup result is dereferenced unchecked.
    ValueProbe* probe() { return tw->find("Canvas/Probe")->getComponent<ValueProbe>(); }
};

TEST_F(WidgetTest, FillAmountStaysWithinZeroAndOne) {
    auto* image = tw.makeWith<Image>("Gauge");
    // NaN is listed because it compares false with both bounds and would slip through a plain
    // clamp; it has to become 0. Infinity is cut to 1 like any other large value.
    const struct {
        float in, out;
    } cases[] = {{-0.5f, 0.f},
                 {0.f, 0.f},
                 {0.25f, 0.25f},
                 {1.f, 1.f},
                 {1.7f, 1.f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.f},
                 {std::numeric_limits<float>::infinity(), 1.f}};
    for (const auto& c : cases) {
        image->setFillAmount(c.in);
        EXPECT_EQ(image->fillAmount(), c.out) << "set " << c.in;
    }
}

TEST_F(WidgetTest, ReloadingGaugeStopsAtExactlyOne) {
    // A reload adds dt / reloadTime each frame and waits for the fill to reach 1.
    auto* image = tw.makeWith<Image>("Gauge");
    image->setFillAmount(0.f);
    int frames = 0;
    // The frame limit ends the loop if the fill never gets to 1, so the test fails instead of
    // hanging.
    while (image->fillAmount() < 1.f && frames < 1000) {
        // Each step adds (1/60) / 0.7 = 1/42, so 42 steps fill the gauge. The setter cuts off any
        // overshoot, which makes the exact comparison with 1 below possible.
        image->setFillAmount(image->fillAmount() + (1.f / 60.f) / 0.7f);
        ++frames;
    }
    EXPECT_EQ(image->fillAmount(), 1.f);
    EXPECT_EQ(frames, 42);  // 0.7 s at 60 frames a second
}

TEST_F(WidgetTest, FillAmountFromDesignerDataIsClampedWhenCreated) {
    // Here the value comes from scene data and not through a setFillAmount call in the test, so
    // the 3.5 has to be brought into range while the component is created.
    tw.loadJson(R"({"objects": [{"name": "Gauge", "components": [
        {"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 3.5}]}]})");
    const Image* image = tw->find("Gauge")->getComponent<Image>();
    EXPECT_EQ(image->imageType, engine::ui::ImageType::Filled);
    EXPECT_EQ(image->fillMethod, engine::ui::FillMethod::Radial360);
    EXPECT_EQ(image->fillAmount(), 1.f);
}

// A canvas with a probe, a volume slider (its value written out of range) and a button bound to
// hide a panel and to pass 2.5 to the probe.
constexpr const char* kMenuScene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Probe", "components": [{"type": "UiTestValueProbe"}]},
    {"name": "Panel", "components": [{"type": "RectTransform"}]},
    {"name": "Volume", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 40]},
        {"type": "Image"},
        {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 3,
         "fillRect": {"ref": "Canvas/Volume/Fill"},
         "onValueChanged": [{"target": "Canvas/Probe", "component": "UiTestValueProbe", "method": "Receive"}]}],
     "children": [{"name": "Fill", "components": [{"type": "RectTransform", "sizeDelta": [0, 0]}, {"type": "Image"}]}]},
    {"name": "Close", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 200]},
        {"type": "Image"},
        {"type": "Button", "onClick": [
            {"target": "Canvas/Panel", "method": "setActive", "arg": false},
            {"target": "Canvas/Probe", "component": "UiTestValueProbe", "method": "Receive", "arg": 2.5}]}]}
]}]})";

TEST_F(WidgetTest, SliderValueIsClampedAndEveryChangeReportsTheValue) {
    tw.loadJson(kMenuScene);
    Slider* slider = tw->find("Canvas/Volume")->getComponent<Slider>();
    EXPECT_EQ(slider->value(), 1.f);  // loaded as 3
    // Clamping the loaded 3 to 1 is not reported as a change.
    EXPECT_TRUE(probe()->got.empty());

    // Whether a step is reported depends on the clamped result, not on the number passed in. From
    // 1 the value goes to 0.25, stays, drops to 0 and rises to 1; the final 1 changes nothing. The
    // probe should therefore hold 0.25, 0, 1.
    const struct {
        float set, value;
        bool reported;
    } steps[] = {{0.25f, 0.25f, true}, {0.25f, 0.25f, false}, {-2.f, 0.f, true}, {7.f, 1.f, true}, {1.f, 1.f, false}};
    std::vector<float> expected;
    for (const auto& s : steps) {
        slider->setValue(s.set);
        EXPECT_EQ(slider->value(), s.value) << "set " << s.set;
        if (s.reported) expected.push_back(s.value);
    }
    EXPECT_EQ(probe()->got, expected);

    slider->setValueWithoutNotify(0.5f);
    EXPECT_EQ(slider->value(), 0.5f);
    // The value moved but the probe still holds the same number of entries.
    EXPECT_EQ(probe()->got.size(), expected.size());

    slider->wholeNumbers = true;
    // Raised so that 3.6 is rounded to 4; with the old maximum of 1 it would be clamped instead.
    slider->maxValue = 10.f;
    slider->setValue(3.6f);
    EXPECT_EQ(slider->value(), 4.f);
}

TEST_F(WidgetTest, SliderFollowsThePointerAndStretchesItsFill) {
    tw.loadJson(kMenuScene);
    Slider* slider = tw->find("Canvas/Volume")->getComponent<Slider>();
    slider->setValue(0.f);
    // Going from the loaded 1 to 0 fires the event, and that entry would spoil the comparison
    // further down.
    probe()->got.clear();
    // The slider spans x 440..840 on the 1280 x 720 screen.
    ui->processPointer({5, {540.f, 360.f}, true, true, false});
    // The press is 100 units into a width of 400, so the value is 0.25 at once, without any drag.
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    // The slider is 40 high around y 360, so y 300 is off it as well. The pointer that pressed it
    // keeps control, and the value stops at the maximum.
    ui->processPointer({5, {1000.f, 300.f}, true, false, false});  // dragged past the end
    EXPECT_FLOAT_EQ(slider->value(), 1.f);
    // Following this position would give (740 - 440) / 400 = 0.75 and a third event.
    ui->processPointer({5, {740.f, 300.f}, false, false, true});
    EXPECT_FLOAT_EQ(slider->value(), 1.f);  // the release does not move it
    EXPECT_EQ(probe()->got, (std::vector<float>{0.25f, 1.f}));

    slider->setValue(0.5f);
    // Called for the layout it runs; the hit itself is not used.
    ui->hitTest({0.f, 0.f});  // any layout pass shows the value
    const engine::ui::Rect fill = tw->find("Canvas/Volume/Fill")->getComponent<engine::ui::RectTransform>()->rect();
    // Half of the 400 wide slider is filled, from 440 to 640.
    EXPECT_FLOAT_EQ(fill.min.x, 440.f);
    EXPECT_FLOAT_EQ(fill.max.x, 640.f);
}

TEST_F(WidgetTest, RemovingAllListenersKeepsTheDesignerCalls) {
    tw.loadJson(kMenuScene);
    Button* close = tw->find("Canvas/Close")->getComponent<Button>();
    int runtime = 0;
    close->onClick.addListener([&] { ++runtime; });
    close->onClick.addListener([&] { ++runtime; });
    // Drops the two listeners added above, while the calls bound in the scene data stay.
    close->onClick.removeAllListeners();
    close->onClick.addListener([&] { runtime += 10; });  // an ad widget re-adding its one listener

    // The button sits 200 above the screen centre, so y is 360 + 200.
    EXPECT_EQ(ui->clickAt({640.f, 560.f}), close);
    EXPECT_FALSE(tw->findByPath("Canvas/Panel")->activeSelf());
    EXPECT_EQ(probe()->got, (std::vector<float>{2.5f}));
    // A surviving early listener would have made this 11 or 12.
    EXPECT_EQ(runtime, 10);
}

TEST_F(WidgetTest, ButtonLooksFollowItsState) {
    using Look = engine::ui::Selectable::Look;
    engine::ui::Canvas* canvas = makeCanvas("Canvas");
    Button* b = makeWidget<Button>("B", &canvas->object(), {0.f, 0.f}, {100.f, 100.f});
    const Image* image = b->object().getComponent<Image>();
    // The hit test runs a layout pass, which brings the image's tint up to date with the button's
    // state before it is read. Its point is the screen corner, well away from the button.
    auto tintNow = [&] {
        ui->hitTest({0.f, 0.f});
        return image->tint();
    };
    EXPECT_EQ(b->look(), Look::Normal);
    EXPECT_EQ(tintNow(), b->normalColor);

    ui->processPointer({-1, centre(), false, false, false});  // a mouse over it
    EXPECT_EQ(b->look(), Look::Highlighted);
    EXPECT_EQ(tintNow(), b->highlightedColor);

    ui->processPointer({-1, centre(), true, true, false});
    EXPECT_EQ(b->look(), Look::Pressed);
    EXPECT_EQ(tintNow(), b->pressedColor);

    // The pointer is still held down here, so this also shows that Disabled takes precedence over
    // Pressed.
    b->interactable = false;
    EXPECT_EQ(b->look(), Look::Disabled);
    EXPECT_EQ(tintNow(), b->disabledColor);
    EXPECT_LT(b->disabledColor.a, 1.f);  // dimmed
}

}  // namespace
}  // namespace ui_test
