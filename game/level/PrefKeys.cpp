/*
 * Builds indexed preference keys by appending the decimal digits to the prefix, with room for the
 * longest int, sign included.
 */
#include "game/level/PrefKeys.h"

#include <charconv>

namespace game::keys {

std::string indexedKey(std::string_view prefix, int index) {
    char digits[12];  // "-2147483648"
    const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    std::string key;
    key.reserve(prefix.size() + static_cast<std::size_t>(end - digits));
    key.append(prefix);
    key.append(digits, end);
    return key;
}

}  // namespace game::keys
