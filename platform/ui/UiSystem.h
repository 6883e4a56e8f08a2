#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"
#include "platform/core/Service.h"
#include "platform/ui/Placement.h"
#include "platform/ui/Rect.h"

namespace engine {
class Component;
class SceneObject;
class World;
}  // namespace engine

namespace engine::input {
class Input;
}

namespace engine::ui {

class Button;
class Canvas;
class FontAtlas;
class Graphic;
class RectTransform;
class Selectable;
struct UiTheme;
class Slider;
class Text;
struct UiDrawList;

/// One pointer (mouse or touch) as the UI sees it in a frame: pixels, origin bottom-left.
struct PointerSample {
    int id = 0;
    Vec2 position{0.f, 0.f};
    bool down = false;      ///< held this frame
    bool pressed = false;   ///< went down this frame
    bool released = false;  ///< went up this frame
};

/// The screen-space UI: lays out the enabled canvases, routes pointers and touches to widgets, and
/// builds the draw list the renderer shows on top of the 3D view.
///
/// Pointer routing works as in common UI toolkits: the top-most raycast target (an Image or Text
/// with `raycastTarget`) under the pointer catches it, and the nearest Selectable on that object or
/// its ancestors handles it. A Selectable that is not interactable ignores the pointer but still
/// catches it, so nothing underneath is clicked either — a dimmed button over another never clicks
/// the one below. A click is a press and a release over the same widget.
///
/// Add it after the input service: its `onInput` reads `input::Input::pointers()` of the same frame.
/// Everything but `buildDrawList` works headless; nothing is drawn there.
class UiSystem : public Service {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The world's UI service; null when none was added.
    static UiSystem* of(World& world);

    void onInput(World& world) override;
    void onSceneUnloading(World& world) override;
    /// Census: "ui canvases".
    void addCensus(CensusFigures& out) const override;

    /// Appends the quads of every enabled canvas in sort order, back to front (see UiDrawList.h for
    /// how to draw them). Textures in the list stay valid until the next call.
    void buildDrawList(UiDrawList& out);

    /// A diagnostic text (the window's F3 frame-time overlay) drawn on a dark panel in the top-left
    /// corner, above every canvas; empty draws nothing. Lines break at '\n'.
    void setOverlayText(std::string text);

    /// Routes one pointer sample as the input service's pointers are routed each frame.
    void processPointer(const PointerSample& pointer);
    /// A tap at a screen point (pixels, origin bottom-left): press and release there at once.
    /// Answers the widget that took the click, or null when the point hit nothing interactable.
    Selectable* clickAt(Vec2 screenPoint);
    /// Clicks a button as a tap on it would, whatever covers it; nothing happens (false) when the
    /// button is not interactable or not shown on an enabled canvas.
    bool click(Button& button);

    struct Hit {
        Graphic* graphic = nullptr;     ///< the top-most raycast target under the point
        Selectable* handler = nullptr;  ///< the widget that handles it (interactable or not), or null
    };
    /// What a pointer at the point would reach, without pressing anything.
    Hit hitTest(Vec2 screenPoint);

    /// True when a pointer is over a raycast target of an enabled canvas (game code uses it to
    /// keep taps on the HUD from also steering the camera).
    bool isPointerOverUi(Vec2 screenPoint) { return hitTest(screenPoint).graphic != nullptr; }

    /// True when a shown control of the last layout (a raycast target drawn with some opacity, so not an
    /// invisible drag pad) overlaps the screen rectangle. The renderer leaves out world markers there:
    /// seen through a button's translucent plate they read as part of the button.
    bool controlOverlaps(const Rect& screenRect) const;

    /// Called by Canvas when it is enabled and disabled.
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    std::size_t canvasCount() const { return m_canvases.size(); }

    /// Widgets laid out in the last layout pass (benchmarks, diagnostics).
    std::size_t elementCount() const { return m_elements.size(); }

    /// True while a modal canvas is shown: only it and the canvases above it take input.
    bool modalShown() const { return m_modalCanvas >= 0; }

    /// Reserved pointer id of `clickAt`, apart from mouse and touch ids.
    static constexpr int kScriptedPointerId = -1000;

private:
    struct Element {
        SceneObject* object = nullptr;
        Graphic* graphic = nullptr;
        Selectable* selectable = nullptr;  ///< the handler: own or nearest ancestor's
        bool ownsSelectable = false;
        Rect screenRect;
        Vec2 pixelScale{1.f, 1.f};  ///< screen pixels per canvas unit on this element
        int canvas = 0;             ///< index into m_sorted
    };
    struct PointerState {
        int id = 0;
        Ref<Selectable> pressed;
        Ref<Selectable> hovered;
        bool seen = false;
    };

    /// The UI components of one object, found in one pass over its components.
    struct Parts {
        Canvas* canvas = nullptr;
        RectTransform* rect = nullptr;
        Graphic* graphic = nullptr;        // first active and enabled one
        Selectable* selectable = nullptr;  // first active and enabled one
        Slider* slider = nullptr;          // the selectable, when it is a slider
        Button* button = nullptr;          // the selectable, when it is a button
    };
    enum Kind : unsigned char {
        kNotUi = 0,
        kCanvas = 1,
        kRect = 2,
        kGraphic = 4,
        kSelectable = 8,
        kSlider = 16,
        kButton = 32
    };

    void layout();
    Parts partsOf(const SceneObject& object);
    unsigned char kindOf(const Component& component);
    void visit(SceneObject& object, const Parts& parts, const Placement& here, int canvas, Selectable* handler);
    Hit hitTestLaidOut(Vec2 screenPoint) const;
    PointerState& pointerState(int id);
    void setHovered(PointerState& state, Selectable* handler);
    void updateLooks();
    void releaseAll();
    void forgetUnseenPointers();
    /// Whether the element may take input: under a shown modal canvas only its own and those above do.
    bool takesInput(const Element& e) const { return m_modalCanvas < 0 || e.canvas >= m_modalCanvas; }
    /// Presses the top-most shown button whose shortcut key went down; true when one was pressed.
    bool pressShortcuts(const input::Input& input);
    /// Keyboard and gamepad focus: UiNext / UiPrevious move it over the shown interactable widgets
    /// (top to bottom, left to right), Submit clicks the focused button.
    void moveFocus(const input::Input& input, bool shortcutPressed);
    void setFocus(Selectable* widget);

    World& m_world;
    std::vector<Canvas*> m_canvases;  // registration order
    std::vector<Canvas*> m_sorted;    // by sort order, stable
    std::vector<Element> m_elements;  // draw order, back to front
    std::vector<PointerState> m_pointers;
    std::vector<Button*> m_shortcuts;         // shown buttons with a shortcut key, from the last layout
    std::vector<Button*> m_shortcutScratch;   // what this frame's keys are checked against
    std::vector<Selectable*> m_focusScratch;  // the widgets focus moves over this frame
    Ref<Selectable> m_focused;
    const Canvas* m_modalFocusedFor = nullptr;  // the modal canvas that last took the focus
    int m_modalCanvas = -1;                     // index into m_sorted of the top-most shown modal canvas, -1: none
    // Which UI roles each component class plays, so layout needs no dynamic_cast per component and frame.
    std::vector<std::pair<const std::type_info*, unsigned char>> m_kinds;
    std::unique_ptr<FontAtlas> m_font;
    std::unique_ptr<Text> m_overlay;  // not on any object; drawn by buildDrawList
    bool m_fontTried = false;
    std::shared_ptr<UiTheme> m_theme;  // loaded with the font, on the first frame drawn
    bool m_themeTried = false;
};

}  // namespace engine::ui
