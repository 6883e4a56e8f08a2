// Every screen of the game in German: the texts a player can read on the main menu with its panels
// and questions, the profile screen, the settings, keys and help pages, the shop with its dialogs, the
// level selection with its reset question, the loading screen, the ad layer's overlays, the HUD of every form, the
// level's end panels and the ending, and the two demo scenes carry only words of the German table
// (numbers, single symbols and key letters aside). A word that only the English table knows, or one
// no table knows (a literal left in a scene or in code), fails the walk and is named.

#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/level/GameManager.h"
#include "game/level/PrefKeys.h"
#include "game/menus/CharacterShop.h"
#include "game/menus/SettingsPanel.h"
#include "game/menus/UIManager.h"
#include "platform/core/Prefs.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/packages/adnet/AdNetworks.h"
#include "platform/packages/i18n/Translations.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;

// Words are runs of letters (UTF-8 bytes above 0x7f count as letters, so "Münzen" is one word).
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::string w;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalpha(c) || c >= 0x80) {
            w += ch;
        } else {
            if (!w.empty()) words.push_back(w);
            w.clear();
        }
    }
    if (!w.empty()) words.push_back(w);
    return words;
}

std::set<std::string> vocabulary(TestWorld& t, const std::string& language) {
    std::set<std::string> words;
    const nlohmann::json table = t->assets().readJsonAsset("i18n/" + language + ".json");
    for (const auto& [term, text] : table.items()) {
        if (!text.is_string()) continue;
        for (const std::string& w : wordsOf(text.get<std::string>())) {
            if (w.front() != '{') words.insert(w);
        }
    }
    return words;
}

class GermanScreensTest : public ::testing::Test {
protected:
    TestWorld t{TestWorld::Options::game()};
    std::set<std::string> german;
    std::vector<std::string> english;  // "screen: text" of every English word found

    void SetUp() override {
        t->prefs().setString(engine::i18n::kLanguageKey, "de");
        german = vocabulary(t, "de");
        ASSERT_GT(german.size(), 100u);
    }

    // Every text in the world that a player can read now: on an active object, not empty.
    void check(const std::string& screen) {
        std::vector<engine::ui::Text*> texts;
        for (engine::SceneObject* root : t->roots()) root->getComponentsInChildren<engine::ui::Text>(texts, false);
        ASSERT_FALSE(texts.empty()) << screen;
        for (const engine::ui::Text* text : texts) {
            if (!text->object().activeInHierarchy()) continue;
            for (const std::string& w : wordsOf(text->text)) {
                if (w.size() < 2 || german.contains(w)) continue;
                english.push_back(screen + ": \"" + text->text + "\" (" + text->object().path() + ")");
                break;
            }
        }
    }

    void press(const std::string& path) {
        engine::SceneObject* o = t->findByPath(path);
        ASSERT_NE(o, nullptr) << path;
        auto* b = o->getComponent<engine::ui::Button>();
        ASSERT_NE(b, nullptr) << path;
        ASSERT_TRUE(b->press()) << path;
        t.step(2);
    }

    std::string report() const {
        std::ostringstream out;
        for (const std::string& e : english) out << "\n  " << e;
        return out.str();
    }
};

