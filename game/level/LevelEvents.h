#pragma once

#include "platform/core/Event.h"

namespace game {

/// The kinds of enemy a level counts against its targets; a bystander's wreck counts against none.
enum class EnemyKind { Robot, Car, Tank, Jet, Bystander };

/// What happens in a level, raised by whoever it happens to and heard by whoever keeps account of it:
/// an enemy reports its own death here and the level controller lowers its own counter, so no
/// component writes another's figures. The lists are class-wide because enemies, forms and the level
/// controller of one scene find each other through them; `reset` empties them when the last game world
/// ends (see ClassWideReset), so a listener of a torn-down world can never be called by the next one.
struct LevelEvents {
    /// An enemy of `kind` was destroyed (raised once per enemy, after its own death effects).
    static inline engine::Event<EnemyKind> enemyKilled;
    /// A wreck paid `cash` into the running level's earnings.
    static inline engine::Event<int> bonusEarned;

    // The run's steps the menus raise and the level acts on.
    static inline engine::Event<> gameStart;  ///< the level starts (Ok, or no instruction)
    static inline engine::Event<> pause;
    static inline engine::Event<> resume;
    static inline engine::Event<> skipLevel;
    static inline engine::Event<> coin2x;  ///< the doubled payout was earned

    /// Drops every listener (the last game world ended).
    static void reset();
};

}  // namespace game
