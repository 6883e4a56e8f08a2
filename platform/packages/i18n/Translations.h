#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
class World;
}

namespace engine::i18n {

/// The preference-store key (text) naming the language; absent or empty means English ("en").
inline constexpr std::string_view kLanguageKey = "Language";
inline constexpr std::string_view kDefaultLanguage = "en";

/// One language's table of term → translation, read from `assets/i18n/<lang>.json` (a JSON object of
/// texts). A language without a file, or whose file is broken, falls back to English with one log line.
class Translations {
public:
    /// The table of the language set in the world's preference store, loaded on first use and kept
    /// for the run (reloaded when the setting names another language).
    static Translations& of(World& world);

    const std::string& language() const { return m_language; }
    /// The translation of `term`; an unknown term answers the term itself and logs once per term.
    std::string translate(std::string_view term);
    bool has(std::string_view term) const { return m_table.contains(std::string(term)); }

private:
    void load(World& world, const std::string& language);
    /// Fills the table from `i18n/<language>.json`; false (table empty, `error` says why) when the file is
    /// not an object of texts.
    bool readTable(World& world, const std::string& language, std::string& error);
    void useEnglishFor(World& world, const std::string& file, const std::vector<std::string>& terms);

    std::string m_language;
    std::string m_assetsRoot;
    std::unordered_map<std::string, std::string> m_table;
    std::unordered_set<std::string> m_missingLogged;
};

}  // namespace engine::i18n
