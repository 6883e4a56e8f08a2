#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace engine::ui {
class Text;
class Button;
}  // namespace engine::ui

namespace engine::adnet {

/// A full-screen ad on show: an interstitial (its close button works after a delay) or a rewarded
/// video (a countdown; closing before it runs out is a skip). Created by AdNetworks; registered so that
/// play-test scripts can press its close button ("AdNetworkOverlay/Ad", method "close").
class AdOverlay : public Component {
public:
    static void describe(Describe<AdOverlay>& d);

    void begin(bool rewarded, const std::string& label, float seconds, std::function<void()> onWatched,
               std::function<void(bool watched)> onClosed, Ref<ui::Text> text, Ref<ui::Button> closeButton);
    /// The close button: ends the ad (a rewarded video before its countdown ran out counts as skipped).
    /// Ignored while an interstitial is not closable yet.
    void close();
    /// Lets the countdown run out now.
    void finishCountdown();
    bool rewarded() const { return m_rewarded; }
    bool watched() const { return m_watched; }

    void onUpdate() override;

private:
    void refreshText();

    bool m_rewarded = false;
    bool m_watched = false;
    bool m_closed = false;
    bool m_countdownDone = false;
    float m_left = 0.f;
    std::string m_label;
    std::string m_earnedLine, m_rewardLine, m_closeLine;
    std::function<void()> m_onWatched;
    std::function<void(bool)> m_onClosed;
    Ref<ui::Text> m_text;
    Ref<ui::Button> m_close;
};

}  // namespace engine::adnet
