#include "platform/packages/i18n/Localize.h"

#include "platform/core/SceneObject.h"
#include "platform/packages/i18n/Translations.h"
#include "platform/ui/Text.h"

namespace engine::i18n {

void Localize::describe(Describe<Localize>& d) {
    d.field("term", &Localize::term).method("setTerm", &Localize::setTerm);
}

void Localize::setTerm(std::string newTerm) {
    term = std::move(newTerm);
    apply();
}

void Localize::onCreate() {
    if (!term.empty()) apply();
}

void Localize::apply() {
    auto* text = object().getComponent<ui::Text>();
    if (!text) return;
    text->setText(Translations::of(world()).translate(term));
}

}  // namespace engine::i18n
