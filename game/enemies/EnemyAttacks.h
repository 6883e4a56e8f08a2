#pragma once

namespace engine {
class SceneObject;
}

namespace game {

/// Sets entry 0 of the tag list of the Damage component on an attack template to `tag`, so every
/// later copy of the template damages objects of that tag. False, changing nothing, when the template
/// has no Damage component or its tag list is empty: such an attack has nothing to hit and is not
/// released.
bool setDamagedTag(engine::SceneObject& prefab, const char* tag);

}  // namespace game
