#pragma once

namespace engine::i18n {

/// Registers the Localize text component.
void registerI18n();

}  // namespace engine::i18n
