/*
 * Runs a single full-screen ad from its start to its close. begin takes the texts, callbacks and
 * widgets, onUpdate counts the seconds down, and close ends the ad. The end of the countdown
 * unlocks the close button and marks a rewarded ad as watched; close then hands that mark to the
 * callback that begin stored. Until begin has run, m_left is 0 and nothing counts.
 */
#include "platform/packages/adnet/AdOverlay.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/packages/i18n/Translations.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace engine::adnet {

void AdOverlay::describe(Describe<AdOverlay>& d) {
    d.method("close", &AdOverlay::close).method("finishCountdown", &AdOverlay::finishCountdown);
}

void AdOverlay::begin(bool rewarded, const std::string& label, float seconds, std::function<void()> onWatched,
                      std::function<void(bool)> onClosed, Ref<ui::Text> text, Ref<ui::Button> closeButton) {
    m_rewarded = rewarded;
    m_label = label;
    // The countdown lines in the player's language, looked up once: the text changes every second.
    i18n::Translations& tr = i18n::Translations::of(world());
    m_earnedLine = tr.translate("ad_reward_earned");
    m_rewardLine = tr.translate("ad_reward_in");
    m_closeLine = tr.translate("ad_close_in");
    m_left = seconds;
    m_onWatched = std::move(onWatched);
    m_onClosed = std::move(onClosed);
    m_text = std::move(text);
    m_close = std::move(closeButton);
    // Only an interstitial's button is locked; a rewarded ad can be closed at any moment, as a
    // skip.
    if (m_close && !m_rewarded) m_close->interactable = m_left <= 0.f;
    refreshText();
}

namespace {

// A line of the table with "{s}" where the seconds go.
std::string withSeconds(const std::string& line, int seconds) {
    std::string out = line;
    if (const std::size_t at = out.find("{s}"); at != std::string::npos) out.replace(at, 3, std::to_string(seconds));
    return out;
}

}  // namespace

void AdOverlay::refreshText() {
    if (!m_text) return;
    // Rounded up, so 4.2 seconds left reads as 5 and the text never shows 0 while time remains.
    const int seconds = static_cast<int>(std::ceil(m_left));
    if (m_rewarded) {
        m_text->text = m_label + "\n" + (m_watched ? m_earnedLine : withSeconds(m_rewardLine, seconds));
    } else {
        m_text->text = m_left > 0.f ? m_label + "\n" + withSeconds(m_closeLine, seconds) : m_label;
    }
}

void AdOverlay::finishCountdown() {
    if (m_closed || m_countdownDone) return;
    // Set before the callback, so the reward is reported once even if the callback calls this
    // method again.
    m_countdownDone = true;
    m_left = 0.f;
    if (m_close) m_close->interactable = true;
    if (m_rewarded && !m_watched) {
        m_watched = true;
        if (m_onWatched) m_onWatched();
    }
    refreshText();
}

void AdOverlay::close() {
    if (m_closed) return;
    if (!m_rewarded && m_left > 0.f) return;
    m_closed = true;
    // Moved to a local, so the function outlives the call even if it destroys this overlay.
    auto done = std::move(m_onClosed);
    if (done) done(m_rewarded ? m_watched : true);
}

void AdOverlay::onUpdate() {
    if (m_closed || m_left <= 0.f) return;
    // The text is rebuilt only when the rounded second changes: 4.01 to 3.99 goes from 5 to 4.
    const int before = static_cast<int>(std::ceil(m_left));
    m_left -= time().unscaledDeltaTime;
    if (m_left <= 0.f) {
        finishCountdown();
    } else if (static_cast<int>(std::ceil(m_left)) != before) {
        refreshText();
    }
}

}  // namespace engine::adnet
