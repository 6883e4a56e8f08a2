#pragma once

#include <string>
#include <vector>

#include "platform/core/BoundEvent.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace game {

class GameEventListener;

/// A designer-bound event asset ("resources/events/EventGameStart"): a shared data asset that code
/// raises and GameEventListener components hear, so panels react to game moments through designer
/// data alone. Every loader of the same path gets the same asset.
class GameEventAsset {
public:
    std::string description;

    static void describe(engine::Describe<GameEventAsset>& d);

    /// Calls the response of every enabled listener, in the order they were enabled. Listeners may
    /// enable or disable listeners while it runs; those changes apply from the next raise.
    void raise();
    std::size_t listenerCount() const { return m_listeners.size(); }

private:
    friend class GameEventListener;
    void add(GameEventListener& listener);
    void remove(GameEventListener& listener);

    std::vector<engine::Ref<GameEventListener>> m_listeners;
};

/// Hears one event asset while enabled and active, and invokes its designer-bound `response`.
/// Put listeners on objects that stay active: a listener on a hidden panel hears nothing.
class GameEventListener : public engine::Component {
public:
    std::shared_ptr<GameEventAsset> event;
    engine::BoundEvent response;

    static void describe(engine::Describe<GameEventListener>& d);

    void onEnable() override;
    void onDisable() override;
    ~GameEventListener() override;

private:
    bool m_listening = false;
};

}  // namespace game
