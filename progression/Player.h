#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
template <class T>
class Describe;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

/// A small player profile shown on screen and kept in "player.dat". Every operation is bound by
/// designers (buttons); the values do not feed the level logic.
class Player : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txtLevel;
    engine::Ref<engine::ui::Text> txtHealth;
    engine::Ref<engine::ui::Text> txtStamina;
    engine::Ref<engine::ui::Text> txtXp;
    int level = 3;
    int health = 40;
    int xp = 10;
    float stamina = 50.f;

    static void describe(engine::Describe<Player>& d);

    void SavePlayer();
    /// Takes over the four values of the profile file; keeps the current ones when there is none.
    void LoadPalyer();
    void ChangeLevel(int amount) { level += amount; }
    void ChangeHealth(int amount) { health += amount; }
    void ChangeXp(int amount) { xp += amount; }
    void Changestamina(int amount) { stamina += static_cast<float>(amount); }

    /// Refreshes the four texts (only those whose value changed since they were last written).
    void onUpdate() override;

private:
    struct Shown {
        int level = 0, health = 0, xp = 0;
        float stamina = 0.f;
        bool valid = false;
    };
    Shown m_shown;
};

}  // namespace game
