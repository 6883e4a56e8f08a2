#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"

namespace engine::i18n {

/// Shows the translation of a term on the Text of its object, in the language the player chose
/// (see Translations). A term set in designer data is shown when the component is created.
class Localize : public Component {
public:
    std::string term;

    static void describe(Describe<Localize>& d);

    /// Shows the translation of `newTerm` at once.
    void setTerm(std::string newTerm);
    void onCreate() override;

private:
    void apply();
};

}  // namespace engine::i18n
