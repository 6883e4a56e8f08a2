#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/bot/BotIntent.h"

namespace engine {
class World;
}

namespace app {

/// How the bot's decisions reach the game. Each moment, before the frame runs, the pilot hands over its
/// intent; the hands change only what differs from the moment before (a key already held stays held).
class BotHands {
public:
    virtual ~BotHands() = default;
    /// Carries out this moment's intent; answers whether the tap it asked for went through.
    virtual bool apply(engine::World& world, const BotIntent& intent) = 0;
    /// Lets go of everything (a panel came up, the run ends).
    virtual void release(engine::World& world) = 0;
    /// "keys" or "touch", for the report.
    virtual const char* kind() const = 0;
};

/// Keyboard-and-mouse hands: the stick becomes the joystick's virtual axes, a held touch button its
/// virtual key (as the keyboard produces it), a drag on the camera's pad the pad's axis (as a mouse
/// drag gives "Mouse X"), a tap a click on the button.
std::unique_ptr<BotHands> makeKeyHands();

/// Touch-screen hands: fingers on the screen, as a phone reports them. A tap is a finger down on the
/// button's rectangle and up again the next moment; the stick is a finger that goes down on the
/// joystick's centre and drags; each held touch button has a finger of its own; a finger slides across
/// the camera's drag pad, swiping again from its centre when it nears the edge.
std::unique_ptr<BotHands> makeTouchHands();

/// A person's thumb on `hands`: the stick's direction turns toward the one asked for at most as fast as
/// a thumb rounds a stick and wanders a few degrees about it, a swipe across the drag pad is as quick
/// as a thumb and never exactly as long as asked; the rest passes through. Seeded by `seed`.
std::unique_ptr<BotHands> makeHumanHands(std::unique_ptr<BotHands> hands, std::uint64_t seed);

}  // namespace app
