#pragma once

#include <optional>
#include <string>

namespace game {

class Player;
class PlayerData;

/// Saves and loads the player profile file "player.dat" in the persistent data folder. Class-wide only.
class SaveSystem {
public:
    /// The profile file's path; set again at the start of every save and load.
    static std::string path;

    /// Writes the profile from `player`, replacing the file whole (old or new content after a crash,
    /// never half of one). Answers false, logged, when the file could not be written.
    static bool SavePlayer(const Player& player);
    /// The profile in the file; none when the file does not hold a PlayerData. A missing file logs
    /// "Save file not found in " followed by the path; a file that cannot be used is kept aside as
    /// `player.dat.corrupt-<n>`, logged, so the next save does not replace it.
    static std::optional<PlayerData> LoadPlayer();

private:
    static void setPath();
};

}  // namespace game
