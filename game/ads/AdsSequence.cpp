/*
 * Decides which ad network answers a request. Configuration fills the slot lists and identifiers,
 * either from downloaded pieces or from saved and built-in values, and then starts the adapters. A
 * show call walks its slot's list and stops at the first adapter that returns true. The adapters
 * exist only in the live instance, so the null checks on them turn requests to a surplus copy into
 * no-ops.
 */
#include "game/ads/AdsSequence.h"

#include "game/ads/AdmobBanner.h"
#include "game/ads/AdmobInit.h"
#include "game/ads/AdmobrewardedInit.h"
#include "game/ads/ApplovinInit.h"
#include "game/ads/Promo_Image.h"
#include "game/ads/UnityInit.h"
#include "game/ads/adAvailable.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace game {

engine::Event<> AdsSequence::onRewardedVideoAdCompletedEvent;
engine::Ref<AdsSequence> AdsSequence::instance;

namespace {

// A list piece becomes the value whose member name it equals exactly (values 0..last); anything
// else, "EMPTY" and other letter cases included, becomes 0.
template <class E>
std::vector<E> convertList(const std::vector<std::string>& pieces, int last) {
    // Filled with 0 beforehand, so a piece that matches no name needs no branch of its own. For
    // example, "UNITYADS" becomes the value of that name, while "unityads" finds no match and
    // stays 0.
    std::vector<E> list(pieces.size(), static_cast<E>(0));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // `last` has to be the enum's highest value: a name beyond it would never be compared and
        // would turn into 0.
        for (int v = 0; v <= last; ++v) {
            if (pieces[i] == memberName(static_cast<E>(v))) {
                list[i] = static_cast<E>(v);
                break;
            }
        }
    }
    return list;
}

bool validSlot(int index) { return index >= 0 && index < AdsSequence::kSlotCount; }

}  // namespace

AdsSequence::AdsSequence() = default;
AdsSequence::~AdsSequence() = default;

void AdsSequence::describe(engine::Describe<AdsSequence>& d) {
    d.field("NoInternet", &AdsSequence::NoInternet)
        .method("ShowInterstitialAds", &AdsSequence::ShowInterstitialAds)
        .method("ShowRewardedAds", &AdsSequence::ShowRewardedAds)
        .method("ShowBannerAds", &AdsSequence::ShowBannerAds)
        .method("DestroyBannerAds", &AdsSequence::DestroyBannerAds)
        .method("NativeDestroy", &AdsSequence::NativeDestroy)
        .method("LoadRewarded", &AdsSequence::LoadRewarded)
        .method("ShowNativeAds", &AdsSequence::ShowNativeAds);
}

void AdsSequence::onCreate() {
    if (!instance) {
        instance = this;
        world().keepAcrossLoads(object());
        // These flags live outside the sequencer and may still hold true from an earlier one; the
        // new adapters have nothing loaded yet.
        adAvailable::UnityRewardLoaded = false;
        adAvailable::AdmobRewardLoaded = false;
        adAvailable::FbRewardLoaded = false;
    } else if (instance.get() != this) {
        // A later copy goes at once: deactivated, nothing on its object (the Reader, the promo
        // pop-up) starts; removed at the end of the frame.
        world().remove(object());
        object().setActive(false);
    }
    // Gives every valid slot number an element, so validSlot is the only index check the other
    // methods need.
    scenesArray.assign(kSlotCount, AdScene{});
    // The arrays start as zeros, and 0 is also the number of slot 0. Without this fill, slot 0
    // would look as if it had been requested before, and its first interstitial request would
    // start at position 1 instead of 0.
    sceneNumb.fill(-1);
    Sub_scene.fill(-1);
    if (instance.get() != this) return;
    // The adapters exist from creation on, so the ad widgets enabled with the first scene reach them.
    admobBanner = std::make_unique<AdmobBanner>();
    admob = std::make_unique<AdmobInit>();
    unity = std::make_unique<UnityInit>();
    applovin = std::make_unique<ApplovinInit>();
    admobrewarded = std::make_unique<AdmobrewardedInit>();
}

void AdsSequence::onFirstFrame() {
    if (instance.get() != this) return;
    // Clears the rotation once more: an interstitial request made between creation and the first
    // frame does not move the starting point of later ones.
    sceneNumb.fill(-1);
    Sub_scene.fill(-1);
    engine::log("Start");
}

void AdsSequence::onRemove() {
    // Only the holder clears the reference. The removal of a surplus copy must leave the live
    // sequencer reachable.
    if (instance.get() == this) instance.reset();
}

void AdsSequence::InspectorInterstitialAdsInit(const std::vector<std::string>& adsName, int index) {
    if (!validSlot(index)) return;
    scenesArray[index].interstialScene->interstitialAndVideoDetails =
        convertList<MyInterstitialAdsMediation>(adsName, 5);
}

