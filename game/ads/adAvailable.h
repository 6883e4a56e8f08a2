#pragma once

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace game {

/// A button that is interactable only while a rewarded video is loaded. Holds the availability flags
/// the rewarded adapters write. Offline (or with no sequencer) it leaves its button as it is.
class adAvailable : public engine::Component {
public:
    static bool UnityRewardLoaded;
    static bool AdmobRewardLoaded;
    /// Never written: no adapter exists for that network.
    static bool FbRewardLoaded;

    void onUpdate() override;
};

}  // namespace game
