/*
 * Carries a moment of the game from whoever raises the shared asset to the responses bound in
 * designer data. Listeners add themselves on enable and leave on disable or destruction, and raise
 * walks a copy of their list.
 */
#include "game/menus/GameEventAsset.h"

#include <algorithm>

namespace game {

void GameEventAsset::describe(engine::Describe<GameEventAsset>& d) {
    d.field("description", &GameEventAsset::description);
}

void GameEventAsset::raise() {
    if (m_listeners.empty()) return;
    // A response may add or remove listeners, which would invalidate iteration over the live
    // vector. One disabled midway is therefore still called this time.
    const std::vector<engine::Ref<GameEventListener>> snapshot = m_listeners;
    for (const auto& l : snapshot) {
        if (l) l->response.invoke();
    }
}

void GameEventAsset::add(GameEventListener& listener) { m_listeners.emplace_back(&listener); }

void GameEventAsset::remove(GameEventListener& listener) {
    // Also clears out references that have become null.
    std::erase_if(m_listeners, [&](const engine::Ref<GameEventListener>& l) { return !l || l.get() == &listener; });
}

void GameEventListener::describe(engine::Describe<GameEventListener>& d) {
    d.field("event", &GameEventListener::event).field("response", &GameEventListener::response);
}

void GameEventListener::onEnable() {
    if (event && !m_listening) {
        event->add(*this);
        m_listening = true;
    }
}

void GameEventListener::onDisable() {
    if (event && m_listening) event->remove(*this);
    m_listening = false;
}

// Covers a listener destroyed while still enabled; after onDisable the flag is false and nothing
// is left to remove.
GameEventListener::~GameEventListener() {
    if (event && m_listening) event->remove(*this);
}

}  // namespace game
