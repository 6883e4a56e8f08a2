#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiTheme.h"

namespace engine::ui {

UiSystem::UiSystem(World& world) : m_world(world) {}
UiSystem::~UiSystem() = default;

UiSystem* UiSystem::of(World& world) { return world.service<UiSystem>(); }

// ---------------------------------------------------------------- canvases and layout

void UiSystem::addCanvas(Canvas& canvas) {
    // A canvas registered twice would be laid out, drawn and hit twice, so a repeated call is
    // ignored.
    if (std::find(m_canvases.begin(), m_canvases.end(), &canvas) == m_canvases.end()) m_canvases.push_back(&canvas);
}

void UiSystem::removeCanvas(Canvas& canvas) {
    m_canvases.erase(std::remove(m_canvases.begin(), m_canvases.end(), &canvas), m_canvases.end());
    // Elements of that canvas must not be hit or drawn before the next layout.
    m_elements.clear();
    m_shortcuts.clear();
}

void UiSystem::layout() {
    m_elements.clear();
    m_shortcuts.clear();
    m_sorted = m_canvases;
    // Insertion sort: stable, no allocation, and there are only a handful of canvases.
    for (std::size_t i = 1; i < m_sorted.size(); ++i) {
        Canvas* c = m_sorted[i];
        std::size_t j = i;
        for (; j > 0 && m_sorted[j - 1]->sortOrder > c->sortOrder; --j) m_sorted[j] = m_sorted[j - 1];
        m_sorted[j] = c;
    }
    m_modalCanvas = -1;
    std::size_t modalShortcuts = 0;  // shortcuts found before the top-most modal canvas
    for (std::size_t i = 0; i < m_sorted.size(); ++i) {
        Canvas& c = *m_sorted[i];
        if (!c.isActiveAndEnabled()) continue;
        if (c.modal) {
            m_modalCanvas = static_cast<int>(i);
            modalShortcuts = m_shortcuts.size();
        }
        visit(c.object(), partsOf(c.object()), c.rootPlacement(), static_cast<int>(i), nullptr);
    }
    // Keys under an open question reach nothing: Enter on it must not press the menu's Play below.
    if (m_modalCanvas >= 0)
        m_shortcuts.erase(m_shortcuts.begin(), m_shortcuts.begin() + static_cast<std::ptrdiff_t>(modalShortcuts));
    updateLooks();
}

// Finds a component's roles as a set of flags, with dynamic_cast on the first sight of its class
// and from m_kinds afterwards. A Slider is also a Selectable, so it gets at least 8 + 16 = 24. The
// casts in partsOf rely on these flags.
unsigned char UiSystem::kindOf(const Component& component) {
    const std::type_info* type = &typeid(component);
    for (const auto& [t, kind] : m_kinds) {
        if (t == type) return kind;
    }
    unsigned char kind = kNotUi;
    if (dynamic_cast<const Canvas*>(&component)) kind |= kCanvas;
    if (dynamic_cast<const RectTransform*>(&component)) kind |= kRect;
    if (dynamic_cast<const Graphic*>(&component)) kind |= kGraphic;
    if (dynamic_cast<const Selectable*>(&component)) kind |= kSelectable;
    if (dynamic_cast<const Slider*>(&component)) kind |= kSlider;
    if (dynamic_cast<const Button*>(&component)) kind |= kButton;
    m_kinds.emplace_back(type, kind);
    return kind;
}

UiSystem::Parts UiSystem::partsOf(const SceneObject& object) {
    Parts parts;
    for (const auto& owned : object.components()) {
        Component* c = owned.get();
        const unsigned char kind = kindOf(*c);
        if (kind == kNotUi) continue;
        // Canvas and rectangle count even when disabled, unlike graphic and selectable below. This
        // is how visit() recognises a disabled nested canvas and leaves out its subtree.
        if ((kind & kCanvas) && !parts.canvas) parts.canvas = static_cast<Canvas*>(c);
        if ((kind & kRect) && !parts.rect) parts.rect = static_cast<RectTransform*>(c);
        if ((kind & kGraphic) && !parts.graphic && c->isActiveAndEnabled()) parts.graphic = static_cast<Graphic*>(c);
        if ((kind & kSelectable) && !parts.selectable && c->isActiveAndEnabled()) {
            parts.selectable = static_cast<Selectable*>(c);
            // Taken only from the component that became the selectable, so slider and button, when
            // set, are that same object.
            if (kind & kSlider) parts.slider = static_cast<Slider*>(c);
            if (kind & kButton) parts.button = static_cast<Button*>(c);
        }
    }
    return parts;
}

// Walks the tree depth first, adding an object before its children, so children draw over their
// parent and are hit before it. The handler passed down is the nearest Selectable so far, which
// lets a label inside a button pass its pointer to the button.
void UiSystem::visit(SceneObject& object, const Parts& parts, const Placement& here, int canvas, Selectable* handler) {
    Selectable* own = parts.selectable;
    // Hiding a widget hides everything below it too, since the walk stops here.
    if (own && !own->isShown()) return;
    // Must come before the children are placed: it sets the fill and handle anchors, which their
    // placement then reads.
    if (parts.slider) parts.slider->syncVisuals();
    if (parts.button && !parts.button->shortcutKey.empty()) m_shortcuts.push_back(parts.button);
    if (own) handler = own;
    // Plain grouping objects add no element, but their placement still reaches their children.
    if (parts.graphic || own) {
        Element e;
        e.object = &object;
        e.graphic = parts.graphic;
        e.selectable = handler;
        e.ownsSelectable = own != nullptr;
        e.screenRect = here.screen();
        e.pixelScale = here.scale;
        e.canvas = canvas;
        m_elements.push_back(e);
    }
    for (Transform* t : object.transform().children()) {
        SceneObject& child = t->object();
        if (!child.activeInHierarchy() || child.isRemoved()) continue;
        const Parts childParts = partsOf(child);
        // A nested canvas is laid out and drawn as a canvas of its own (or hidden when disabled).
        if (childParts.canvas) continue;
        // A child without a rectangle passes its parent's placement on unchanged.
        if (childParts.rect) visit(child, childParts, childParts.rect->placeIn(here), canvas, handler);
        else visit(child, childParts, here, canvas, handler);
    }
}

// Works in two passes because a widget's target graphic may belong to another element. In a single
// pass, a later element's reset to white could wipe out a tint already set.
void UiSystem::updateLooks() {
    for (const Element& e : m_elements) {
        if (e.graphic) e.graphic->setTint(Color{1.f});
    }
    for (const Element& e : m_elements) {
        if (!e.ownsSelectable) continue;
        // The element's own graphic is the default target; found already, so no component search.
        Graphic* g = e.selectable->targetGraphic ? e.selectable->targetGraphic.get() : e.graphic;
        if (g) g->setTint(e.selectable->lookColor());
    }
}

// ---------------------------------------------------------------- hit-testing and pointers

UiSystem::Hit UiSystem::hitTestLaidOut(Vec2 p) const {
    // NOLINTNEXTLINE(modernize-loop-convert): clang 14 cannot compile std::views::reverse over libstdc++ 12
    for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it) {
        if (!it->graphic || !it->graphic->raycastTarget) continue;
        if (!it->screenRect.contains(p)) continue;
        if (!takesInput(*it)) return Hit{it->graphic, nullptr};  // under a modal question: caught, reaches nothing
        return Hit{it->graphic, it->selectable};
    }
    return Hit{};
}

