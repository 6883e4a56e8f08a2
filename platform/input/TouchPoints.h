#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/MathUtil.h"

namespace engine::input {

/// One pointer the UI hit-tests: the mouse (id -1), a finger (id 0, 1, ... in touch order) or a
/// scripted pointer (the id its script chose, usually 100 and up).
struct Pointer {
    int id = 0;
    Vec2 position{0.f};     ///< screen pixels, origin bottom-left
    bool down = false;      ///< held this frame
    bool pressed = false;   ///< went down this frame
    bool released = false;  ///< went up this frame (the pointer is listed for this one frame more)
};

/// The pointers of a frame: the mouse, the fingers on the touch screen and scripted pointers.
/// Changes handed in between frames are kept as pending edges and become the frame's view at
/// `advance`, so a pointer that goes down and up before the next frame still shows one press and
/// one release, and a released pointer is listed for one frame more before it goes.
class TouchPoints {
public:
    TouchPoints();

    /// The frame's view, made by the last `advance`.
    std::span<const Pointer> pointers() const { return m_pointers; }

    /// A finger of the touch screen (the platform's finger id); a finger that goes down takes the
    /// lowest pointer id no other finger holds.
    void fingerDown(std::int64_t finger, Vec2 position);
    void fingerMoved(std::int64_t finger, Vec2 position);
    void fingerUp(std::int64_t finger, Vec2 position);
    /// Moves a scripted pointer and sets whether it is held.
    void script(int id, Vec2 position, bool down);

    /// The mouse moved or a button of it changed, at `position`: from now on it is listed.
    void mouseAt(Vec2 position);
    /// The mouse's left button went down / up.
    void mousePressed() { m_mousePendingPress = true; }
    void mouseReleased() { m_mousePendingRelease = true; }

    /// Starts a frame's view: the pending edges become its presses and releases; `mouseHeld` is
    /// whether the mouse's left button is down.
    void advance(bool mouseHeld);

private:
    struct TouchPoint {
        std::int64_t finger = 0;  // the platform's finger id, or the scripted pointer's id
        bool scripted = false;
        Pointer pointer;
        bool active = false;
        bool pendingPress = false;
        bool pendingRelease = false;
    };

    TouchPoint* find(std::int64_t finger, bool scripted);
    TouchPoint& add(std::int64_t finger, bool scripted, int id);
    int freeFingerId() const;

    std::vector<TouchPoint> m_touches;  // fingers and scripted pointers
    std::vector<Pointer> m_pointers;    // this frame's view
    bool m_mouseSeen = false;
    bool m_mousePendingPress = false;
    bool m_mousePendingRelease = false;
    Pointer m_mousePointer{-1};
};

}  // namespace engine::input
