/*
 * Gathers finger, scripted and mouse changes between frames and turns them into one pointer list
 * per frame. The input calls only store positions, held states and pending edges; `advance` copies
 * these into the list, mouse first, and clears the edges. Fingers and scripted pointers share one
 * vector, and a flag keeps equal ids apart.
 */
#include "platform/input/TouchPoints.h"

#include <algorithm>

namespace engine::input {

TouchPoints::TouchPoints() {
    m_touches.reserve(16);
    m_pointers.reserve(17);
}

void TouchPoints::fingerDown(std::int64_t finger, Vec2 position) {
    // A finger lifted and put down again before `advance` still has its entry, so it keeps its
    // pointer id and shows both edges while held.
    TouchPoint* t = find(finger, false);
    if (!t) t = &add(finger, false, freeFingerId());
    t->active = true;
    t->pendingPress = true;
    t->pointer.position = position;
}

void TouchPoints::fingerMoved(std::int64_t finger, Vec2 position) {
    if (TouchPoint* t = find(finger, false)) t->pointer.position = position;
}

void TouchPoints::fingerUp(std::int64_t finger, Vec2 position) {
    TouchPoint* t = find(finger, false);
    if (!t) return;
    t->pointer.position = position;
    if (t->active) {
        t->active = false;
        t->pendingRelease = true;
    }
}

void TouchPoints::script(int id, Vec2 position, bool down) {
    TouchPoint* t = find(id, true);
    if (!t) {
        if (!down) return;
        t = &add(id, true, id);
    }
    t->pointer.position = position;
    // Edges come only from a change of state, so a script may repeat the same call every frame
    // without causing another press.
    if (down && !t->active) {
        t->active = true;
        t->pendingPress = true;
    } else if (!down && t->active) {
        t->active = false;
        t->pendingRelease = true;
    }
}

void TouchPoints::mouseAt(Vec2 position) {
    m_mouseSeen = true;
    m_mousePointer.position = position;
}

TouchPoints::TouchPoint* TouchPoints::find(std::int64_t finger, bool scripted) {
    for (TouchPoint& t : m_touches) {
        // An entry with neither a hold nor a pending edge is finished and must not be revived; it
        // only waits for `advance` to drop it.
        if (t.finger == finger && t.scripted == scripted && (t.active || t.pendingPress || t.pendingRelease)) return &t;
    }
    return nullptr;
}

TouchPoints::TouchPoint& TouchPoints::add(std::int64_t finger, bool scripted, int id) {
    TouchPoint t;
    t.finger = finger;
    t.scripted = scripted;
    t.pointer.id = id;
    m_touches.push_back(t);
    return m_touches.back();
}

int TouchPoints::freeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = false;
        // Finished entries not yet dropped still count: if the finger with id 0 has just been
        // listed as released, a new finger gets 1.
        for (const TouchPoint& t : m_touches) used = used || (!t.scripted && t.pointer.id == id);
        if (!used) return id;
    }
}

void TouchPoints::advance(bool mouseHeld) {
    // A pointer released last frame has been seen released once; it goes now.
    std::erase_if(m_touches, [](const TouchPoint& t) { return !t.active && !t.pendingPress && !t.pendingRelease; });
    m_pointers.clear();
    if (m_mouseSeen) {
        m_mousePointer.pressed = m_mousePendingPress;
        m_mousePointer.released = m_mousePendingRelease;
        m_mousePointer.down = mouseHeld;
        m_mousePendingPress = m_mousePendingRelease = false;
        m_pointers.push_back(m_mousePointer);
    }
    for (TouchPoint& t : m_touches) {
        t.pointer.pressed = t.pendingPress;
        t.pointer.released = t.pendingRelease;
        t.pointer.down = t.active;
        t.pendingPress = t.pendingRelease = false;
        m_pointers.push_back(t.pointer);
    }
}

}  // namespace engine::input
