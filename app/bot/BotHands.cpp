#include "app/bot/BotHands.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/packages/touch/Joystick.h"
#include "platform/packages/touch/TouchButton.h"
#include "platform/packages/touch/TouchPad.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace app {
namespace {

using engine::input::Input;

constexpr const char* kSource = "autoplay";

engine::Vec2 centreOf(const engine::SceneObject& o) {
    const auto* rect = o.getComponent<engine::ui::RectTransform>();
    return rect ? rect->rect().center() : engine::Vec2(0.f);
}

class KeyHands final : public BotHands {
public:
    KeyHands() {
        // Key and axis names are short: held in the strings' own room, set without allocating.
        for (auto& k : m_keys) k.reserve(16);
        m_horizontal.reserve(16);
        m_vertical.reserve(16);
        m_look.reserve(16);
    }

    bool apply(engine::World& world, const BotIntent& intent) override {
        Input* in = world.service<Input>();
        if (!in) return false;
        // Keys let go since the moment before, then the newly held ones.
        for (int i = 0; i < m_keyCount;) {
            if (heldNow(intent, m_keys[static_cast<std::size_t>(i)])) {
                ++i;
                continue;
            }
            in->setVirtualKey(kSource, m_keys[static_cast<std::size_t>(i)], false);
            std::swap(m_keys[static_cast<std::size_t>(i)], m_keys[static_cast<std::size_t>(--m_keyCount)]);
        }
        for (int i = 0; i < intent.heldCount; ++i) {
            const engine::touch::TouchButton* b = intent.held[static_cast<std::size_t>(i)].get();
            if (!b || holding(b->key) || m_keyCount == BotIntent::kMaxHeld) continue;
            in->setVirtualKey(kSource, b->key, true);
            m_keys[static_cast<std::size_t>(m_keyCount++)] = b->key;
            m_engaged = true;
        }
        if (const engine::touch::Joystick* stick = intent.stick.get()) {
            if (m_axesSet && (m_horizontal != stick->horizontalAxisName || m_vertical != stick->verticalAxisName))
                centreAxes(*in);
            m_horizontal = stick->horizontalAxisName;
            m_vertical = stick->verticalAxisName;
            const bool h = stick->axes != engine::touch::JoystickAxes::OnlyVertical;
            const bool v = stick->axes != engine::touch::JoystickAxes::OnlyHorizontal;
            in->setVirtualAxis(kSource, m_horizontal, h ? intent.deflection.x : 0.f);
            in->setVirtualAxis(kSource, m_vertical, v ? intent.deflection.y : 0.f);
            m_axesSet = true;
            m_engaged = true;
        } else if (m_axesSet) {
            centreAxes(*in);
        }
        // A drag on the pad is what a mouse drag gives: the pad's axis for this moment only.
        if (const engine::touch::TouchPad* pad = intent.pad.get()) {
            if (m_lookSet && m_look != pad->horizontalAxisName) in->setVirtualAxis(kSource, m_look, 0.f);
            m_look = pad->horizontalAxisName;
            in->setVirtualAxis(kSource, m_look, intent.look * pad->sensitivity);
            m_lookSet = true;
            m_engaged = true;
        } else if (m_lookSet) {
            in->setVirtualAxis(kSource, m_look, 0.f);
            m_lookSet = false;
        }
        if (engine::ui::Button* button = intent.tap.get()) {
            engine::ui::UiSystem* ui = engine::ui::UiSystem::of(world);
            return ui ? ui->click(*button) : button->press();
        }
        return false;
    }

    void release(engine::World& world) override {
        m_keyCount = 0;
        m_axesSet = false;
        m_lookSet = false;
        if (!m_engaged) return;
        m_engaged = false;
        if (Input* in = world.service<Input>()) in->clearSource(kSource);
    }

    const char* kind() const override { return "keys"; }

private:
    static bool heldNow(const BotIntent& intent, const std::string& key) {
        for (int i = 0; i < intent.heldCount; ++i) {
            const engine::touch::TouchButton* b = intent.held[static_cast<std::size_t>(i)].get();
            if (b && b->key == key) return true;
        }
        return false;
    }
    bool holding(std::string_view key) const {
        for (int i = 0; i < m_keyCount; ++i) {
            if (m_keys[static_cast<std::size_t>(i)] == key) return true;
        }
        return false;
    }
    void centreAxes(Input& in) {
        in.setVirtualAxis(kSource, m_horizontal, 0.f);
        in.setVirtualAxis(kSource, m_vertical, 0.f);
        m_axesSet = false;
    }