bool UiSystem::controlOverlaps(const Rect& r) const {
    for (const Element& e : m_elements) {
        if (!e.graphic || !e.graphic->raycastTarget || e.graphic->color.a <= 0.f) continue;
        const Rect& c = e.screenRect;
        if (c.min.x < r.max.x && r.min.x < c.max.x && c.min.y < r.max.y && r.min.y < c.max.y) return true;
    }
    return false;
}

UiSystem::Hit UiSystem::hitTest(Vec2 screenPoint) {
    layout();
    return hitTestLaidOut(screenPoint);
}

// Finds the pointer's state or adds one. The reference is valid only until m_pointers changes, so
// it must not be held across a widget hook.
UiSystem::PointerState& UiSystem::pointerState(int id) {
    for (PointerState& s : m_pointers) {
        if (s.id == id) return s;
    }
    m_pointers.push_back(PointerState{});
    m_pointers.back().id = id;
    return m_pointers.back();
}

void UiSystem::setHovered(PointerState& state, Selectable* handler) {
    Selectable* old = state.hovered.get();
    if (old == handler) return;
    // A count rather than a flag, since several touches can hover over one widget. Each increment
    // is paired with one decrement, when the pointer moves off, is released or vanishes.
    if (old) --old->m_hoverCount;
    state.hovered = Ref<Selectable>(handler);
    if (handler) ++handler->m_hoverCount;
}

