#pragma once

#include <string>

namespace engine {

enum class LoadMode { Single, Additive };

/// A loaded scene as the notifications and game code see it.
struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    int handle = 0;
};

}  // namespace engine
