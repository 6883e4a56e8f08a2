/*
 * Enters the menu enumeration, records and components into the engine's registry, each under a
 * text name, in one call to registerMenus.
 */
#include "ui/register.h"

#include "platform/core/Registry.h"
#include "ui/ContainerWidth.h"
#include "ui/GameEventAsset.h"
#include "ui/HudLinks.h"
#include "ui/HelpPanel.h"
#include "ui/HitFeedback.h"
#include "ui/KeyBindingRow.h"
#include "ui/KeyHint.h"
#include "ui/Playerinfo.h"
#include "ui/SettingsPanel.h"
#include "ui/SkinShowcase.h"
#include "ui/UIManager.h"
#include "ui/WatchVideoType.h"
#include "ui/CharacterShop.h"

namespace game {

void registerMenus() {
    engine::Registry& r = engine::registry();
    // Pairs each name with its number, so the numbers must agree with the values of
    // WatchVideoType.
    r.enumeration<WatchVideoType>("WatchVideoType", {{"Coins", 0}, {"SkipLevel", 1}, {"Coin2X", 2}});
    r.record<GameEventAsset>("GameEvent");
    r.component<GameEventListener>("GameEventListener");
    r.component<UIManager>("UIManager");
    // The registered name is separate from the class name, here and for CharacterShop below;
    // lookups by name must use these exact spellings.
    r.component<ContainerWidth>("ContainerWiddth");
    r.record<Playerinfo>("Playerinfo");
    r.component<CharacterShop>("inappurchase");
    r.component<SkinShowcase>("SkinShowcase");
    r.component<HudLinks>("HudLinks");
    r.component<SettingsPanel>("SettingsPanel");
    r.component<KeyBindingRow>("KeyBindingRow");
    r.component<HelpPanel>("HelpPanel");
    r.component<KeyHint>("KeyHint");
    r.component<HitFeedback>("HitFeedback");
}

}  // namespace game