// Handles one sample in the order hover, press or drag, release. Press and release are separate
// tests, so a sample with both set gives a full click in one call.
void UiSystem::processPointer(const PointerSample& pointer) {
    layout();
    Selectable* over = hitTestLaidOut(pointer.position).handler;
    if (over && !over->isInteractable()) over = nullptr;  // caught, but it takes nothing
    {
        PointerState& state = pointerState(pointer.id);
        state.seen = true;
        setHovered(state, over);
    }

    // Widget hooks run game code, which may tap through this service again: the pointer's state is
    // looked up anew after each of them.
    const PointerEvent event{pointer.id, pointer.position};
    // A second press without a release between them is ignored, which keeps m_pressCount in step
    // with the stored press.
    if (pointer.pressed && over && !pointerState(pointer.id).pressed) {
        pointerState(pointer.id).pressed = Ref<Selectable>(over);
        ++over->m_pressCount;
        over->onPointerDown(event);
    } else if (pointer.down && !pointer.pressed) {
        // Drags go to the widget that took the press, even after the pointer has left it, so a
        // slider keeps following a finger that slips off.
        if (Selectable* s = pointerState(pointer.id).pressed.get(); s && s->isInteractable()) s->onDrag(event);
    }
    if (pointer.released) {
        Selectable* s = pointerState(pointer.id).pressed.get();
        // Cleared before the hooks run, so game code that sends another sample for this pointer
        // does not find the old press and end it twice.
        pointerState(pointer.id).pressed.reset();
        if (s) {
            --s->m_pressCount;
            s->onPointerUp(event);
            // Only a widget still interactable and still under the pointer clicks.
            if (s == over && s->isInteractable()) s->onPointerClick(event);
        }
        // Touches end with their release; a mouse hovers again with its next sample.
        setHovered(pointerState(pointer.id), nullptr);
    }
}

Selectable* UiSystem::clickAt(Vec2 screenPoint) {
    layout();
    // Found before the tap, because the hooks it runs may change what lies at the point.
    Selectable* target = hitTestLaidOut(screenPoint).handler;
    if (target && !target->isInteractable()) target = nullptr;
    PointerSample tap;
    tap.id = kScriptedPointerId;
    tap.position = screenPoint;
    tap.pressed = true;
    tap.released = true;
    processPointer(tap);
    // The scripted pointer sends no further samples, so its state is removed at once.
    m_pointers.erase(std::remove_if(m_pointers.begin(), m_pointers.end(),
                                    [](const PointerState& s) { return s.id == kScriptedPointerId; }),
                     m_pointers.end());
    return target;
}

// Presses without a hit test, so a covering widget does not matter. The nearest canvas above the
// button must be enabled and registered with this service.
bool UiSystem::click(Button& button) {
    if (!button.isInteractable()) return false;
    const Canvas* canvas = button.object().getComponentInParent<Canvas>();
    if (!canvas || !canvas->isActiveAndEnabled() ||
        std::find(m_canvases.begin(), m_canvases.end(), canvas) == m_canvases.end()) {
        return false;
    }
    return button.press();
}

