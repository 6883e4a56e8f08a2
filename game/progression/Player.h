#pragma once

#include <limits>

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
    /// The int values saturate at the ends of their range (a profile loaded with xp at the maximum
    /// stays there): a wrapped value would show, and be saved, as a huge negative number.
    void ChangeLevel(int amount) { level = saturatingAdd(level, amount); }
    void ChangeHealth(int amount) { health = saturatingAdd(health, amount); }
    void ChangeXp(int amount) { xp = saturatingAdd(xp, amount); }
    void Changestamina(int amount) { stamina += static_cast<float>(amount); }

    /// Refreshes the four texts (only those whose value changed since they were last written).
    void onUpdate() override;

private:
    static int saturatingAdd(int value, int amount) {
        int sum = 0;
        if (!__builtin_add_overflow(value, amount, &sum)) return sum;
        return amount > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }

    struct Shown {
        int level = 0, health = 0, xp = 0;
        float stamina = 0.f;
        bool valid = false;
    };
    Shown m_shown;
};

}  // namespace game
