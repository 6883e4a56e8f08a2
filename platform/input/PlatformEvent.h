#pragma once

#include <string>
#include <string_view>

namespace engine::input {

/// Why the bytes of a recorded platform event cannot be handed to the input layer, or empty when they
/// can. A tape comes from a file, so its events are checked before a replay reads them as the
/// platform's own: a field outside its type's range (a scan code past the table, a mouse button that
/// has no bit in the button mask) would be undefined behaviour where the input layer uses it.
std::string platformEventProblem(std::string_view bytes);

}  // namespace engine::input