void AdsSequence::InspectorRewardAdsInit(const std::vector<std::string>& adsName, int index) {
    if (!validSlot(index)) return;
    scenesArray[index].rewardedScene->RewardedVideoDetails = convertList<MyRewardedVideoAdsMediation>(adsName, 2);
}

void AdsSequence::InspectorNativeAdsInit(const std::vector<std::string>& adsName, int index) {
    if (!validSlot(index)) return;
    scenesArray[index].nativeAdScene->NativeDetails = convertList<MyNativeAdsMediation>(adsName, 1);
}

void AdsSequence::AdsIdsInit(const std::vector<std::optional<std::string>>& id) {
    // Positions past the end of a short list count as absent. With 12 entries, at(11) is the last
    // one given, and at(12) to at(14) yield nothing.
    auto at = [&](std::size_t i) { return i < id.size() ? id[i] : std::optional<std::string>(); };
    AdIdList.AdmobInterstitialAdUnitID = at(0);
    AdIdList.AdmobRewardedVideoAdUnitID = at(1);
    AdIdList.AdmobBannerAdUnitID = at(2);
    AdIdList.AdmobNativeAdUnitID = at(3);
    AdIdList.ApplovinID = at(4);
    AdIdList.UnityadsAppID = at(5);
    AdIdList.StartappApplicationId = at(6);
    AdIdList.ChartboostAppID = at(11);
    AdIdList.ChartboostAppSignature = at(12);
    engine::Prefs& prefs = world().prefs();
    // Saves all 15 positions, also those that have no field above, for AdsIdsInit_withoutNet and
    // ShowBannerAds to read. Absent entries are written too, so an identifier from an earlier
    // configuration does not survive under its key.
    for (std::size_t i = 0; i < 15; ++i) prefs.setString("ID_" + std::to_string(i), at(i).value_or(""));
    if (!admob) return;  // not started yet: the networks come up with the next configuration
    // An absent identifier leaves its network as it is; the others start independently of it.
    if (AdIdList.AdmobInterstitialAdUnitID) admob->RequestInterstitial(*AdIdList.AdmobInterstitialAdUnitID);
    if (AdIdList.AdmobRewardedVideoAdUnitID) admobrewarded->initialize(*AdIdList.AdmobRewardedVideoAdUnitID);
    if (AdIdList.UnityadsAppID) unity->initialize(*AdIdList.UnityadsAppID);
    if (AdIdList.ApplovinID) applovin->initialize(*AdIdList.ApplovinID);
}

void AdsSequence::InspectorInterstitialAdsInit_Withoutnet() {
    // Each slot gets four entries drawn independently, so the same network can occur more than
    // once in a list.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        std::vector<MyInterstitialAdsMediation> list(4);
        for (auto& entry : list) {
            entry = static_cast<MyInterstitialAdsMediation>(world().random().range(0, 5));
            engine::log(std::string(memberName(entry)));
        }
        scenesArray[slot].interstialScene->interstitialAndVideoDetails = std::move(list);
    }
}

void AdsSequence::InspectorRewardAdsInit_Withoutnet() {
    // Only slot 3 gets a list, the slot the menu manager asks for. The last entry has no case in
    // ShowRewardedAds and is passed over there.
    scenesArray[3].rewardedScene->RewardedVideoDetails = std::vector<MyRewardedVideoAdsMediation>{
        MyRewardedVideoAdsMediation::UNITYADSREWARDEDVIDEO, MyRewardedVideoAdsMediation::ADMOBREWARDEDVIDEO,
        MyRewardedVideoAdsMediation::FACEBOOKREWARDED};
}

void AdsSequence::InspectorNativeAdsInit_Withoutnet() {
    scenesArray[3].nativeAdScene->NativeDetails =
        std::vector<MyNativeAdsMediation>{MyNativeAdsMediation::FacebookNative, MyNativeAdsMediation::AdmobNative};
}

void AdsSequence::AdsIdsInit_withoutNet() {
    engine::Prefs& prefs = world().prefs();
    // Each assignment gives its optional a value, whatever was saved, so the dereferences below
    // need no check. The keys are the positions AdsIdsInit wrote, which is why the numbers jump
    // from 6 to 11.
    AdIdList.AdmobInterstitialAdUnitID = prefs.getString("ID_0");
    AdIdList.AdmobRewardedVideoAdUnitID = prefs.getString("ID_1");
    AdIdList.AdmobBannerAdUnitID = prefs.getString("ID_2");
    AdIdList.AdmobNativeAdUnitID = prefs.getString("ID_3");
    AdIdList.ApplovinID = prefs.getString("ID_4");
    AdIdList.UnityadsAppID = prefs.getString("ID_5");
    AdIdList.StartappApplicationId = prefs.getString("ID_6");
    AdIdList.ChartboostAppID = prefs.getString("ID_11");
    AdIdList.ChartboostAppSignature = prefs.getString("ID_12");
    engine::log("Saved identifiers applied; interstitial adapter: AdmobInit");
    if (!admob) return;
    admob->RequestInterstitial(*AdIdList.AdmobInterstitialAdUnitID);
    admobrewarded->initialize(*AdIdList.AdmobRewardedVideoAdUnitID);
    unity->initialize(*AdIdList.UnityadsAppID);
    applovin->initialize(*AdIdList.ApplovinID);
}

