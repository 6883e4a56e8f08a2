// The ad widgets designers place on menus and panels.

#include "ads/Ad.h"
#include "ads/AdsSequence.h"
#include "ads/DestroyNativeBanner.h"
#include "ads/LoadRewarded.h"
#include "ads/Promo_Image.h"
#include "ads/Rewarded_ad.h"
#include "ads/ShowNativeBanner.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"

namespace game {
namespace {

// One run-time listener while enabled, none while disabled: one click is one request however often the
// panel has been opened.
template <class W>
void listen(W& widget) {
    // The template keyword is required because the type of object() depends on W.
    if (auto* button = widget.object().template getComponent<engine::ui::Button>()) {
        // The listener holds a Ref and tests it, so a click that arrives after the widget is gone
        // does nothing.
        button->onClick.addListener([w = engine::Ref<W>(&widget)] {
            if (w) w->OnButtonClick();
        });
    }
}

void stopListening(engine::Component& widget) {
    // Clears the button's run-time listeners as a whole, not just the one added by listen, so a
    // listener another component put on the same button goes too.
    if (auto* button = widget.object().getComponent<engine::ui::Button>()) button->onClick.removeAllListeners();
}

}  // namespace

void Ad::describe(engine::Describe<Ad>& d) { d.field("argu", &Ad::argu).method("OnButtonClick", &Ad::OnButtonClick); }
void Ad::onEnable() { listen(*this); }
void Ad::onDisable() { stopListening(*this); }
void Ad::OnButtonClick() {
    AdsSequence* s = AdsSequence::instance.get();
    // Offline clicks are dropped here, before the sequencer is asked.
    if (s && !s->NoInternet) s->ShowInterstitialAds(argu);
}

void Rewarded_ad::describe(engine::Describe<Rewarded_ad>& d) {
    d.field("argu", &Rewarded_ad::argu).method("OnButtonClick", &Rewarded_ad::OnButtonClick);
}
void Rewarded_ad::onEnable() { listen(*this); }
void Rewarded_ad::onDisable() { stopListening(*this); }
void Rewarded_ad::OnButtonClick() {
    // Unlike Ad, this does not look at NoInternet, so the request reaches the sequencer offline as
    // well.
    if (AdsSequence* s = AdsSequence::instance.get()) s->ShowRewardedAds(argu);
}

void DestroyNativeBanner::describe(engine::Describe<DestroyNativeBanner>& d) {
    d.method("OnButtonClick", &DestroyNativeBanner::OnButtonClick);
}
void DestroyNativeBanner::onEnable() { listen(*this); }
void DestroyNativeBanner::onDisable() { stopListening(*this); }
void DestroyNativeBanner::OnButtonClick() {
    if (AdsSequence* s = AdsSequence::instance.get()) {
        s->DestroyBannerAds();
        s->NativeDestroy();
    }
}

void ShowNativeBanner::describe(engine::Describe<ShowNativeBanner>& d) {
    d.field("BanerArgue", &ShowNativeBanner::BanerArgue);
}
void ShowNativeBanner::onEnable() {
    // Draws afresh on each enable, so reopening the panel can show a different promotion. The
    // reference is empty until the pop-up has had its first frame; the banner is still requested
    // then.
    if (Promo_Image* promo = Promo_Image::ins.get()) promo->showPopUp();
    if (AdsSequence* s = AdsSequence::instance.get()) s->ShowBannerAds(BanerArgue);
}
void ShowNativeBanner::onDisable() {
    // Only hides the picture's object; the links and cached files stay for the next opening.
    if (Promo_Image* promo = Promo_Image::ins.get()) promo->destroyPopUp();
    if (AdsSequence* s = AdsSequence::instance.get()) s->DestroyBannerAds();
}

void LoadRewarded::describe(engine::Describe<LoadRewarded>& d) { d.field("interval", &LoadRewarded::interval); }
void LoadRewarded::onFirstFrame() { interval = 5.f; }
void LoadRewarded::onUpdate() {
    if (interval > 0.f) {
        // The frame that brings the timer to zero or below still returns, and the request goes out
        // on the next one. At 0.02 s a frame that is about 250 frames of counting and one more.
        interval -= time().deltaTime;
        return;
    }
    // Restarted before the sequencer is checked, so a turn missed offline is tried again after a
    // full interval, not on the next frame.
    interval = 5.f;
    AdsSequence* s = AdsSequence::instance.get();
    if (s && !s->NoInternet) s->LoadRewarded();
}

}  // namespace game
