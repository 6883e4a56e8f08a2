#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine::adnet {

enum class ShowResult { Failed, Skipped, Finished };

struct ShowOptions {
    /// Called once per show with how it ended.
    std::function<void(ShowResult)> resultCallback;
};

/// The second simulated network: initialised with a game identifier, it keeps one ad loaded per
/// placement ("video", the default, and "rewardedVideo") and loads the next one after each show.
class VideoAds {
public:
    static constexpr const char* kDefaultPlacement = "video";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";

    /// The current world's client. The world must have AdNetworks.
    static VideoAds& instance();

    void initialize(const std::string& gameId);
    bool isInitialized() const { return m_initialized; }
    const std::string& gameId() const { return m_gameId; }
    /// Answers at once for the default placement.
    bool isReady() const { return isReady(kDefaultPlacement); }
    bool isReady(const std::string& placement) const;
    /// Shows the default placement without options; true when it is now on show (not when nothing is
    /// ready or another full-screen ad is up).
    bool show();
    /// Shows `placement`; `options.resultCallback` gets the result once (Failed when nothing was shown).
    /// True when it is now on show.
    bool show(const std::string& placement, const ShowOptions& options);

    int initializeCount() const { return m_initializeCount; }
    /// Tests: makes a placement ready (or not) without the load clock.
    void setReady(const std::string& placement, bool ready) { m_ready[placement] = ready; }

private:
    void load(const std::string& placement);

    bool m_initialized = false;
    int m_initializeCount = 0;
    std::string m_gameId;
    std::map<std::string, bool> m_ready;
};

}  // namespace engine::adnet