void UiSystem::forgetUnseenPointers() {
    for (PointerState& s : m_pointers) {
        if (s.seen) continue;
        // A pointer that vanished without a release (touch cancelled, window lost): end its press.
        if (Selectable* p = s.pressed.get()) {
            s.pressed.reset();
            --p->m_pressCount;
            p->onPointerUp(PointerEvent{s.id, Vec2{-1.f, -1.f}});
        }
        setHovered(s, nullptr);
    }
    m_pointers.erase(
        std::remove_if(m_pointers.begin(), m_pointers.end(), [](const PointerState& s) { return !s.seen; }),
        m_pointers.end());
}

// Treats every pointer as vanished, so presses and hovers end the same way as for a cancelled
// touch.
void UiSystem::releaseAll() {
    for (PointerState& s : m_pointers) s.seen = false;
    forgetUnseenPointers();
}

bool UiSystem::pressShortcuts(const input::Input& input) {
    layout();
    // Pressing runs game code that may lay the UI out again (and refill m_shortcuts).
    m_shortcutScratch = m_shortcuts;
    // Only the top-most button whose key went down is pressed: Escape on a dialog closes the dialog,
    // not also the menu under it (several virtual keys share Escape).
    // NOLINTNEXTLINE(modernize-loop-convert): clang 14 cannot compile std::views::reverse over libstdc++ 12
    for (auto it = m_shortcutScratch.rbegin(); it != m_shortcutScratch.rend(); ++it) {
        Button* b = *it;
        // A button that is not interactable is passed over, so the key can still reach one further
        // down.
        if (b->isInteractable() && input.getKeyDown(b->shortcutKey)) {
            b->press();
            return true;
        }
    }
    return false;
}

void UiSystem::setFocus(Selectable* widget) {
    // The old flag is cleared before the new one is set, so focusing the same widget again leaves
    // it focused.
    if (Selectable* old = m_focused.get()) old->m_focused = false;
    m_focused = Ref<Selectable>(widget);
    if (widget) widget->m_focused = true;
}

void UiSystem::moveFocus(const input::Input& input, bool shortcutPressed) {
    const bool next = input.getKeyDown("UiNext"), previous = input.getKeyDown("UiPrevious");
    const bool submit = input.getKeyDown("Submit");
    // An open question takes the focus at once, so keys never act on the screen behind it. Found
    // without a layout pass: most frames press no key and move no focus.
    const Canvas* modal = nullptr;
    for (const Canvas* c : m_canvases) {
        if (c->modal && c->isActiveAndEnabled() && (!modal || c->sortOrder >= modal->sortOrder)) modal = c;
    }
    const bool modalOpened = modal != m_modalFocusedFor;
    m_modalFocusedFor = modal;
    if (!next && !previous && !submit && !m_focused && !modalOpened) return;
    layout();
    m_focusScratch.clear();
    for (const Element& e : m_elements) {
        if (e.ownsSelectable && e.selectable && e.selectable->isInteractable() && takesInput(e))
            m_focusScratch.push_back(e.selectable);
    }
    // Reading order: rows from the top of the screen, then left to right (ties within 4 px are a row).
    auto rectOf = [&](const Selectable* s) {
        for (const Element& e : m_elements) {
            if (e.selectable == s && e.ownsSelectable) return e.screenRect;
        }
        return Rect{};
    };
    std::stable_sort(m_focusScratch.begin(), m_focusScratch.end(), [&](const Selectable* a, const Selectable* b) {
        const Rect ra = rectOf(a), rb = rectOf(b);
        if (std::abs(ra.center().y - rb.center().y) > 4.f) return ra.center().y > rb.center().y;
        return ra.center().x < rb.center().x;
    });
    const auto current = std::find(m_focusScratch.begin(), m_focusScratch.end(), m_focused.get());
    if (current == m_focusScratch.end()) setFocus(nullptr);  // hidden, disabled or gone
    if (m_focusScratch.empty()) return;
    if (modal && modalOpened && !m_focused) {
        setFocus(m_focusScratch.front());
        return;
    }
    if (next || previous) {
        const auto count = static_cast<std::ptrdiff_t>(m_focusScratch.size());
        std::ptrdiff_t i = current == m_focusScratch.end() ? (next ? -1 : count) : current - m_focusScratch.begin();
        i = ((next ? i + 1 : i - 1) % count + count) % count;
        setFocus(m_focusScratch[static_cast<std::size_t>(i)]);
        return;
    }
    // A shortcut on Submit (a dialog's default button) wins over the focus.
    if (submit && !shortcutPressed && m_focused) {
        if (auto* b = dynamic_cast<Button*>(m_focused.get())) b->press();
    }
}

