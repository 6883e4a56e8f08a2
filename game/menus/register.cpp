/*
 * Registers the menu types with the engine's registry and adds a "panel" entry to the engine's
 * report. The report callback runs `shownPanel`, which reads the live `UIManager::ins` at that
 * moment and so needs no state of its own. The strings are registry keys and need not match the
 * class: `CharacterShop` is entered as "inappurchase".
 */
#include "game/menus/register.h"

#include "game/menus/CharacterShop.h"
#include "game/menus/ContainerWidth.h"
#include "game/menus/GameEventAsset.h"
#include "game/menus/HelpPanel.h"
#include "game/menus/HitFeedback.h"
#include "game/menus/HudLinks.h"
#include "game/menus/KeyBindingRow.h"
#include "game/menus/KeyHint.h"
#include "game/menus/Playerinfo.h"
#include "game/menus/SettingsPanel.h"
#include "game/menus/SkinShowcase.h"
#include "game/menus/UIManager.h"
#include "game/menus/WatchVideoType.h"
#include "platform/core/Registry.h"
#include "platform/core/ReportFields.h"
#include "platform/core/SceneObject.h"

namespace game {

namespace {

/// The name of the panel shown on top: the last active child of the active root panel, or the root.
nlohmann::json shownPanel() {
    const UIManager* ui = UIManager::ins.get();
    if (!ui) return nullptr;
    // The roots are tried in this order and the first one active in the hierarchy answers, even if
    // a later root is active too.
    for (const auto* root : {&ui->rootGameplay, &ui->rootMainMenu, &ui->rootInApp}) {
        if (!*root || !(*root)->activeInHierarchy()) continue;
        const auto& children = (*root)->transform().children();
        // NOLINTNEXTLINE(modernize-loop-convert): clang 14 cannot compile std::views::reverse over libstdc++ 12
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            // Walking the children backwards finds the last active sibling first, so with children
            // A (on), B (on) and C (off) the answer is B.
            if ((*it)->object().activeSelf()) return (*it)->object().name();
        }
        return (*root)->name();
    }
    return nullptr;
}

}  // namespace

void registerMenus() {
    engine::Registry& r = engine::registry();
    // These numbers must equal the values of the enum, because `WatchRewardedVideo` casts a plain
    // int to it.
    r.enumeration<WatchVideoType>("WatchVideoType", {{"Coins", 0}, {"SkipLevel", 1}, {"Coin2X", 2}});
    r.record<GameEventAsset>("GameEvent");
    r.component<GameEventListener>("GameEventListener");
    r.component<UIManager>("UIManager");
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

    engine::addReportField("panel", [](engine::World&) -> nlohmann::json { return shownPanel(); });
}

}  // namespace game
