#include "platform/packages/i18n/Localize.h"

#include <algorithm>
#include <vector>

#include "platform/core/Prefs.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/packages/i18n/Translations.h"
#include "platform/ui/Text.h"

namespace engine::i18n {
namespace {

// Every created Localize, so a change of language reaches texts on inactive panels too. Weak
// references: a removed text (or a whole world torn down) simply drops out.
std::vector<Ref<Localize>>& created() {
    static std::vector<Ref<Localize>> list;
    return list;
}

}  // namespace

void Localize::describe(Describe<Localize>& d) {
    d.field("term", &Localize::term).method("setTerm", &Localize::setTerm);
}

void Localize::setTerm(std::string newTerm) {
    term = std::move(newTerm);
    apply();
}

void Localize::onCreate() {
    auto& list = created();
    std::erase_if(list, [](const Ref<Localize>& r) { return !r; });
    list.emplace_back(this);
    if (!term.empty()) apply();
}

void Localize::setLanguage(World& world, std::string_view language) {
    world.prefs().setString(kLanguageKey, language);
    refreshAll(world);
}

void Localize::refreshAll(World& world) {
    for (const Ref<Localize>& r : created()) {
        Localize* l = r.get();
        if (l && &l->world() == &world && !l->term.empty()) l->apply();
    }
}

void Localize::apply() {
    auto* text = object().getComponent<ui::Text>();
    if (!text) return;
    text->setText(Translations::of(world()).translate(term));
}

}  // namespace engine::i18n
