/*
 * Keeps a single term table for the whole process and swaps its contents when the requested
 * language or the assets root changes. A lookup goes through of(), which compares the stored
 * preference with what is loaded and calls load() on a difference. Loading tries the requested
 * language, then English, and single entries that are not text are patched from English. Failures
 * are logged, and translate() falls back to the term itself.
 */
#include "platform/packages/i18n/Translations.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/World.h"

namespace engine::i18n {
namespace {

bool plainLanguageName(std::string_view s) {
    // The name must be 1 to 16 ASCII letters, digits, hyphens or underscores: "pt-BR" passes,
    // "../en" fails at its first dot.
    if (s.empty() || s.size() > 16) return false;
    for (char c : s) {
        const bool ok =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

Translations& Translations::of(World& world) {
    static Translations current;
    std::string language = world.prefs().getString(kLanguageKey);
    if (language.empty()) language = std::string(kDefaultLanguage);
    // m_language starts empty while language is never empty here, so the first call loads. Callers
    // share the one object, so a call for a world with another language or root replaces the
    // contents behind earlier references.
    if (current.m_language != language || current.m_assetsRoot != world.assets().root().string()) {
        current.load(world, language);
    }
    return current;
}

void Translations::load(World& world, const std::string& language) {
    m_table.clear();
    m_missingLogged.clear();
    // Holds the requested name even when English ends up loaded. Storing the fallback name instead
    // would make of() see a difference and reload on every call.
    m_language = language;
    m_assetsRoot = world.assets().root().string();
    std::string chosen = language;
    // The setting becomes part of a file path: only plain names are looked up.
    if (!plainLanguageName(chosen) || !world.assets().exists("i18n/" + chosen + ".json")) {
        logf("Localize: no translations for language '{}', using {}", language, kDefaultLanguage);
        chosen = std::string(kDefaultLanguage);
    }
    std::string error;
    if (readTable(world, chosen, error)) return;
    if (chosen == kDefaultLanguage) {
        logf("Localize: {}", error);
        return;
    }
    logf("Localize: {}; using {}", error, kDefaultLanguage);
    if (!readTable(world, std::string(kDefaultLanguage), error)) logf("Localize: {}", error);
}

bool Translations::readTable(World& world, const std::string& language, std::string& error) {
    m_table.clear();
    const std::string file = "i18n/" + language + ".json";
    try {
        const nlohmann::json j = world.assets().readJsonAsset(file);
        if (!j.is_object()) throw LoadError(file + ": expected an object of term: text");
        std::vector<std::string> notTexts;
        for (const auto& [term, text] : j.items()) {
            if (text.is_string()) m_table[term] = text.get<std::string>();
            else notTexts.push_back(term);
        }
        // Runs after the loop so the good entries are already in place. It catches its own
        // LoadError, so an unreadable English file does not discard this table.
        if (!notTexts.empty()) useEnglishFor(world, file, notTexts);
    } catch (const LoadError& e) {
        m_table.clear();
        error = e.what();
        return false;
    }
    return true;
}

// A term whose translation is not a text would show as the bare term: it is named, and shows in
// English, as a term missing from the table would in a language the game has no file for.
void Translations::useEnglishFor(World& world, const std::string& file, const std::vector<std::string>& terms) {
    nlohmann::json english;
    // With English requested there is nothing to fall back on; the value stays null and
    // is_object() below is false for each term.
    if (m_language != kDefaultLanguage) {
        try {
            english = world.assets().readJsonAsset("i18n/" + std::string(kDefaultLanguage) + ".json");
        } catch (const LoadError& e) {
            logf("Localize: {}", e.what());
        }
    }
    for (const std::string& term : terms) {
        // The order matters: contains() comes before operator[], which on a non-const json object
        // would insert a null entry for an absent key.
        const bool fallback = english.is_object() && english.contains(term) && english[term].is_string();
        logf("Localize: {}: the translation of '{}' is not a text{}", file, term,
             fallback ? "; English is shown for it" : "");
        if (fallback) m_table[term] = english[term].get<std::string>();
    }
}

std::string Translations::translate(std::string_view term) {
    auto it = m_table.find(std::string(term));
    if (it != m_table.end()) return it->second;
    // insert().second is true only for a term not yet in the set, which limits the log to one line
    // per term until load() clears it.
    if (m_missingLogged.insert(std::string(term)).second) {
        logf("Localize: no translation of '{}' in {}", term, m_language);
    }
    return std::string(term);
}

}  // namespace engine::i18n