TEST_F(GermanScreensTest, EveryScreenReadsInGerman) {
    t->loadSceneNow("MainMenu");
    t.step(3);
    check("main menu");
    press("Canvas/ProfileButton");
    check("profile");
    press("Canvas/ProfileScreen/BackButton");
    press("Canvas/QuitButton");
    check("quit question");
    press("Canvas/QuitPrompt/Dialog/QuitNo");

    auto* settings = t->find("SettingsPanel")->getComponent<game::SettingsPanel>();
    ASSERT_NE(settings, nullptr);
    settings->Open();
    t.step(2);
    check("settings");
    settings->OpenKeys();
    t.step(2);
    check("keys");
    settings->CloseKeys();
    settings->OpenHelp();
    t.step(2);
    check("help");
    settings->CloseHelp();
    settings->Close();

    t->prefs().setInt(game::keys::kScore, 100);
    t->loadSceneNow("Shop");
    t.step(3);
    check("shop");
    auto* shop = t->find("Shop")->getComponent<game::CharacterShop>();
    ASSERT_NE(shop, nullptr);
    shop->NextPlayer();
    t.step(2);
    check("shop, a character for sale");
    shop->OfferPurchase();  // too little: the video offer
    t.step(2);
    check("shop, the video offer");
    t->prefs().setInt(game::keys::kScore, 100000);
    shop->NextPlayer();
    shop->PreviousPlayer();
    shop->OfferPurchase();
    t.step(2);
    check("shop, the purchase question");

    // The ad layer's stand-in overlays: a rewarded video counting down and done, an advert.
    auto& ads = engine::adnet::AdNetworks::required();
    ads.closeOverlay();
    t.step(2);
    ASSERT_TRUE(ads.showOverlay(true, "Video ad rewardedVideo", {}, {}));
    t.step(2);
    check("rewarded video");
    ads.finishCountdown();
    t.step(2);
    check("rewarded video, watched");
    ads.closeOverlay();
    t.step(2);
    ASSERT_TRUE(ads.showOverlay(false, "Interstitial test-unit", {}, {}));
    t.step(2);
    check("advert");
    ads.finishCountdown();
    ads.closeOverlay();
    t.step(2);
    engine::SceneObject* banner = ads.createBanner("Banner test-unit", 0.f, 0.f, 0.f, 50.f);
    t.step(2);
    check("banner");
    t->remove(*banner);
    t.step(2);

    t->loadSceneNow("LevelSelection");
    t.step(3);
    check("level selection");
    press("Canvas/ResetButton");
    check("reset question");
    press("Canvas/ResetPrompt/Dialog/ResetNo");

    t->prefs().setInt(game::keys::kCurrentLevel, 1);
    t->loadSceneNow("Loading");
    t.step(2);
    check("loading");

    t->loadSceneNow("MainScene");
    t.step(2);
    t.advance(12.0);  // the instruction has been typed out
    check("mission briefing");
    game::UIManager::ins->Ok();
    t.step(2);
    for (int form : {0, 1, 2}) {
        game::GameManager::ins->ActivePlayer(form);
        t.advance(1.0);
        check("HUD of form " + std::to_string(form));
    }
    game::UIManager::ins->Pause();
    t.step(2);
    check("pause");
    game::UIManager::ins->Resume();
    t.step(2);
    // The level's end: the success panel, the rating prompt, the failure panel, and after the last
    // level of the table the ending.
    struct End {
        std::shared_ptr<game::GameEventAsset> game::UIManager::*event;
        const char* panel;
    };
    for (const End& end :
         {End{&game::UIManager::EventLevelUp, "SuccessPnl"}, End{&game::UIManager::EventLevelUpRate, "RatingPnl"},
          End{&game::UIManager::EventGameOver, "FailPnl"}}) {
        game::UIManager::raise(game::UIManager::ins.get()->*end.event);
        t.step(2);
        ASSERT_TRUE(t->find(end.panel) && t->find(end.panel)->activeInHierarchy()) << end.panel;
        check(end.panel);
    }
    game::GameManager::levelNo = static_cast<int>(game::GameManager::ins->levels.size()) - 1;
    game::UIManager::ins->NextLevel();
    t.step(2);
    ASSERT_TRUE(t->find("EndingPnl") && t->find("EndingPnl")->activeInHierarchy());
    check("ending");

    for (const char* demo : {"PhysicsDemo", "RenderDemo"}) {
        t->loadSceneNow(demo);
        t.step(2);
        check(demo);
    }

    EXPECT_TRUE(english.empty()) << "English left on German screens:" << report();
}

// The walk above trusts the German table; the table itself has every English term, and a German
// entry reads like the English one only where German uses the same word.
TEST(GermanTableTest, EveryTermIsTranslatedAndOnlyShareableWordsStayTheSame) {
    TestWorld t(TestWorld::Options::game());
    const nlohmann::json en = t->assets().readJsonAsset("i18n/en.json");
    const nlohmann::json de = t->assets().readJsonAsset("i18n/de.json");
    const std::set<std::string> same{"hud_jets",     "btn_ok",     "ctl_pause", "btn_shop",
                                     "hud_form_jet", "game_title", "key_Tab",   "hud_pause"};
    for (const auto& [term, text] : en.items()) {
        SCOPED_TRACE(term);
        ASSERT_TRUE(de.contains(term)) << "no German for it";
        EXPECT_EQ(de[term] == text, same.contains(term)) << de[term];
    }
    for (const auto& [term, text] : de.items()) EXPECT_TRUE(en.contains(term)) << term << ": German only";
}

}  // namespace
