#pragma once

#include <string>
#include <string_view>

namespace engine {

/// `text` made safe for one log line: control characters (C0, DEL and the C1 range in UTF-8) become
/// visible escapes ("\n", "\t", "\r", "\x1b", "\u009b") and a backslash is doubled, so remote text
/// (a downloaded document, a URL, an identifier) can neither start a new line nor send escape
/// sequences to the terminal. Other bytes pass unchanged.
std::string escapeForLog(std::string_view text);

}  // namespace engine
