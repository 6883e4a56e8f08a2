#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

class Player;

/// The record stored in the player profile file "player.dat".
class PlayerData {
public:
    int level = 0;
    int health = 0;
    int xp = 0;
    float stamina = 0.f;

    /// Copies the four values of `player`.
    explicit PlayerData(const Player& player);

    /// The file content: one "PlayerData" object in the binary object format of .NET's formatter.
    std::string serialize() const;
    /// The record in `bytes`; none when they do not hold a PlayerData object.
    static std::optional<PlayerData> deserialize(std::string_view bytes);

private:
    PlayerData() = default;
};

}  // namespace game