    std::array<std::string, BotIntent::kMaxHeld> m_keys;
    int m_keyCount = 0;
    std::string m_horizontal;
    std::string m_vertical;
    std::string m_look;
    bool m_axesSet = false;
    bool m_lookSet = false;
    bool m_engaged = false;
};

class TouchHands final : public BotHands {
public:
    TouchHands() = default;

    bool apply(engine::World& world, const BotIntent& intent) override {
        Input* in = world.service<Input>();
        if (!in) return false;
        // The tap of the moment before ends: the finger comes up where it went down.
        if (m_tap.down) lift(*in, m_tap);

        for (Finger& f : m_buttons) {
            if (f.down && !intent.holds(f.button.get())) lift(*in, f);
        }
        for (int i = 0; i < intent.heldCount; ++i) {
            engine::touch::TouchButton* b = intent.held[static_cast<std::size_t>(i)].get();
            if (!b || holding(b)) continue;
            if (!b->isShown() && !m_toldHidden) {
                // The setting that hides the on-screen controls leaves a finger nothing to press.
                m_toldHidden = true;
                engine::warnf(
                    "Autoplay: the touch controls are hidden (setting \"{}\"), so the touch screen cannot reach them",
                    Input::kTouchControlsPrefKey);
            }
            for (Finger& f : m_buttons) {
                if (f.down) continue;
                f.button = engine::Ref<engine::touch::TouchButton>(b);
                put(*in, f, centreOf(b->object()));
                break;
            }
        }

        engine::touch::Joystick* stick = intent.stick.get();
        if (m_stick.down && m_stickOn.get() != stick) lift(*in, m_stick);
        if (stick) {
            const auto* rect = stick->object().getComponent<engine::ui::RectTransform>();
            if (rect) {
                // The finger goes down on the stick's centre, then drags: full deflection is the
                // stick's movement range away, measured in canvas units like the stick measures it.
                const engine::ui::Placement p = rect->placement();
                const engine::Vec2 centre = p.toScreen(p.local.center());
                if (!m_stick.down) {
                    m_stickOn = engine::Ref<engine::touch::Joystick>(stick);
                    put(*in, m_stick, centre);
                } else {
                    const engine::Vec2 to = centre + intent.deflection * stick->movementRange * p.scale;
                    if (to != m_stick.at) {
                        m_stick.at = to;
                        in->injectTouch(Input::TouchPhase::Move, m_stick.id, to);
                    }
                }
            }
        }

        engine::touch::TouchPad* pad = intent.pad.get();
        if (m_look.down && m_padOn.get() != pad) lift(*in, m_look);
        if (pad) drag(*in, *pad, intent.look);

        if (engine::ui::Button* button = intent.tap.get()) {
            put(*in, m_tap, centreOf(button->object()));
            return true;
        }
        return false;
    }

    void release(engine::World& world) override {
        Input* in = world.service<Input>();
        if (!in) return;
        if (m_tap.down) lift(*in, m_tap);
        if (m_stick.down) lift(*in, m_stick);
        if (m_look.down) lift(*in, m_look);
        for (Finger& f : m_buttons) {
            if (f.down) lift(*in, f);
        }
    }

    const char* kind() const override { return "touch"; }

private:
    struct Finger {
        std::int64_t id = 0;
        bool down = false;
        engine::Vec2 at{0.f};
        engine::Ref<engine::touch::TouchButton> button;
    };
    // Every touch is a new finger, as the touch screen numbers them: one lifted and another put down
    // in the same moment never look like one finger that slid over.
    void put(Input& in, Finger& f, engine::Vec2 at) {
        f.id = m_nextFinger++;
        f.down = true;
        f.at = at;
        in.injectTouch(Input::TouchPhase::Down, f.id, at);
    }
    static void lift(Input& in, Finger& f) {
        in.injectTouch(Input::TouchPhase::Up, f.id, f.at);
        f.down = false;
        f.button.reset();
    }
    // A finger on the pad slides sideways by `look` canvas units a moment; near the pad's edge it comes
    // up and goes down again at the centre, as a thumb swipes again and again.
    void drag(Input& in, engine::touch::TouchPad& pad, float look) {
        const auto* rect = pad.object().getComponent<engine::ui::RectTransform>();
        if (!rect) return;
        const engine::ui::Placement p = rect->placement();
        const engine::ui::Rect area = p.screen();
        const engine::Vec2 centre = area.center();
        const engine::Vec2 to = m_look.at + engine::Vec2(look * p.scale.x, 0.f);
        if (m_look.down &&
            (to.x < area.min.x + kPadMargin * area.width() || to.x > area.max.x - kPadMargin * area.width())) {
            lift(in, m_look);
        }
        if (!m_look.down) {
            m_padOn = engine::Ref<engine::touch::TouchPad>(&pad);
            put(in, m_look, centre);
        } else if (to != m_look.at) {
            m_look.at = to;
            in.injectTouch(Input::TouchPhase::Move, m_look.id, to);
        }
    }
    static constexpr float kPadMargin = 0.1f;

