#pragma once

#include "game/level/Installed.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

/// The game's screens as the level sees them: the HUD it writes its figures to and the panels its
/// steps open. The menu manager implements it and installs itself for as long as it lives, so the
/// level controller knows no menu and holds no copy of a HUD reference.
class LevelScreens : public Installed<LevelScreens> {
public:
    // ---- the HUD, null where the layout has none ----
    virtual engine::ui::Text* instructionText() const = 0;
    virtual engine::ui::Text* successCashText() const = 0;
    virtual engine::ui::Text* failCashText() const = 0;
    virtual engine::ui::Text* robotTargetsText() const = 0;
    virtual engine::ui::Text* carTargetsText() const = 0;
    virtual engine::ui::Text* tankTargetsText() const = 0;
    virtual engine::ui::Text* jetTargetsText() const = 0;
    virtual engine::ui::Image* healthBar() const = 0;
    virtual engine::ui::Image* staminaBar() const = 0;

    // ---- the level's steps ----
    /// The game scene's level controller was created.
    virtual void levelCreated() = 0;
    /// The level shows its instruction before it starts.
    virtual void instructionShown() = 0;
    /// The level starts (no instruction to show).
    virtual void levelStarted() = 0;
    /// The main HUD panel goes with the HUD canvas.
    virtual void showMainPanel(bool show) = 0;
    /// The whole gameplay interface (HUD and controls) hides while a form change plays and returns after it.
    virtual void showGameplay(bool show) = 0;
    /// Success panel time; `askRating` after an odd 0-based level.
    virtual void levelWon(bool askRating) = 0;
    /// Failure panel time; `offerSkip` once the player failed often enough to skip the level.
    virtual void levelFailed(bool offerSkip) = 0;

protected:
    ~LevelScreens() = default;
};

}  // namespace game
