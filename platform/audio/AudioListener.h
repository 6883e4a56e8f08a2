#pragma once

#include "platform/core/Component.h"

namespace engine::audio {

/// Marks where the world is heard from when no object is tagged "MainCamera". The last one enabled wins.
class AudioListener : public Component {
public:
    void onEnable() override;
    void onDisable() override;
    ~AudioListener() override;
};

}  // namespace engine::audio
