/*
 * Passes key and axis requests to the current input service under one source name, so clearing
 * that source leaves what the keyboard or a gamepad holds alone. Without an input service,
 * requests do nothing.
 */
#include "platform/input/VirtualInput.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"

namespace engine::input {

void VirtualInput::describe(Describe<VirtualInput>& d) {
    d.method("holdKey", &VirtualInput::holdKey)
        .method("releaseKey", &VirtualInput::releaseKey)
        .method("setHorizontal", &VirtualInput::setHorizontal)
        .method("setVertical", &VirtualInput::setVertical)
        .method("releaseAll", &VirtualInput::releaseAll);
}

// The path is read once, so releases go to the same source as the holds even if the object's path
// changes later.
void VirtualInput::onCreate() { m_source = "script/" + object().path(); }

void VirtualInput::onDisable() { releaseAll(); }

void VirtualInput::holdKey(const std::string& key) {
    if (Input* in = Input::current()) in->setVirtualKey(m_source, key, true);
}

void VirtualInput::releaseKey(const std::string& key) {
    if (Input* in = Input::current()) in->setVirtualKey(m_source, key, false);
}

void VirtualInput::setHorizontal(float value) {
    // The limit applies to this source's share: 2.5 is handed on as 1.
    if (Input* in = Input::current()) in->setVirtualAxis(m_source, "Horizontal", std::clamp(value, -1.f, 1.f));
}

void VirtualInput::setVertical(float value) {
    if (Input* in = Input::current()) in->setVirtualAxis(m_source, "Vertical", std::clamp(value, -1.f, 1.f));
}

void VirtualInput::releaseAll() {
    if (Input* in = Input::current(); in && !m_source.empty()) in->clearSource(m_source);
}

}  // namespace engine::input
