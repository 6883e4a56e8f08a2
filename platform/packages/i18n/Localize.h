#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace engine::i18n {

/// Shows the translation of a term on the Text of its object, in the language the player chose
/// (see Translations). A term set in designer data is shown when the component is created, and again
/// whenever the language changes through `setLanguage`.
class Localize : public Component {
public:
    std::string term;

    static void describe(Describe<Localize>& d);

    /// Shows the translation of `newTerm` at once.
    void setTerm(std::string newTerm);
    void onCreate() override;

    /// Stores `language` ("en", "de") in the preference store and shows every created Localize of
    /// `world` in it at once; texts not created yet show it when they are.
    static void setLanguage(World& world, std::string_view language);
    /// Shows every created Localize of `world` again in the stored language.
    static void refreshAll(World& world);

private:
    void apply();
};

}  // namespace engine::i18n
