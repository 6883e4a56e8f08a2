#include "platform/packages/i18n/Translations.h"

#include <nlohmann/json.hpp>

#include "platform/core/LoadError.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/World.h"

namespace engine::i18n {
namespace {

bool plainLanguageName(std::string_view s) {
    if (s.empty() || s.size() > 16) return false;
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

Translations& Translations::of(World& world) {
    static Translations current;
    std::string language = world.prefs().getString(kLanguageKey);
    if (language.empty()) language = std::string(kDefaultLanguage);
    if (current.m_language != language || current.m_assetsRoot != world.assets().root().string()) {
        current.load(world, language);
    }
    return current;
}

void Translations::load(World& world, const std::string& language) {
    m_table.clear();
    m_missingLogged.clear();
    m_language = language;
    m_assetsRoot = world.assets().root().string();
    std::string chosen = language;
    // The setting becomes part of a file path: only plain names are looked up.
    if (!plainLanguageName(chosen) || !world.assets().exists("i18n/" + chosen + ".json")) {
        logf("Localize: no translations for language '{}', using {}", language, kDefaultLanguage);
        chosen = std::string(kDefaultLanguage);
    }
    try {
        const nlohmann::json j = world.assets().readJsonAsset("i18n/" + chosen + ".json");
        if (!j.is_object()) throw LoadError("i18n/" + chosen + ".json: expected an object of term: text");
        for (const auto& [term, text] : j.items()) {
            if (text.is_string()) m_table[term] = text.get<std::string>();
        }
    } catch (const LoadError& e) {
        logf("Localize: {}", e.what());
    }
}

std::string Translations::translate(std::string_view term) {
    auto it = m_table.find(std::string(term));
    if (it != m_table.end()) return it->second;
    if (m_missingLogged.insert(std::string(term)).second) {
        logf("Localize: no translation of '{}' in {}", term, m_language);
    }
    return std::string(term);
}

}  // namespace engine::i18n
