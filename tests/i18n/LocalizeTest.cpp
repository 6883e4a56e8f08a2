// Terms shown through the localisation tables in assets/i18n.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Prefs.h"
#include "platform/packages/i18n/Localize.h"
#include "platform/packages/i18n/Translations.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace {

using engine::i18n::Localize;

// The Text and the Localize sit on one object, so what setTerm writes can be read back from
// text->text.
struct LocalizeTest : ::testing::Test {
    testing_support::TestWorld tw;
    engine::ui::Text* text = nullptr;
    Localize* loc = nullptr;

    void SetUp() override {
        engine::SceneObject* o = tw.make("Label");
        text = o->addComponent<engine::ui::Text>();
        loc = o->addComponent<Localize>();
    }
};

TEST_F(LocalizeTest, TermShowsTheLanguageOfTheSetting) {
    struct Case {
        const char* language;
        const char* expected;
    };
    // "xx" has no table and falls back to English with the log line checked after the loop.
    // "../en", a name with a path step in it, must end in English too.
    const Case cases[] = {{"", "Skip level"},
                          {"en", "Skip level"},
                          {"de", "Level überspringen"},
                          {"xx", "Skip level"},
                          {"../en", "Skip level"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // The setting changes between calls on one and the same component, so a language
        // remembered from the first setTerm would fail the "de" case.
        tw->prefs().setString(engine::i18n::kLanguageKey, c.language);
        loc->setTerm("btn_skip");
        EXPECT_EQ(text->text, c.expected);
    }
    EXPECT_TRUE(tw.log().contains("Localize: no translations for language 'xx', using en"));
}

TEST_F(LocalizeTest, UnknownTermShowsItselfAndLogsOnce) {
    loc->setTerm("no_such_term");
    // A known term in between makes the next call a real change of term. A log that only skipped
    // an unchanged term would then write two lines, not one.
    loc->setTerm("btn_ok");
    loc->setTerm("no_such_term");
    EXPECT_EQ(text->text, "no_such_term");
    int lines = 0;
    // The comparison is with the whole line and adds 1 for a match, 0 otherwise.
    for (const auto& l : tw.log().lines()) lines += l == "Localize: no translation of 'no_such_term' in en";
    EXPECT_EQ(lines, 1);
}

// A translation that is not a text is named at load and shows in English, not as the bare term.
TEST(LocalizeTableTest, ATermThatIsNoTextIsNamedAndShownInEnglish) {
    const std::filesystem::path assets = testing_support::TestWorld::makeTempDir("i18n-assets");
    std::filesystem::create_directories(assets / "i18n");
    std::ofstream(assets / "i18n" / "en.json") << R"({"btn_ok": "OK", "btn_skip": "Skip level"})";
    // The 5 is valid JSON, so the file still parses and "btn_ok" must keep its German text.
    std::ofstream(assets / "i18n" / "de.json") << R"({"btn_ok": "Gut", "btn_skip": 5})";
    {
        // The inner block ends the world before its assets folder is removed.
        testing_support::TestWorld::Options o;
        o.assetsDir = assets;
        testing_support::TestWorld tw(o);
        tw->prefs().setString(engine::i18n::kLanguageKey, "de");
        auto& table = engine::i18n::Translations::of(tw.world());
        EXPECT_EQ(table.translate("btn_skip"), "Skip level");
        EXPECT_EQ(table.translate("btn_ok"), "Gut");
        EXPECT_TRUE(tw.log().containsSubstring(
            "i18n/de.json: the translation of 'btn_skip' is not a text; English is shown for it"));
    }
    std::filesystem::remove_all(assets);
}

}  // namespace