// Resumes one position after the place where the slot's previous request ended. With four entries,
// a first request that fails at 0 and shows at 1 leaves Sub_scene at 1. The next request starts at
// 2 and, if that fails, tries 3. Should 3 fail as well, the request ends there, and the one after
// it wraps to 0. An empty list does nothing.
void AdsSequence::ShowInterstitialAds(int S_no) {
    if (!validSlot(S_no) || !admob) return;
    const auto& slot = scenesArray[S_no].interstialScene;
    if (!slot || !slot->interstitialAndVideoDetails) return;
    const std::vector<MyInterstitialAdsMediation>& L = *slot->interstitialAndVideoDetails;
    const int length = static_cast<int>(L.size());
    // Permits one jump to the resume position per request. Without it every pass would recompute i
    // from Sub_scene, and the loop could wrap round without end while no network has an ad.
    SneAssign = true;
    int i = 0;
    while (i < length) {
        run = false;
        // In a slot's first request this fails on the first pass and holds on the second. The jump
        // then lands on position 1, where ++i had already arrived, so no entry is skipped.
        if (sceneNumb[S_no] == S_no && SneAssign) {
            Sub_scene[S_no] += 1;
            // The >= also covers a list that was replaced by a shorter one since the last request.
            if (Sub_scene[S_no] >= length) Sub_scene[S_no] = 0;
            i = Sub_scene[S_no];
            SneAssign = false;
            engine::log("False");
        }
        k = static_cast<int>(L[i]);
        sceneNumb[S_no] = S_no;
        // Stored before the attempt, so the position is right whether the request ends with an ad
        // or at the end of the list.
        Sub_scene[S_no] = i;
        switch (static_cast<MyInterstitialAdsMediation>(k)) {
            case MyInterstitialAdsMediation::UNITYADS: run = unity->Show(); break;
            case MyInterstitialAdsMediation::APPLOVININTERSTITIAL: run = applovin->ShowInterstitial(); break;
            // No adapter serves this entry: it counts as a failed attempt and the walk goes on.
            case MyInterstitialAdsMediation::STARTAPPINTERSTITIAL: run = false; break;
            // Every value without a case of its own goes to this adapter, so an entry with an
            // unhandled network still gets an attempt.
            default: run = admob->ShowAdmob(); break;
        }
        if (run) return;
        ++i;
    }
}

void AdsSequence::ShowRewardedAds(int i) {
    if (!validSlot(i) || !admob) return;
    const auto& slot = scenesArray[i].rewardedScene;
    if (!slot || !slot->RewardedVideoDetails) return;
    // Keeps no position between calls, so the list order is a fixed priority: a later network is
    // asked only when those before it returned false.
    for (MyRewardedVideoAdsMediation entry : *slot->RewardedVideoDetails) {
        runRewarded = false;
        switch (entry) {
            case MyRewardedVideoAdsMediation::UNITYADSREWARDEDVIDEO:
                runRewarded = unity->ShowRewardedAd("rewardedVideo");
                break;
            case MyRewardedVideoAdsMediation::ADMOBREWARDEDVIDEO: runRewarded = admobrewarded->ShowAdmob(); break;
            default: runRewarded = false; break;
        }
        if (runRewarded) return;
    }
}

void AdsSequence::ShowBannerAds(int i) {
    if (!admobBanner) return;
    // Read from the saved identifiers, not from AdIdList, so a banner can be requested before this
    // run's configuration has arrived.
    const std::string id = world().prefs().getString("ID_2");
    if (i == 0) {
        engine::log(engine::escapeForLog(id));  // it came with the configuration document
        admobBanner->RequestBanner(id);
    } else if (i == 1) {
        admobBanner->RequestBannerLoding(id);
    }
}

void AdsSequence::DestroyBannerAds() {
    if (admobBanner) admobBanner->DestroyBanner();
}

void AdsSequence::NativeDestroy() {
    if (Promo_Image* promo = Promo_Image::ins.get()) promo->destroyPopUp();
    // Goes through the live instance, so a call that reaches a surplus copy still removes the
    // banners on screen.
    if (AdsSequence* s = instance.get()) s->DestroyBannerAds();
}

void AdsSequence::LoadRewarded() {
    if (!admob) return;
    // Both every time: a flag that once turned true must turn false again when its video is gone
    // (shown, expired), or the reward buttons stay enabled with nothing to show.
    unity->Loadreward();
    admobrewarded->Loadreward();
}

void AdsSequence::ShowNativeAds(int) {}

bool AdsSequence::IsRewardedVideoAvailable(int) { return false; }

void AdsSequence::onRewardedVideoAdCompleted() { onRewardedVideoAdCompletedEvent.raise(); }

}  // namespace game