    bool holding(const engine::touch::TouchButton* b) const {
        for (const Finger& f : m_buttons) {
            if (f.down && f.button.get() == b) return true;
        }
        return false;
    }

    Finger m_stick;
    engine::Ref<engine::touch::Joystick> m_stickOn;
    std::array<Finger, BotIntent::kMaxHeld> m_buttons;
    Finger m_tap;
    Finger m_look;
    engine::Ref<engine::touch::TouchPad> m_padOn;
    std::int64_t m_nextFinger = 1;
    bool m_toldHidden = false;
};

// A thumb on a phone's stick: it rounds the stick's rim at about 300 degrees a second, never holds a
// direction exactly (it wanders some 6 degrees about it, drifting, not jittering frame to frame) and
// pushes out or lets the stick come back in about a fifth of a second. Drag-pad swipes keep a thumb's
// speed and are a quarter longer or shorter than meant.
class HumanHands final : public BotHands {
public:
    HumanHands(std::unique_ptr<BotHands> hands, std::uint64_t seed)
        : m_hands(std::move(hands)), m_random(seed * 31u + 7u) {}

    bool apply(engine::World& world, const BotIntent& intent) override {
        const double now = world.time().realtimeSinceStartup;
        const float dt = m_last < 0.0 ? 0.f : static_cast<float>(std::clamp(now - m_last, 0.0, 0.1));
        m_last = now;
        BotIntent thumb = intent;
        // The drift of the thumb's aim: pulled back toward none, pushed about at random.
        m_wobble += -m_wobble * dt / kWobbleTime + m_random.range(-1.f, 1.f) * kWobbleKick * std::sqrt(dt);
        if (intent.stick) {
            const float want = std::atan2(intent.deflection.x, intent.deflection.y) * kDegrees;
            const float push = std::min(1.f, std::hypot(intent.deflection.x, intent.deflection.y));
            if (!m_held) {
                m_angle = want + m_random.range(-kFirstError, kFirstError);  // where the thumb lands first
                m_push = 0.f;
            }
            const float turn = std::fmod(want - m_angle + 540.f, 360.f) - 180.f;
            m_angle += std::clamp(turn, -kThumbTurn * dt, kThumbTurn * dt);
            m_push += std::clamp(push - m_push, -kPushRate * dt, kPushRate * dt);
            const float aim = (m_angle + m_wobble) / kDegrees;
            thumb.deflection = engine::Vec2(std::sin(aim), std::cos(aim)) * (push > 0.f ? m_push : 0.f);
            m_held = true;
        } else {
            m_held = false;
        }
        if (intent.pad) {
            if (!m_swiping) m_swipeScale = m_random.range(0.75f, 1.25f);
            thumb.look = std::clamp(intent.look * m_swipeScale, -kMaxSwipe, kMaxSwipe);
            m_swiping = true;
        } else {
            m_swiping = false;
        }
        return m_hands->apply(world, thumb);
    }

    void release(engine::World& world) override {
        m_held = m_swiping = false;
        m_hands->release(world);
    }

    const char* kind() const override { return m_hands->kind(); }

private:
    static constexpr float kDegrees = 57.29578f;
    static constexpr float kThumbTurn = 300.f;  // degrees a second round the stick's rim
    static constexpr float kFirstError = 12.f;  // degrees off where the thumb first lands
    static constexpr float kWobbleTime = 0.6f;  // seconds the aim's drift takes to fade
    static constexpr float kWobbleKick = 19.f;  // degrees per square-root second: some 6 degrees of drift
    static constexpr float kPushRate = 5.f;     // full stick travel a second
    static constexpr float kMaxSwipe = 9.f;     // canvas units a moment

    std::unique_ptr<BotHands> m_hands;
    engine::Random m_random;
    double m_last = -1.0;
    bool m_held = false;
    bool m_swiping = false;
    float m_angle = 0.f;
    float m_push = 0.f;
    float m_wobble = 0.f;
    float m_swipeScale = 1.f;
};

}  // namespace

std::unique_ptr<BotHands> makeHumanHands(std::unique_ptr<BotHands> hands, std::uint64_t seed) {
    return std::make_unique<HumanHands>(std::move(hands), seed);
}

std::unique_ptr<BotHands> makeKeyHands() { return std::make_unique<KeyHands>(); }
std::unique_ptr<BotHands> makeTouchHands() { return std::make_unique<TouchHands>(); }

}  // namespace app
