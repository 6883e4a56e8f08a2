#pragma once

#include "platform/core/Component.h"

namespace engine {
template <class T>
class Describe;
}

namespace game {

/// Two buttons that load the scenes of build index 0 and 1.
class SceneButtons : public engine::Component {
public:
    static void describe(engine::Describe<SceneButtons>& d);

    void Scene();
    void Scene1();
};

}  // namespace game
