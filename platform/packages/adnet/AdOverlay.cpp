/*
 * Runs one ad's countdown and its end. begin() must come first to supply the time, callbacks and
 * widgets; onUpdate then counts down in unscaled time and hands over to finishCountdown(), which
 * unlocks closing and grants the reward. close() reports the outcome once, and the flags make
 * repeated calls harmless.
 */
#include "platform/packages/adnet/AdOverlay.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/Time.h"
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
    m_left = seconds;
    m_onWatched = std::move(onWatched);
    m_onClosed = std::move(onClosed);
    m_text = text;
    m_close = closeButton;
    // Only interstitials lock the button; a rewarded video can be closed at any moment, at the
    // cost of the reward.
    if (m_close && !m_rewarded) m_close->interactable = m_left <= 0.f;
    refreshText();
}

void AdOverlay::refreshText() {
    if (!m_text) return;
    if (m_rewarded) {
        m_text->text = m_watched ? fmt::format("{}\nReward earned", m_label)
                                 : fmt::format("{}\nReward in {} s (closing now skips it)", m_label,
                                               static_cast<int>(std::ceil(m_left)));
    } else {
        m_text->text = m_left > 0.f ? fmt::format("{}\nClose in {} s", m_label, static_cast<int>(std::ceil(m_left)))
                                    : m_label;
    }
}

void AdOverlay::finishCountdown() {
    // Keeps onWatched to a single call, whether the time ran out or a script ended the countdown.
    if (m_closed || m_countdownDone) return;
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
    // Moved to a local because the callback removes the object that owns this component; the
    // function being run must not be destroyed with it.
    auto done = std::move(m_onClosed);
    if (done) done(m_rewarded ? m_watched : true);
}

void AdOverlay::onUpdate() {
    if (m_closed || m_left <= 0.f) return;
    const int before = static_cast<int>(std::ceil(m_left));
    m_left -= time().unscaledDeltaTime;
    if (m_left <= 0.f) {
        // The text shows whole seconds rounded up, so it is rebuilt only when that number changes:
        // 4.01 to 3.99 turns 5 into 4, while 3.99 to 3.97 changes nothing.
        finishCountdown();
    } else if (static_cast<int>(std::ceil(m_left)) != before) {
        refreshText();
    }
}

}  // namespace engine::adnet
