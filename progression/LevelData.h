#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The record stored in the level progress file "LevelData.dat": stars and unlock flags per level
/// (index = level number - 1). `highScore` is always 0. `IsGameStartedFirstTime` is false in every file
/// the first initialisation writes and true in one written by `LevelManager::Reset`.
class LevelData {
public:
    std::vector<int> Stars;
    int highScore = 0;
    std::vector<bool> Levels;
    bool IsGameStartedFirstTime = false;

    void setStars(std::vector<int> stars) { Stars = std::move(stars); }
    const std::vector<int>& getStars() const { return Stars; }
    void setHighScore(int score) { highScore = score; }
    int getHighScore() const { return highScore; }
    void setLevels(std::vector<bool> levels) { Levels = std::move(levels); }
    const std::vector<bool>& getLevels() const { return Levels; }
    void setIsGameStartedFirstTime(bool first) { IsGameStartedFirstTime = first; }
    bool getIsGameStartedFirstTime() const { return IsGameStartedFirstTime; }

    /// The file content: one "LevelData" object in the binary object format of .NET's formatter.
    std::string serialize() const;
    /// The record in `bytes`; none when they do not hold a LevelData object (truncated, foreign, another
    /// class, members of other types). A null array reads as an empty one.
    static std::optional<LevelData> deserialize(std::string_view bytes);
};

}  // namespace game