void UiSystem::onInput(World& world) {
    // Pointers are marked unseen first and marked again by their samples, so whatever stays
    // unmarked has vanished. Without an input service that is all of them.
    for (PointerState& s : m_pointers) s.seen = false;
    if (const auto* input = world.service<input::Input>()) {
        for (const input::Pointer& p : input->pointers()) {
            processPointer(PointerSample{p.id, p.position, p.down, p.pressed, p.released});
        }
        forgetUnseenPointers();
        // After the pointers, so that a key an on-screen touch button pressed this frame clicks too.
        const bool pressed = pressShortcuts(*input);
        moveFocus(*input, pressed);
        return;
    }
    forgetUnseenPointers();
}

void UiSystem::onSceneUnloading(World&) {
    // Clears hover and press counts along with the focus, so none of this state is carried into
    // the next scene.
    releaseAll();
    setFocus(nullptr);
}

// ---------------------------------------------------------------- drawing

void UiSystem::buildDrawList(UiDrawList& out) {
    layout();
    if (!m_fontTried) {
        m_fontTried = true;
        m_font = FontAtlas::fromBytes(m_world.assets().read("fonts/DejaVuSans.ttf"),
                                      m_world.assets().describe("fonts/DejaVuSans.ttf"));
    }
    if (!m_themeTried) {
        m_themeTried = true;
        m_theme = m_world.assets().resource<UiTheme>("UiTheme");
    }
    for (const Element& e : m_elements) {
        if (!e.graphic) continue;
        if (e.graphic->keepClearOfControls && controlOverlaps(e.screenRect)) continue;
        DrawArgs args;
        args.rect = e.screenRect;
        args.pixelScale = e.pixelScale;
        args.tint = e.graphic->tint();
        args.out = &out;
        args.font = m_font.get();
        args.theme = m_theme.get();
        e.graphic->draw(args);
    }
    if (m_overlay && !m_overlay->text.empty()) {
        const int lines = 1 + static_cast<int>(std::count(m_overlay->text.begin(), m_overlay->text.end(), '\n'));
        const float scale = std::max(1.f, static_cast<float>(Screen::height()) / 720.f);
        const float lineHeight = 20.f * scale;
        const Vec2 topLeft{8.f * scale, static_cast<float>(Screen::height()) - 8.f * scale};
        UiQuad panel;
        panel.min = Vec2{topLeft.x, topLeft.y - lineHeight * static_cast<float>(lines) - 12.f * scale};
        panel.max = Vec2{topLeft.x + 330.f * scale, topLeft.y};
        panel.color = Color{0.f, 0.f, 0.f, 0.65f};
        out.quads.push_back(panel);
        DrawArgs args;
        args.rect = Rect{Vec2{panel.min.x + 8.f * scale, panel.min.y + 6.f * scale},
                         Vec2{panel.max.x - 8.f * scale, panel.max.y - 6.f * scale}};
        args.pixelScale = Vec2{scale, scale};
        args.out = &out;
        args.font = m_font.get();
        m_overlay->draw(args);
    }
}

void UiSystem::setOverlayText(std::string text) {
    if (!m_overlay) {
        m_overlay = std::make_unique<Text>();
        m_overlay->fontSize = 16;
        // Without wrapping, lines break only at '\n', so the number of lines counted for the panel
        // matches what is drawn.
        m_overlay->wrap = false;
        m_overlay->color = Color{0.9f, 1.f, 0.6f, 1.f};
    }
    m_overlay->text = std::move(text);
}

void UiSystem::addCensus(CensusFigures& out) const { out.push_back({"ui canvases", m_canvases.size()}); }

}  // namespace engine::ui
