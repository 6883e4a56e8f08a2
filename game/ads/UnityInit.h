#pragma once

#include <optional>
#include <string>

namespace engine::adnet {
enum class ShowResult;
}

namespace game {

/// Interstitials and rewarded videos of the second network.
class UnityInit {
public:
    /// Placement of the last rewarded show; absent until then.
    std::optional<std::string> Zone;

    void initialize(const std::string& id);
    bool Show();
    bool ShowRewardedAd(const std::string& zone);
    void HandleShowResult(engine::adnet::ShowResult result);
    /// Sets `adAvailable::UnityRewardLoaded` from the ready answer for `Zone` (no placement before the
    /// first rewarded show).
    void Loadreward();
};

}  // namespace game
