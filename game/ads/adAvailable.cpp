/*
 * Copies the combined state of three static flags to the button on every update, so one loaded
 * network is enough, and all such buttons share the same answer.
 */
#include "game/ads/adAvailable.h"

#include "game/ads/AdsSequence.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

namespace game {

bool adAvailable::UnityRewardLoaded = false;
bool adAvailable::AdmobRewardLoaded = false;
bool adAvailable::FbRewardLoaded = false;

void adAvailable::onUpdate() {
    AdsSequence* s = AdsSequence::instance.get();
    if (!s || s->NoInternet) return;
    auto* button = object().getComponent<engine::ui::Button>();
    if (!button) return;
    button->interactable = UnityRewardLoaded || AdmobRewardLoaded || FbRewardLoaded;
}

}  // namespace game
