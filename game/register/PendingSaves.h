#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Service.h"

namespace game {

class Player;

/// Writes the game's pending progress when the app goes to the background, where a phone may end it
/// without another word: the level progress file "LevelData.dat" when the level-selection manager's
/// values differ from the file (a save that failed, say), and "player.dat" for each shown profile the
/// player changed since its scene loaded and has not saved (a profile that was never touched does
/// not overwrite the file).
class PendingSaves : public engine::Service {
public:
    void onSceneLoaded(engine::World& world) override;
    void onEnterBackground(engine::World& world) override;

private:
    struct Shown {
        engine::Ref<Player> player;
        int level = 0, health = 0, xp = 0;
        float stamina = 0.f;
    };
    std::vector<Shown> m_shown;  // each profile as its scene loaded
};

}  // namespace game
