#pragma once

namespace engine::character {

/// Registers the character package: Health, CharacterController, Damage, FollowCamera.
void registerCharacter();

}  // namespace engine::character
